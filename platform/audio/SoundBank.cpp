/*
 * Builds the events of a bank from its manifest and loads their wave files on request. The
 * constructor reads no sound; LoadSampleData fetches each variant's file through SoundOf and links
 * the variant to the result. The variants, and the voices playing them, point into the sounds kept
 * here.
 */
#include "platform/audio/SoundBank.hpp"

#include "platform/audio/CoreSystem.hpp"
#include "platform/audio/WaveFile.hpp"
#include "platform/os/DebugOutput.hpp"

namespace Platform {

SoundBank::SoundBank(CoreSystem& core, InstanceTable& instances, std::string path, const std::vector<ManifestEvent>& manifest)
    : core(core), path(std::move(path)) {
    // The member is read because the parameter of the same name has been moved from.
    const size_t slash = this->path.rfind('/');
    folder = slash != std::string::npos ? this->path.substr(0, slash + 1) : "";
    for (const ManifestEvent& event : manifest) {
        // Held by pointer so that an event's address stays fixed, as instances keep it.
        events.push_back(std::make_unique<EventDescription>(*this, instances, event));
    }
}

AudioResult SoundBank::LoadSampleData() {
    core.Record({AudioCall::LoadSampleData, path, 0, "", 0.0f});
    if (sampleDataLoaded) {
        return AudioResult::Ok;
    }
    // Set before loading, so failed files are not tried again and later calls return Ok.
    sampleDataLoaded = true;
    AudioResult firstFailure = AudioResult::Ok;
    for (const std::unique_ptr<EventDescription>& event : events) {
        for (EventVariant& variant : event->GetVariants()) {
            const Sound& sound = SoundOf(variant.definition.file);
            variant.loadResult = sound.result;
            variant.samples = sound.result == AudioResult::Ok ? &sound.data : nullptr;
            // Only the first failure is returned, but the loop goes on so the remaining sounds
            // still load.
            if (firstFailure == AudioResult::Ok) {
                firstFailure = sound.result;
            }
        }
    }
    return firstFailure;
}

// Reads each file once, however many variants share it. A failure is kept as well, so it is
// reported once.
const SoundBank::Sound& SoundBank::SoundOf(const std::string& file) {
    std::unique_ptr<Sound>& sound = sounds[file];
    if (sound == nullptr) {
        sound = std::make_unique<Sound>();
        sound->result = LoadWaveFile(folder + file, sound->data);
        if (sound->result != AudioResult::Ok) {
            OutputDebugString(("Sound bank \"" + path + "\": \"" + file + "\": " + AudioResultText(sound->result) + "\n").c_str());
        }
    }
    return *sound;
}

}  // namespace Platform
