/*
 * Turns an event description from the banks into playing instances. The description is looked up
 * once, and each Play makes a separate instance from it and hands it to the caller's record.
 */
#include "presentation/sound/SoundInstance.hpp"

#include "platform/audio/StudioSystem.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/sound/SoundPlayState.hpp"

namespace {

constexpr const char* InstanceErrorText = "ERROR: Could not create Sound System. Error in SoundInstance";

void CheckInstanceResult(Platform::AudioResult result) {
    if (result != Platform::AudioResult::Ok) {
        Platform::MessageBox(nullptr, InstanceErrorText, nullptr, Platform::MB_OK);
    }
}

}  // namespace

SoundInstance::SoundInstance(Platform::StudioSystem& studio, const std::string& path) {
    studio.GetEvent(path, description);
}

void SoundInstance::Play(SoundPlayState* record) {
    record->instance = Platform::EventInstance();
    if (description == nullptr) {
        return;
    }
    CheckInstanceResult(description->CreateInstance(record->instance));
    // Pitch and volume are set before the start so that the sound does not begin at other values.
    CheckInstanceResult(record->instance.SetPitch(record->pitch));
    CheckInstanceResult(record->instance.SetVolume(record->volume));
    CheckInstanceResult(record->instance.Start());
    if (!IsOneShot()) {
        record->looping = true;
    } else {
        record->instance.Release();
    }
}

bool SoundInstance::IsOneShot() const {
    // Starting from true keeps a missing event from being marked as looping.
    bool oneShot = true;
    if (description != nullptr) {
        description->IsOneshot(oneShot);
    }
    return oneShot;
}
