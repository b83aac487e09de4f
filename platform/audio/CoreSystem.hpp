#pragma once

#include "platform/audio/AudioOutput.hpp"
#include "platform/audio/AudioRecording.hpp"
#include "platform/audio/AudioResult.hpp"
#include "platform/audio/ChannelGroup.hpp"
#include "platform/audio/Dsp.hpp"
#include "platform/audio/Mixer.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Where the system's sound goes; the number is the one callers pass.
enum class OutputType : int32_t {
    AutoDetect = 0,  // the device of SDL's audio driver; a recording output under its "dummy" driver
    NoSound = 2,     // a recording output
};

// The lower half of the audio system: the mixer, the output it plays through, the master
// channel group, and the channel groups and effect units made on request. Its studio system
// makes and owns it. Main thread only, apart from the mixing that the output does.
class CoreSystem {
public:
    // The version of the audio layer: 1.05.01.
    static constexpr uint32_t Version = 0x00010501;

    CoreSystem();
    CoreSystem(const CoreSystem&) = delete;
    CoreSystem& operator=(const CoreSystem&) = delete;
    ~CoreSystem();

    AudioResult GetVersion(uint32_t& version) const;
    // 1 while the sound goes to a device, 0 when it goes nowhere.
    AudioResult GetNumDrivers(int& count) const;
    // Replaces the output; NoSound closes the device.
    AudioResult SetOutput(OutputType type);
    // The unit lives as long as the system.
    AudioResult CreateDspByType(DspType type, Dsp*& dsp);
    AudioResult GetMasterChannelGroup(ChannelGroup*& group);
    // The group lives as long as the system.
    AudioResult CreateChannelGroup(const std::string& name, ChannelGroup*& group);

    // Starts SDL's audio system and opens the output, mixing at most maxVoices voices at once.
    void Start(int maxVoices);
    // Closes the output and stops SDL's audio system.
    void Stop();
    void Update();

    // The mixer may change only under the output's lock.
    Mixer& GetMixer() { return mixer; }
    // Null until started.
    AudioOutput* GetOutput() { return output.get(); }
    // The calls kept while the output records; null otherwise.
    AudioRecording* GetRecording() const { return output != nullptr ? output->GetRecording() : nullptr; }
    // Keeps the call when the output records.
    void Record(AudioCallRecord record) const;

private:
    std::unique_ptr<AudioOutput> OpenOutput(OutputType type);

    Mixer mixer;
    std::unique_ptr<AudioOutput> output;
    bool audioStarted = false;  // this system holds SDL's audio system
    ChannelGroup master;
    std::vector<std::unique_ptr<ChannelGroup>> groups;
    std::vector<std::unique_ptr<Dsp>> dsps;
};

}  // namespace Platform
