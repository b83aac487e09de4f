#include "platform/audio/CoreSystem.hpp"

#include "platform/audio/DeviceAudioOutput.hpp"
#include "platform/audio/RecordingAudioOutput.hpp"
#include "platform/os/DebugOutput.hpp"

#include <SDL.h>

#include <cstring>

namespace Platform {
namespace {

constexpr int32_t DefaultOutputRate = 48000;
constexpr const char* HeadlessAudioDriver = "dummy";
constexpr const char* MasterGroupName = "master";

bool DriverPlaysNothing() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver == nullptr || std::strcmp(driver, HeadlessAudioDriver) == 0;
}

}  // namespace

CoreSystem::CoreSystem() : mixer(DefaultOutputRate), master(*this, MasterGroupName, true) {}

CoreSystem::~CoreSystem() { Stop(); }

AudioResult CoreSystem::GetVersion(uint32_t& version) const {
    version = Version;
    return AudioResult::Ok;
}

AudioResult CoreSystem::GetNumDrivers(int& count) const {
    count = output != nullptr && output->IsDevice() ? 1 : 0;
    return AudioResult::Ok;
}

AudioResult CoreSystem::SetOutput(OutputType type) {
    Record({AudioCall::SetOutput, "", 0, "", static_cast<float>(type)});
    if (output == nullptr) {
        return AudioResult::NotInitialized;
    }
    // A recording output that is asked to record again keeps what it has recorded.
    if (type == OutputType::NoSound && !output->IsDevice()) {
        return AudioResult::Ok;
    }
    output.reset();
    output = OpenOutput(type);
    return AudioResult::Ok;
}

AudioResult CoreSystem::CreateDspByType(DspType type, Dsp*& dsp) {
    Record({AudioCall::CreateDsp, "", 0, "", static_cast<float>(type)});
    dsps.push_back(std::make_unique<Dsp>());
    dsp = dsps.back().get();
    return AudioResult::Ok;
}

AudioResult CoreSystem::GetMasterChannelGroup(ChannelGroup*& group) {
    group = &master;
    return AudioResult::Ok;
}

AudioResult CoreSystem::CreateChannelGroup(const std::string& name, ChannelGroup*& group) {
    Record({AudioCall::CreateChannelGroup, name, 0, "", 0.0f});
    groups.push_back(std::make_unique<ChannelGroup>(*this, name, false));
    group = groups.back().get();
    return AudioResult::Ok;
}

void CoreSystem::Start(int maxVoices) {
    audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    mixer.maxVoices = maxVoices > 0 ? static_cast<size_t>(maxVoices) : SIZE_MAX;
    output = OpenOutput(OutputType::AutoDetect);
}

std::unique_ptr<AudioOutput> CoreSystem::OpenOutput(OutputType type) {
    if (type == OutputType::AutoDetect && audioStarted && !DriverPlaysNothing()) {
        if (std::unique_ptr<AudioOutput> device = DeviceAudioOutput::Open(mixer)) {
            return device;
        }
        OutputDebugString((std::string("The sound device cannot be opened (") + SDL_GetError() + "); the game runs silent.\n").c_str());
    }
    mixer.SetOutputRate(DefaultOutputRate);
    return std::make_unique<RecordingAudioOutput>(mixer);
}

void CoreSystem::Stop() {
    output.reset();
    if (audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted = false;
    }
}

void CoreSystem::Update() {
    if (output != nullptr) {
        AudioOutputLock lock(output.get());
        output->Update();
    }
}

void CoreSystem::Record(AudioCallRecord record) const {
    if (AudioRecording* recording = GetRecording()) {
        recording->Add(std::move(record));
    }
}

}  // namespace Platform
