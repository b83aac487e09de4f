/*
 * Loads sound banks, finds their events by path and drives the mixer and the playing instances.
 * LoadBankFile reads and checks a manifest, hands it to a new SoundBank and enters the bank's
 * events in one map that GetEvent searches. The banks own the event descriptions; the map holds
 * plain pointers to them, so both are emptied together in UnloadAll. Initialize must come before
 * loading, lookup and Update, which otherwise return NotInitialized.
 */
#include "platform/audio/StudioSystem.hpp"

#include "platform/audio/InstanceTable.hpp"
#include "platform/os/DebugOutput.hpp"
#include "platform/os/FileContents.hpp"
#include "platform/os/Path.hpp"

#include <algorithm>

namespace Platform {
namespace {

// Bank manifests are short text files; a larger one is not a bank.
constexpr size_t MaxBankFileSize = size_t{1} << 20;

void NoteBankProblem(const std::string& path, const std::string& problem) {
    OutputDebugString(("Sound bank \"" + NormalisePath(path) + "\": " + problem + "\n").c_str());
}

}  // namespace

StudioSystem::StudioSystem() : instances(std::make_shared<InstanceTable>(core)) {}

StudioSystem::~StudioSystem() {
    // Instances and banks go while the core still runs; it is stopped last.
    UnloadAll();
    core.Stop();
}

AudioResult StudioSystem::Initialize(int maxChannels) {
    if (initialized) {
        return AudioResult::NotInitialized;
    }
    core.Start(maxChannels);
    initialized = true;
    return AudioResult::Ok;
}

AudioResult StudioSystem::GetCoreSystem(CoreSystem*& coreSystem) {
    coreSystem = &core;
    return AudioResult::Ok;
}

AudioResult StudioSystem::LoadBankFile(const std::string& path, SoundBank*& bank) {
    bank = nullptr;
    // Recorded before the checks, so a refused call is passed on as well.
    core.Record({AudioCall::LoadBankFile, path, 0, "", 0.0f});
    if (!initialized) {
        return AudioResult::NotInitialized;
    }
    // Banks are compared by normalised path, so two spellings that normalise alike count as one
    // bank.
    const std::string normalised = NormalisePath(path);
    if (std::any_of(banks.begin(), banks.end(), [&normalised](const auto& loaded) { return loaded->GetPath() == normalised; })) {
        return AudioResult::EventAlreadyLoaded;
    }
    std::string text;
    if (!ReadFileContents(normalised, text, MaxBankFileSize)) {
        NoteBankProblem(path, "cannot be read");
        return AudioResult::FileNotFound;
    }
    std::vector<ManifestEvent> manifest;
    std::string problem;
    if (!ParseBankManifest(text, manifest, problem)) {
        NoteBankProblem(path, problem);
        return AudioResult::FileBad;
    }
    // Every event is checked before the bank is created, so a clash leaves the banks and the map
    // as they were.
    for (const ManifestEvent& event : manifest) {
        if (events.contains(event.path)) {
            NoteBankProblem(path, event.path + " is loaded already");
            return AudioResult::EventAlreadyLoaded;
        }
    }
    banks.push_back(std::make_unique<SoundBank>(core, *instances, normalised, manifest));
    bank = banks.back().get();
    for (const std::unique_ptr<EventDescription>& event : bank->GetEvents()) {
        // The pointer stays valid when banks grows, since the unique_ptrs move and the banks do
        // not.
        events[event->GetPath()] = event.get();
    }
    return AudioResult::Ok;
}

AudioResult StudioSystem::GetEvent(const std::string& path, EventDescription*& description) {
    description = nullptr;
    core.Record({AudioCall::GetEvent, path, 0, "", 0.0f});
    if (!initialized) {
        return AudioResult::NotInitialized;
    }
    const auto found = events.find(path);
    if (found == events.end()) {
        return AudioResult::EventNotFound;
    }
    description = found->second;
    return AudioResult::Ok;
}

AudioResult StudioSystem::Update() {
    if (!initialized) {
        return AudioResult::NotInitialized;
    }
    core.Update();
    instances->Update();
    return AudioResult::Ok;
}

AudioResult StudioSystem::UnloadAll() {
    core.Record({AudioCall::UnloadAll, "", 0, "", 0.0f});
    // The voices play the banks' sample data, so the instances go first.
    instances->Clear();
    // The map points into the banks, so it is emptied first.
    events.clear();
    banks.clear();
    // The unloading runs even before Initialize; only the result differs.
    return initialized ? AudioResult::Ok : AudioResult::NotInitialized;
}

size_t StudioSystem::GetLiveInstanceCount() const { return instances->GetLiveCount(); }

}  // namespace Platform
