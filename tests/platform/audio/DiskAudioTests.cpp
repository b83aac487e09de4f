#include "platform/audio/StudioSystem.hpp"

#include "common/ScratchFolder.hpp"
#include "platform/os/Clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Platform::AudioResult;

// Sets an environment variable for a scope and puts back what it was.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name(name) {
        const char* previous = std::getenv(name);
        hadValue = previous != nullptr;
        saved = hadValue ? previous : "";
        setenv(name, value.c_str(), 1);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (hadValue) {
            setenv(name, saved.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    bool hadValue;
    std::string saved;
};

// How many of the 32-bit float samples of the file are clearly not silence.
size_t SoundingSamples(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    size_t sounding = 0;
    for (size_t at = 0; at + sizeof(float) <= bytes.size(); at += sizeof(float)) {
        float sample = 0.0f;
        std::memcpy(&sample, bytes.data() + at, sizeof sample);
        sounding += std::fabs(sample) > 0.01f ? 1 : 0;
    }
    return sounding;
}

// SDL's "disk" driver writes what the device plays into a file, at about the speed of a real
// device. The test plays the game's own level music from the repository's banks.
TEST(DiskAudio, TheLevelMusicReachesTheDeviceAsSound) {
    TestSupport::ScratchFolder folder("disk-audio");
    const std::string output = (folder.Path() / "device.raw").string();
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnvironment file("SDL_DISKAUDIOFILE", output);
    {
        Platform::StudioSystem system;
        ASSERT_EQ(system.Initialize(256), AudioResult::Ok);
        Platform::CoreSystem* core = nullptr;
        system.GetCoreSystem(core);
        int drivers = 0;
        core->GetNumDrivers(drivers);
        EXPECT_EQ(drivers, 1);
        EXPECT_EQ(system.GetRecording(), nullptr);

        Platform::SoundBank* bank = nullptr;
        ASSERT_EQ(system.LoadBankFile("Assets\\Sound Banks\\Master Bank.bank", bank), AudioResult::Ok);
        EXPECT_EQ(bank->LoadSampleData(), AudioResult::Ok);
        Platform::EventDescription* music = nullptr;
        ASSERT_EQ(system.GetEvent("event:/Music/LevelOneMusic", music), AudioResult::Ok);
        Platform::EventInstance instance;
        music->CreateInstance(instance);
        ASSERT_EQ(instance.Start(), AudioResult::Ok);

        // Under load the device may write silence before the first mix of the music reaches it:
        // wait until sound arrives. Only a hang keeps it away for the minute of the time limit.
        const int64_t wallLimit = Platform::PerformanceCounter() + 60 * Platform::PerformanceFrequency();
        while (SoundingSamples(output) <= 1000u && Platform::PerformanceCounter() < wallLimit) {
            Platform::Sleep(10);
        }
    }
    // Closing the device has written everything out.
    EXPECT_GT(SoundingSamples(output), 1000u);
}

}  // namespace
