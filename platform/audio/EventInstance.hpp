#pragma once

#include "platform/audio/AudioResult.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class InstanceTable;

enum class StopMode : int32_t {
    AllowFadeOut = 0,  // events have no fade-out here, so both modes stop at once
    Immediate = 1,
};

enum class PlaybackState : int32_t { Playing, Stopped };

// A handle to one playing (or stopped) copy of an event. It is made stopped by its event's
// description, starts from the beginning, and plays once or loops as its event does. A released
// instance is freed once it has stopped; from then on, and after its system unloaded its banks
// or was destroyed, every call on the handle fails with InvalidHandle. A default handle is null.
class EventInstance {
public:
    EventInstance() = default;

    bool IsValid() const;
    // Starts the event from its beginning, playing the sound its parameter chooses; an instance
    // already playing starts again. The bank's sample data is loaded first when it is not yet.
    AudioResult Start();
    AudioResult Stop(StopMode mode);
    // The instance is freed once it has stopped: at once when it is stopped, otherwise by the
    // system's update after its sound ended or it was stopped.
    AudioResult Release();
    AudioResult SetPaused(bool paused);
    // InvalidParameter for a volume that is not a finite number.
    AudioResult SetVolume(float volume);
    // InvalidParameter for a pitch that is negative or not a finite number.
    AudioResult SetPitch(float pitch);
    // Sets the event's parameter; a playing instance whose value now chooses another sound goes
    // on with that sound from its beginning. ParameterNotFound when the event has no parameter
    // of that name, InvalidParameter for a value that is not a finite number.
    AudioResult SetParameterValue(const std::string& name, float value);
    AudioResult GetPlaybackState(PlaybackState& state) const;

private:
    friend class InstanceTable;

    EventInstance(std::weak_ptr<InstanceTable> table, uint32_t slot, uint32_t generation)
        : table(std::move(table)), slot(slot), generation(generation) {}

    std::weak_ptr<InstanceTable> table;
    uint32_t slot = 0;
    // The slot's generation when the instance was made; a freed slot moves on to the next.
    uint32_t generation = 0;
};

}  // namespace Platform
