/*
 * Runs the audio engine and plays bank events by key. Initialize reads the GUID list, loads the
 * banks it names, then fills the event map from the same lines. Play looks keys up in that map and
 * leaves the new instance in the caller's record, through which Stop, Resume, volume, pitch and
 * parameters reach it later. One looping key is shared by all records. Update must run regularly,
 * as the audio system carries out queued commands there. A failed call that is checked shows a
 * box, and the code goes on.
 */
#include "presentation/sound/SoundManager.hpp"

#include "engine/messages/DebugNote.hpp"
#include "platform/audio/StudioSystem.hpp"
#include "platform/os/LineReader.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/os/Path.hpp"
#include "presentation/sound/SoundInstance.hpp"
#include "presentation/sound/SoundPlayState.hpp"

#include <array>
#include <cstdio>

namespace {

// The audio layer version the game is made for: 1.05.01.
constexpr uint32_t RequiredVersion = 0x00010501;
constexpr int MaxChannels = 256;

constexpr const char* SoundBankFolder = "Assets\\Sound Banks\\";
constexpr std::string_view BankMarker = "bank:/";
constexpr std::string_view EventMarker = "event:/";
constexpr const char* BankExtension = ".bank";
// Loaded after the banks of the list, whatever the list holds.
constexpr const char* StringsBankFile = "Master Bank.strings.bank";
constexpr std::array<const char*, 3> GroupNames{"Music", "SFX", "MenuSFX"};

constexpr const char* ManagerErrorText = "ERROR: Could not create Sound System. Error in SoundManager";
constexpr const char* MissingGuidListText = "GUIDs.txt file cannot be open!";

}  // namespace

SoundManager::SoundManager() : ISystem("Sound", SoundSystemId) {}

// Defaulted here, where the types held by the unique_ptr members are complete; the header only
// declares them.
SoundManager::~SoundManager() = default;

bool SoundManager::Initialize() {
    StartAudio();
    std::vector<std::string> lines;
    if (!ReadGuidList(lines)) {
        std::fprintf(stderr, "%s: %s\n", Platform::NormalisePath(SoundBankPath(guidFileName)).c_str(), MissingGuidListText);
        return false;
    }
    // Only the markers count, wherever they stand; what follows one is taken as it is.
    for (const std::string& line : lines) {
        // A line holding "bank:/Music" loads "Music.bank".
        if (const size_t marker = line.find(BankMarker); marker != std::string::npos) {
            LoadBank(line.substr(marker + BankMarker.size()) + BankExtension);
        }
    }
    // Event paths are resolved through the strings bank, so it has to be loaded before the lookups
    // below.
    LoadBank(StringsBankFile);
    std::string unloaded;
    // A second pass, because the list may name an event before its bank.
    for (const std::string& line : lines) {
        if (const size_t marker = line.find(EventMarker); marker != std::string::npos) {
            const std::string path = line.substr(marker);
            auto event = std::make_unique<SoundInstance>(*studio, path);
            if (!event->IsLoaded()) {
                unloaded += (unloaded.empty() ? "\"" : ", \"") + path + "\"";
            }
            // The key is the path after its first slash: "event:/SFX/Door" is stored as
            // "SFX/Door". An event that did not load is kept too, and a repeated path replaces the
            // earlier entry.
            events[path.substr(path.find('/') + 1)] = std::move(event);
        }
    }
    if (!unloaded.empty()) {
        WriteDebugNote(Platform::NormalisePath(SoundBankPath(guidFileName)) +
                       ": these events are in no bank that loaded, and play nothing: " + unloaded + ".");
    }
    MakeGroups();
    return true;
}

void SoundManager::MakeGroups() {
    Platform::Dsp* dsp = nullptr;
    CheckResult(core->CreateDspByType(Platform::DspType::Fft, dsp));
    bool active = false;
    if (dsp != nullptr) {
        CheckResult(dsp->GetActive(active));
    }
    CheckResult(core->GetMasterChannelGroup(masterGroup));
    // An analyser that could not be made is left out, and the groups below are still created.
    if (dsp != nullptr && masterGroup != nullptr && !active) {
        CheckResult(masterGroup->AddDsp(0, dsp));
        CheckResult(dsp->SetActive(true));
    }
    for (const char* name : GroupNames) {
        Platform::ChannelGroup* group = nullptr;
        CheckResult(core->CreateChannelGroup(name, group));
    }
}

void SoundManager::StartAudio() {
    studio = std::make_unique<Platform::StudioSystem>();
    CheckResult(studio->Initialize(MaxChannels));
    CheckResult(studio->GetCoreSystem(core));
    uint32_t version = 0;
    CheckResult(core->GetVersion(version));
    // A failed query leaves version at 0, which also counts as too old. Startup goes on after the
    // message either way.
    if (version < RequiredVersion) {
        std::printf("Error! You are using an old version of FMOD %08x. This program requires %08x\n", version, RequiredVersion);
    }
    // Without an output driver the game runs silent.
    int drivers = 0;
    CheckResult(core->GetNumDrivers(drivers));
    // A failed count leaves 0 as well, and so also selects the silent output.
    if (drivers == 0) {
        CheckResult(core->SetOutput(Platform::OutputType::NoSound));
    }
}

bool SoundManager::ReadGuidList(std::vector<std::string>& lines) const {
    std::FILE* file = Platform::OpenFile(SoundBankPath(guidFileName), "rb");
    if (file == nullptr) {
        return false;
    }
    for (std::string line; Platform::ReadLine(file, line);) {
        lines.push_back(line);
    }
    std::fclose(file);
    return true;
}

void SoundManager::LoadBank(const std::string& file) {
    const Platform::MessageBoxFile bankFile(SoundBankPath(file));
    Platform::SoundBank* bank = nullptr;
    CheckResult(studio->LoadBankFile(SoundBankPath(file), bank));
    // The bank stays null when loading fails; otherwise its samples are loaded now rather than at
    // the first play.
    if (bank != nullptr) {
        CheckResult(bank->LoadSampleData());
    }
}

void SoundManager::Update(float) {
    if (studio != nullptr) {
        CheckResult(studio->Update());
    }
}

void SoundManager::Shutdown() {
    if (studio != nullptr) {
        CheckResult(studio->UnloadAll());
    }
    // The events point at descriptions of the banks just unloaded, so they must not outlive them;
    // later plays find no key.
    events.clear();
}

void SoundManager::Play(const std::string& key, SoundPlayState* record) {
    // The comparison ignores the record, so a second record asking for the same loop gets nothing
    // and stays unchanged.
    if (key == currentLooping) {
        return;
    }
    const auto found = events.find(key);
    if (found == events.end()) {
        return;
    }
    SoundInstance& event = *found->second;
    event.Play(record);
    // Asking for the loop "Music/A" twice in a row starts it once. A one-shot in between empties
    // the key, and the second request then starts a new instance.
    if (event.IsOneShot()) {
        currentLooping.clear();
    } else {
        currentLooping = key;
    }
}

void SoundManager::Stop(SoundPlayState* record) {
    // A one-shot does not set this flag, so a record that has played nothing else is left to
    // finish.
    if (!record->looping) {
        return;
    }
    // An unload has already stopped and freed the instance.
    if (record->instance.IsValid()) {
        CheckResult(record->instance.Stop(Platform::StopMode::Immediate));
        CheckResult(record->instance.Release());
    }
    record->instance = Platform::EventInstance();
    record->looping = false;
    currentLooping.clear();
}

void SoundManager::Resume(SoundPlayState* record) {
    if (record->instance.IsValid()) {
        record->instance.SetPaused(false);
    }
}

void SoundManager::SetVolume(float volume, SoundPlayState* record) {
    record->volume = volume;
    if (record->instance.IsValid()) {
        CheckResult(record->instance.SetVolume(volume));
    }
}

void SoundManager::SetPitch(float pitch, SoundPlayState* record) {
    record->pitch = pitch;
    if (record->instance.IsValid()) {
        CheckResult(record->instance.SetPitch(pitch));
    }
}

void SoundManager::SetParameter(SoundPlayState* record, const std::string& name, float value) {
    if (record->instance.IsValid()) {
        CheckResult(record->instance.SetParameterValue(name, value));
    }
}

void SoundManager::PauseAll() {
    if (masterGroup != nullptr) {
        masterGroup->SetPaused(true);
    }
}

void SoundManager::UnpauseAll() {
    if (masterGroup != nullptr) {
        masterGroup->SetPaused(false);
    }
}

void SoundManager::ToggleMuteAll() {
    // Starting at 1.0, the toggles give 0, 0.7, 0, 0.7: the first volume does not come back.
    masterVolume = masterVolume != 0.0f ? 0.0f : UnmutedVolume;
    if (masterGroup != nullptr) {
        masterGroup->SetVolume(masterVolume);
    }
}

std::string SoundManager::SoundBankPath(const std::string& fileName) { return SoundBankFolder + fileName; }

void SoundManager::CheckResult(Platform::AudioResult result) {
    if (result != Platform::AudioResult::Ok) {
        Platform::MessageBox(nullptr, ManagerErrorText, ("Error: " + GetName()).c_str(), Platform::MB_OK);
    }
}
