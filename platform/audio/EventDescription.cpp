/*
 * Holds the sounds of one manifest event and picks the one that fits a parameter value. The
 * constructor copies the variant definitions without samples, which SoundBank::LoadSampleData
 * fills in later. InstanceTable then calls ChooseVariant on a start or a parameter change.
 */
#include "platform/audio/EventDescription.hpp"

#include "platform/audio/InstanceTable.hpp"

#include <algorithm>
#include <limits>

namespace Platform {
namespace {

// The parameter value from which the variant is chosen; the base sound holds from the lowest.
float ThresholdOf(const EventVariant& variant) {
    return variant.definition.conditional ? variant.definition.threshold : -std::numeric_limits<float>::infinity();
}

}  // namespace

EventDescription::EventDescription(SoundBank& bank, InstanceTable& instances, const ManifestEvent& event)
    : bank(bank), instances(instances), path(event.path) {
    for (const ManifestVariant& definition : event.variants) {
        variants.push_back({definition});
        // With several conditional variants the last one's parameter name is kept.
        if (definition.conditional) {
            parameterName = definition.parameter;
        }
    }
}

AudioResult EventDescription::CreateInstance(EventInstance& instance) {
    instance = instances.Create(*this);
    return AudioResult::Ok;
}

AudioResult EventDescription::IsOneshot(bool& oneShot) const {
    // A single looping variant makes the answer false, even if the parameter would choose another
    // one.
    oneShot = std::none_of(variants.begin(), variants.end(), [](const EventVariant& variant) { return variant.definition.looping; });
    return AudioResult::Ok;
}

// Needs at least one variant. With a base sound and thresholds 1 and 2, the value 1.5 chooses 1;
// without the base sound, 0.5 falls back to 1. On equal thresholds the earlier variant wins, as
// the comparisons between variants are strict.
const EventVariant& EventDescription::ChooseVariant(float parameterValue) const {
    const EventVariant* chosen = nullptr;
    const EventVariant* lowest = &variants.front();
    for (const EventVariant& variant : variants) {
        const float threshold = ThresholdOf(variant);
        if (threshold <= parameterValue && (chosen == nullptr || threshold > ThresholdOf(*chosen))) {
            chosen = &variant;
        }
        if (threshold < ThresholdOf(*lowest)) {
            lowest = &variant;
        }
    }
    return chosen != nullptr ? *chosen : *lowest;
}

}  // namespace Platform
