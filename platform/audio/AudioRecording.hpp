#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace Platform {

// The calls of the audio layer that a recording keeps.
enum class AudioCall : uint32_t {
    LoadBankFile,
    LoadSampleData,
    GetEvent,
    CreateInstance,
    Start,
    Stop,
    Release,
    SetPaused,
    SetVolume,
    SetPitch,
    SetParameterValue,
    SetGroupPaused,
    SetGroupVolume,
    CreateChannelGroup,
    CreateDsp,
    AddDsp,
    SetOutput,
    UnloadAll,
};

struct AudioCallRecord {
    AudioCall call;
    // What the call was made on: the bank's path, the event's path (also for the calls on an
    // instance of it), the channel group's name; empty for calls on the system.
    std::string target;
    uint32_t instance = 0;  // the instance's own number for calls on instances, 0 otherwise
    std::string name;       // the parameter's name for SetParameterValue
    float value = 0.0f;     // the volume, pitch, parameter value, paused flag (1 or 0), output or DSP type
};

// The latest calls made on an audio system whose output records, oldest first. It keeps at
// most Capacity calls, so a long headless run does not grow it without end.
class AudioRecording {
public:
    static constexpr size_t Capacity = 4096;

    void Add(AudioCallRecord record) {
        if (calls.size() == Capacity) {
            calls.pop_front();
        }
        calls.push_back(std::move(record));
    }
    const std::deque<AudioCallRecord>& Calls() const { return calls; }

private:
    std::deque<AudioCallRecord> calls;
};

}  // namespace Platform
