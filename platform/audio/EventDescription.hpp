#pragma once

#include "platform/audio/AudioResult.hpp"
#include "platform/audio/BankManifest.hpp"
#include "platform/audio/EventInstance.hpp"
#include "platform/audio/SampleData.hpp"

#include <string>
#include <vector>

namespace Platform {

class InstanceTable;
class SoundBank;

// One way an event sounds, with its sound once the bank's sample data is loaded.
struct EventVariant {
    ManifestVariant definition;
    const SampleData* samples = nullptr;      // owned by the bank; null until loaded or when loading failed
    AudioResult loadResult = AudioResult::Ok;  // why samples is null after loading
};

// An event of a loaded bank: its path, the sounds its parameter chooses between, and whether
// it plays once. It lives until its bank is unloaded.
class EventDescription {
public:
    EventDescription(SoundBank& bank, InstanceTable& instances, const ManifestEvent& event);
    EventDescription(const EventDescription&) = delete;
    EventDescription& operator=(const EventDescription&) = delete;

    const std::string& GetPath() const { return path; }
    SoundBank& GetBank() const { return bank; }
    // A new stopped instance of the event.
    AudioResult CreateInstance(EventInstance& instance);
    // An event is one-shot when none of its sounds loops: it ends by itself.
    AudioResult IsOneshot(bool& oneShot) const;

    // The parameter that chooses between the sounds; empty when there is one sound.
    const std::string& GetParameterName() const { return parameterName; }
    // The sound for the parameter's value: the variant with the highest threshold not above it,
    // the base sound when there is none, and the variant with the lowest threshold when the
    // event has no base sound and the value is below every threshold.
    const EventVariant& ChooseVariant(float parameterValue) const;
    std::vector<EventVariant>& GetVariants() { return variants; }

private:
    SoundBank& bank;
    InstanceTable& instances;
    std::string path;
    std::string parameterName;
    std::vector<EventVariant> variants;
};

}  // namespace Platform
