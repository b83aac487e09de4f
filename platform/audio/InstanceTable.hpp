#pragma once

#include "platform/audio/AudioRecording.hpp"
#include "platform/audio/AudioResult.hpp"
#include "platform/audio/EventInstance.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class CoreSystem;
class EventDescription;
struct EventVariant;

// The event instances of a studio system, each with its voice in the mixer. Handles find their
// instance by slot and generation, so a handle to a freed instance is recognised, and they hold
// the table weakly, so one that outlives its system is recognised too. See EventInstance for
// what each operation does.
class InstanceTable : public std::enable_shared_from_this<InstanceTable> {
public:
    explicit InstanceTable(CoreSystem& core) : core(core) {}
    InstanceTable(const InstanceTable&) = delete;
    InstanceTable& operator=(const InstanceTable&) = delete;

    EventInstance Create(EventDescription& description);

    bool IsValid(const EventInstance& instance) const;
    AudioResult Start(const EventInstance& instance);
    AudioResult Stop(const EventInstance& instance);
    AudioResult Release(const EventInstance& instance);
    AudioResult SetPaused(const EventInstance& instance, bool paused);
    AudioResult SetVolume(const EventInstance& instance, float volume);
    AudioResult SetPitch(const EventInstance& instance, float pitch);
    AudioResult SetParameterValue(const EventInstance& instance, const std::string& name, float value);
    AudioResult GetPlaybackState(const EventInstance& instance, PlaybackState& state) const;

    // Frees the released instances that have stopped.
    void Update();
    // Stops and frees every instance.
    void Clear();
    size_t GetLiveCount() const;

private:
    struct Slot {
        uint32_t generation = 1;
        bool used = false;
        EventDescription* description = nullptr;
        size_t voice = 0;                        // in the mixer
        const EventVariant* variant = nullptr;  // the sound the voice plays, once started
        float parameterValue = 0.0f;
        bool released = false;
        uint32_t number = 0;  // counts instances from 1, to tell them apart in a recording
    };

    // The instance's slot, or null when the handle is null or its instance was freed.
    Slot* Find(const EventInstance& instance);
    const Slot* Find(const EventInstance& instance) const;
    // Keeps the call when the output records, then runs operation(slot) on the instance's slot;
    // InvalidHandle when the instance is gone.
    template <class Operation>
    AudioResult OnInstance(const EventInstance& instance, AudioCall call, float value, Operation operation,
                           const std::string& name = "");
    // Runs change(voice) on the slot's voice under the output's lock.
    template <class Change>
    void ChangeVoice(const Slot& slot, Change change) const;
    bool IsPlaying(const Slot& slot) const;
    // Points the slot's voice at the variant's sound from its beginning; the variant's load
    // result.
    AudioResult Play(Slot& slot, const EventVariant& variant);
    // Frees the slot and its voice; the caller holds the output's lock.
    void Free(Slot& slot);

    CoreSystem& core;
    std::vector<Slot> slots;
    uint32_t instancesMade = 0;
};

}  // namespace Platform
