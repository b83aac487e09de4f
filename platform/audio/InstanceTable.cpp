/*
 * Manages event instances as reusable slots, each paired with a mixer voice. A handle is resolved
 * through Find, the call is recorded, and the change is then made to the voice under the output's
 * lock, since a device mixes on another thread. Create takes a slot, Start and SetParameterValue
 * point its voice at a variant's samples through Play, and Free gives both back. A slot is freed
 * by Release if already stopped, otherwise by a later Update, or by Clear.
 */
#include "platform/audio/InstanceTable.hpp"

#include "platform/audio/CoreSystem.hpp"
#include "platform/audio/EventDescription.hpp"
#include "platform/audio/SoundBank.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

// Recording comes before the operation, so calls that are then refused for a bad parameter are
// recorded too, while calls on dead handles are not. It also has to come first because Release may
// free the slot, which clears the description read here.
template <class Operation>
AudioResult InstanceTable::OnInstance(const EventInstance& instance, AudioCall call, float value, Operation operation,
                                      const std::string& name) {
    Slot* slot = Find(instance);
    if (slot == nullptr) {
        return AudioResult::InvalidHandle;
    }
    core.Record({call, slot->description->GetPath(), slot->number, name, value});
    return operation(*slot);
}

// The voice reference is good only inside change: AddVoice can grow the mixer's vector and move
// the voices.
template <class Change>
void InstanceTable::ChangeVoice(const Slot& slot, Change change) const {
    AudioOutputLock lock(core.GetOutput());
    change(core.GetMixer().GetVoice(slot.voice));
}

// A paused voice still counts as playing, so a released instance that is paused is not freed by
// Update until it is stopped, or resumed and finished.
bool InstanceTable::IsPlaying(const Slot& slot) const {
    bool playing = false;
    ChangeVoice(slot, [&playing](const Voice& voice) { playing = voice.playing; });
    return playing;
}

EventInstance InstanceTable::Create(EventDescription& description) {
    auto free = std::find_if(slots.begin(), slots.end(), [](const Slot& slot) { return !slot.used; });
    if (free == slots.end()) {
        slots.emplace_back();
        free = slots.end() - 1;
    }
    // The reference is taken only after the vector has grown, since growing moves the slots.
    Slot& slot = *free;
    slot.used = true;
    slot.description = &description;
    slot.variant = nullptr;
    slot.parameterValue = 0.0f;
    slot.released = false;
    slot.number = ++instancesMade;
    {
        // Adding a voice may reallocate the vector that the audio thread walks while mixing.
        AudioOutputLock lock(core.GetOutput());
        slot.voice = core.GetMixer().AddVoice();
    }
    core.Record({AudioCall::CreateInstance, description.GetPath(), slot.number, "", 0.0f});
    // weak_from_this gives a usable pointer only if a shared_ptr owns the table; otherwise every
    // handle would be invalid from the start.
    return EventInstance(weak_from_this(), static_cast<uint32_t>(free - slots.begin()), slot.generation);
}

InstanceTable::Slot* InstanceTable::Find(const EventInstance& instance) {
    return const_cast<Slot*>(static_cast<const InstanceTable*>(this)->Find(instance));
}

const InstanceTable::Slot* InstanceTable::Find(const EventInstance& instance) const {
    if (instance.slot >= slots.size()) {
        return nullptr;
    }
    const Slot& slot = slots[instance.slot];
    // Generations start at 1 and a default handle carries 0, so it does not match a fresh slot 0.
    // After slot 0 is freed its generation is 2, and an old handle with 1 is refused even when the
    // slot is in use again.
    return slot.used && slot.generation == instance.generation ? &slot : nullptr;
}

bool InstanceTable::IsValid(const EventInstance& instance) const { return Find(instance) != nullptr; }

// Volume, pitch and pause are left as they were, so an instance paused before its start stays
// silent until resumed. A variant without samples leaves the voice stopped.
AudioResult InstanceTable::Play(Slot& slot, const EventVariant& variant) {
    slot.variant = &variant;
    ChangeVoice(slot, [&variant](Voice& voice) {
        voice.samples = variant.samples;
        voice.position = 0.0;
        voice.looping = variant.definition.looping;
        voice.playing = variant.samples != nullptr;
    });
    return variant.loadResult;
}

void InstanceTable::Free(Slot& slot) {
    core.GetMixer().FreeVoice(slot.voice);
    slot.used = false;
    slot.description = nullptr;
    // This is what invalidates the handles given out for the instance.
    ++slot.generation;
}

AudioResult InstanceTable::Start(const EventInstance& instance) {
    return OnInstance(instance, AudioCall::Start, 0.0f, [this](Slot& slot) {
        SoundBank& bank = slot.description->GetBank();
        // The bank's own result is not used: Play returns the load result of the chosen variant,
        // so a broken file elsewhere in the bank does not fail this start.
        if (!bank.HasSampleData()) {
            bank.LoadSampleData();
        }
        return Play(slot, slot.description->ChooseVariant(slot.parameterValue));
    });
}

AudioResult InstanceTable::Stop(const EventInstance& instance) {
    return OnInstance(instance, AudioCall::Stop, 0.0f, [this](Slot& slot) {
        ChangeVoice(slot, [](Voice& voice) { voice.playing = false; });
        return AudioResult::Ok;
    });
}

AudioResult InstanceTable::Release(const EventInstance& instance) {
    return OnInstance(instance, AudioCall::Release, 0.0f, [this](Slot& slot) {
        slot.released = true;
        // One lock covers both the check and the freeing. The voice is read directly because
        // IsPlaying would take the lock again.
        AudioOutputLock lock(core.GetOutput());
        if (!core.GetMixer().GetVoice(slot.voice).playing) {
            Free(slot);
        }
        return AudioResult::Ok;
    });
}

AudioResult InstanceTable::SetPaused(const EventInstance& instance, bool paused) {
    return OnInstance(instance, AudioCall::SetPaused, paused ? 1.0f : 0.0f, [&](Slot& slot) {
        ChangeVoice(slot, [paused](Voice& voice) { voice.paused = paused; });
        return AudioResult::Ok;
    });
}

AudioResult InstanceTable::SetVolume(const EventInstance& instance, float volume) {
    return OnInstance(instance, AudioCall::SetVolume, volume, [&](Slot& slot) {
        if (!std::isfinite(volume)) {
            return AudioResult::InvalidParameter;
        }
        ChangeVoice(slot, [volume](Voice& voice) { voice.volume = volume; });
        return AudioResult::Ok;
    });
}

AudioResult InstanceTable::SetPitch(const EventInstance& instance, float pitch) {
    return OnInstance(instance, AudioCall::SetPitch, pitch, [&](Slot& slot) {
        if (!std::isfinite(pitch) || pitch < 0.0f) {
            return AudioResult::InvalidParameter;
        }
        ChangeVoice(slot, [pitch](Voice& voice) { voice.pitch = pitch; });
        return AudioResult::Ok;
    });
}

AudioResult InstanceTable::SetParameterValue(const EventInstance& instance, const std::string& name, float value) {
    return OnInstance(
        instance, AudioCall::SetParameterValue, value,
        [&](Slot& slot) {
            const EventDescription& description = *slot.description;
            // The test for an empty name keeps an empty argument from matching an event that has
            // no parameter.
            if (description.GetParameterName().empty() || name != description.GetParameterName()) {
                return AudioResult::ParameterNotFound;
            }
            if (!std::isfinite(value)) {
                return AudioResult::InvalidParameter;
            }
            // Stored even while stopped, so that the next Start chooses by it.
            slot.parameterValue = value;
            const EventVariant& chosen = description.ChooseVariant(value);
            // Variants are compared by address, so a value that still chooses the current sound
            // does not restart it. If the new sound failed to load, the voice stops and its load
            // result is returned.
            return IsPlaying(slot) && &chosen != slot.variant ? Play(slot, chosen) : AudioResult::Ok;
        },
        name);
}

AudioResult InstanceTable::GetPlaybackState(const EventInstance& instance, PlaybackState& state) const {
    const Slot* slot = Find(instance);
    if (slot == nullptr) {
        return AudioResult::InvalidHandle;
    }
    state = IsPlaying(*slot) ? PlaybackState::Playing : PlaybackState::Stopped;
    return AudioResult::Ok;
}

void InstanceTable::Update() {
    AudioOutputLock lock(core.GetOutput());
    // Free only marks the slot unused and erases nothing, so the loop and the other slots' indices
    // stay valid.
    for (Slot& slot : slots) {
        if (slot.used && slot.released && !core.GetMixer().GetVoice(slot.voice).playing) {
            Free(slot);
        }
    }
}

// Frees instances whether or not they were released, which also drops the voices' pointers to
// sample data owned by the banks.
void InstanceTable::Clear() {
    AudioOutputLock lock(core.GetOutput());
    for (Slot& slot : slots) {
        if (slot.used) {
            Free(slot);
        }
    }
}

size_t InstanceTable::GetLiveCount() const {
    return static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](const Slot& slot) { return slot.used; }));
}

}  // namespace Platform
