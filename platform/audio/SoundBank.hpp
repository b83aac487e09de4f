#pragma once

#include "platform/audio/AudioResult.hpp"
#include "platform/audio/BankManifest.hpp"
#include "platform/audio/EventDescription.hpp"
#include "platform/audio/SampleData.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class CoreSystem;
class InstanceTable;

// A loaded bank: the events of its manifest and, once loaded, the sound files they play, read
// from the bank's folder. It lives until its system unloads it.
class SoundBank {
public:
    // path is the bank file's normalised path.
    SoundBank(CoreSystem& core, InstanceTable& instances, std::string path, const std::vector<ManifestEvent>& manifest);
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    const std::string& GetPath() const { return path; }
    // Decodes every sound file of the bank's events, each file once. A file that cannot be read
    // is noted on the debug output and leaves the events that play it silent; the result is the
    // first such failure. Later calls do nothing and succeed.
    AudioResult LoadSampleData();
    bool HasSampleData() const { return sampleDataLoaded; }
    const std::vector<std::unique_ptr<EventDescription>>& GetEvents() const { return events; }

private:
    struct Sound {
        SampleData data;
        AudioResult result = AudioResult::Ok;
    };

    // The decoded file, read the first time it is asked for.
    const Sound& SoundOf(const std::string& file);

    CoreSystem& core;
    std::string path;
    std::string folder;  // the bank file's folder, with its '/'
    std::vector<std::unique_ptr<EventDescription>> events;
    std::map<std::string, std::unique_ptr<Sound>> sounds;  // by file name as the manifest gives it
    bool sampleDataLoaded = false;
};

}  // namespace Platform
