#pragma once

#include "platform/audio/AudioRecording.hpp"
#include "platform/audio/AudioResult.hpp"
#include "platform/audio/CoreSystem.hpp"
#include "platform/audio/EventDescription.hpp"
#include "platform/audio/SoundBank.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {

class InstanceTable;

// The audio system the game talks to: it loads banks, finds their events by path, and plays
// instances of them through its core system's mixer. Destroying it stops every sound, unloads
// everything and closes the output. Main thread only.
class StudioSystem {
public:
    StudioSystem();
    StudioSystem(const StudioSystem&) = delete;
    StudioSystem& operator=(const StudioSystem&) = delete;
    ~StudioSystem();

    // Opens the output (see CoreSystem), mixing at most maxChannels voices at once. Every other
    // call but GetCoreSystem fails with NotInitialized before it, and so does a second call.
    AudioResult Initialize(int maxChannels);
    AudioResult GetCoreSystem(CoreSystem*& coreSystem);

    // Loads the bank manifest at path (a Windows path is normalised first) and makes its events
    // known. FileNotFound or FileBad, with a note on the debug output, when it cannot be read;
    // EventAlreadyLoaded when the bank or one of its events is loaded already. The bank lives
    // until UnloadAll.
    AudioResult LoadBankFile(const std::string& path, SoundBank*& bank);
    // The event of a loaded bank with exactly that path; EventNotFound, with null, when there is
    // none.
    AudioResult GetEvent(const std::string& path, EventDescription*& description);
    // Moves time on for an output that plays nothing, and frees the released instances that have
    // stopped.
    AudioResult Update();
    // Stops and frees every instance and unloads every bank with its events.
    AudioResult UnloadAll();

    // The calls kept while the output records; null otherwise.
    AudioRecording* GetRecording() const { return core.GetRecording(); }
    size_t GetLiveInstanceCount() const;

private:
    CoreSystem core;
    std::shared_ptr<InstanceTable> instances;
    std::vector<std::unique_ptr<SoundBank>> banks;  // in load order
    std::unordered_map<std::string, EventDescription*> events;  // by path, from every loaded bank
    bool initialized = false;
};

}  // namespace Platform
