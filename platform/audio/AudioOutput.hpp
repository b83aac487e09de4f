#pragma once

#include <cstdint>

namespace Platform {

class AudioRecording;

// Where the mixed sound goes: a sound device, which mixes on a thread of its own, or nowhere.
class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    virtual ~AudioOutput() = default;

    // Holds the mixing thread, if there is one, between the two calls, so that voices can change.
    virtual void Lock() {}
    virtual void Unlock() {}
    // Called by every update of the system, under the lock.
    virtual void Update() {}
    // True when the sound goes to a device.
    virtual bool IsDevice() const = 0;
    // The calls kept by a recording output; null for the others.
    virtual AudioRecording* GetRecording() { return nullptr; }
};

// Holds an output's lock for a scope; a null output has nothing to hold.
class AudioOutputLock {
public:
    explicit AudioOutputLock(AudioOutput* output) : output(output) {
        if (output != nullptr) {
            output->Lock();
        }
    }
    AudioOutputLock(const AudioOutputLock&) = delete;
    AudioOutputLock& operator=(const AudioOutputLock&) = delete;
    ~AudioOutputLock() {
        if (output != nullptr) {
            output->Unlock();
        }
    }

private:
    AudioOutput* output;
};

}  // namespace Platform
