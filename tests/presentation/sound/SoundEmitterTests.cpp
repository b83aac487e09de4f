/*
 * Checks how a SoundEmitter reads its settings, starts and stops sounds, and ends its own music
 * when destroyed. Emitters reach the sound manager through engine.sound, and the calls that arrive
 * at the audio layer are compared as text. An entry such as "event:/Music/LevelOneMusic #2 0"
 * gives the event, the number of the instance, counted across all events, and a value such as the
 * volume. SetUp starts the manager before handing it to the engine, so a test can play at once.
 */
#include "SoundTestSupport.hpp"

#include "engine/data/DataFileReader.hpp"
#include "engine/data/DataNode.hpp"
#include "engine/app/Engine.hpp"
#include "engine/objects/IEntity.hpp"
#include "presentation/sound/SoundEmitter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::AudioCall;
using namespace SoundTest;

using Strings = std::vector<std::string>;

// Emitters of a started sound system that the engine hands out.
class SoundEmitterTest : public SoundFolderTest {
protected:
    void SetUp() override {
        SoundFolderTest::SetUp();
        Start();
        engine.sound = &manager;
    }

    // An emitter that plays the music on start.
    static std::unique_ptr<SoundEmitter> MusicEmitter(const char* music) {
        // Held by pointer so that a test can destroy the emitter at a chosen moment and look at
        // the calls this causes.
        auto emitter = std::make_unique<SoundEmitter>();
        emitter->PlayOnStart = true;
        emitter->StartingSound = music;
        return emitter;
    }

    Engine engine{"Quorrin", 0, false, nullptr};
};

TEST_F(SoundEmitterTest, ReadsItsStartingSoundWithoutOneLeadingSlashAndItsPlayOnStartFlag) {
    // Object and component lines end in one blank.
    std::string file = "Emitters\n{\n";
    // These pair by position with expected below. "//Music" loses one slash and becomes "/Music";
    // a missing flag leaves false, and a missing sound leaves an empty string.
    const char* const components[] = {
        "string StartingSound = \"/Music/TitleScreenMusic\",\nbool PlayOnStart = true,\n",
        "string StartingSound = \"Music/TitleScreenMusic\",\n",
        "string StartingSound = \"//Music\",\n",
        "bool PlayOnStart = false,\n",
    };
    for (const char* component : components) {
        file += std::string("Object \n{\nInfo \n{\nstring name = \"Object\",\n},\nSoundEmitter \n{\n") + component + "},\n},\n";
    }
    folder.Write("Assets/DataFiles/Emitters.data", file + "},\n");
    DataFileReader reader;
    ASSERT_TRUE(reader.Open("Emitters"));
    reader.ReadAll();

    const struct {
        std::string sound;
        bool playOnStart;
    } expected[] = {{"Music/TitleScreenMusic", true}, {"Music/TitleScreenMusic", false}, {"/Music", false}, {"", false}};
    size_t index = 0;
    for (DataNode* entry = reader.GetRoot()->GetFirstChild(); entry != nullptr; entry = entry->GetNextSibling(), ++index) {
        // Stops before expected is read past its end; the check after the loop catches too few
        // entries.
        ASSERT_LT(index, std::size(expected));
        SoundEmitter emitter;
        // The first child is the Info block and its sibling the SoundEmitter block. Serialize is
        // given the first property inside that block, not the block itself.
        const DataNode* component = entry->GetFirstChild()->GetNextSibling();
        ASSERT_NE(component, nullptr);
        emitter.Serialize(nullptr, component->GetFirstChild());
        EXPECT_EQ(emitter.StartingSound, expected[index].sound) << index;
        EXPECT_EQ(emitter.PlayOnStart, expected[index].playOnStart) << index;
    }
    EXPECT_EQ(index, std::size(expected));

    SoundEmitter untouched;
    untouched.StartingSound = "/Music/TitleScreenMusic";
    // Without data nothing changes, not even the slash set by hand: it is removed only from a
    // value that is read.
    untouched.Serialize(nullptr, nullptr);
    EXPECT_EQ(untouched.StartingSound, "/Music/TitleScreenMusic");
}

TEST_F(SoundEmitterTest, InitializeStartsTheStartingSoundAtItsVolumeOnlyWhenItIsNotTheOneItStartedLast) {
    auto emitter = MusicEmitter(TitleMusic);
    EXPECT_TRUE(emitter->Initialize());
    EXPECT_TRUE(emitter->Initialize());
    EXPECT_EQ(Calls(AudioCall::Start), Strings{"event:/Music/TitleScreenMusic #1 0"});
    // Playing applies the volume 1 first, then Initialize sets the emitter's own 0.65. The second
    // Initialize adds no entry.
    EXPECT_EQ(Calls(AudioCall::SetVolume), (Strings{"event:/Music/TitleScreenMusic #1 1", "event:/Music/TitleScreenMusic #1 0.65"}));

    // Another starting sound ends the previous one first.
    emitter->StartingSound = LevelMusic;
    emitter->Initialize();
    EXPECT_EQ(Calls(AudioCall::Stop), Strings{"event:/Music/TitleScreenMusic #1 0"});
    EXPECT_EQ(Calls(AudioCall::Start).back(), "event:/Music/LevelOneMusic #2 0");

    SoundEmitter quiet;
    quiet.StartingSound = TitleMusic;
    EXPECT_TRUE(quiet.Initialize());
    // PlayOnStart is false unless set, so the count stays at the two starts made above.
    EXPECT_EQ(Calls(AudioCall::Start).size(), 2u);
}

TEST_F(SoundEmitterTest, AMutedEmitterStartsSilentAndUnmutingRestoresItsVolume) {
    auto emitter = MusicEmitter(LevelMusic);
    emitter->ToggleMute();
    emitter->Initialize();
    emitter->ToggleMute();
    // The mute before Initialize has no instance to act on and makes no call. Initialize then
    // makes its usual two volume calls, both with 0, and unmuting makes the third with 0.65.
    EXPECT_EQ(Calls(AudioCall::SetVolume), (Strings{"event:/Music/LevelOneMusic #1 0", "event:/Music/LevelOneMusic #1 0",
                                                    "event:/Music/LevelOneMusic #1 0.65"}));

    emitter->SetParameter("Music", 4.0f);
    emitter->SetPitch(1.25f);
    emitter->Resume();
    EXPECT_EQ(Calls(AudioCall::SetParameterValue), Strings{"event:/Music/LevelOneMusic #1 Music 4"});
    // Playing has already set a pitch, so only the last entry is compared.
    EXPECT_EQ(Calls(AudioCall::SetPitch).back(), "event:/Music/LevelOneMusic #1 1.25");
    EXPECT_EQ(Calls(AudioCall::SetPaused), Strings{"event:/Music/LevelOneMusic #1 0"});
}

TEST_F(SoundEmitterTest, AOneShotPlaysEachTimeALoopingSoundOnce) {
    SoundEmitter emitter;
    emitter.Play(Jump);
    emitter.Play(Jump);
    emitter.Play(TitleMusic);
    emitter.Play(TitleMusic);
    // Four Play calls give three starts: each jump gets an instance of its own, while the second
    // request for the looping title music is ignored.
    EXPECT_EQ(Calls(AudioCall::Start), (Strings{"event:/Merrisel SFX/Jump #1 0", "event:/Merrisel SFX/Jump #2 0",
                                                "event:/Music/TitleScreenMusic #3 0"}));
    emitter.Stop();
    EXPECT_EQ(Calls(AudioCall::Stop), Strings{"event:/Music/TitleScreenMusic #3 0"});
}

TEST_F(SoundEmitterTest, OnlyAPlayOnStartEmitterStopsItsLoopingSoundWhenDestroyed) {
    auto starting = MusicEmitter(TitleMusic);
    starting->Initialize();
    auto playing = std::make_unique<SoundEmitter>();
    playing->Play(LevelMusic);

    playing.reset();
    // Music begun through Play outlives its emitter. The empty list also shows that the level
    // music did not end the title music, which belongs to another emitter.
    EXPECT_TRUE(Calls(AudioCall::Stop).empty());
    starting.reset();
    EXPECT_EQ(Calls(AudioCall::Stop), Strings{"event:/Music/TitleScreenMusic #1 0"});
}

TEST_F(SoundEmitterTest, AnEmitterIsItsOwnersShortcutAndFindsASoundSystemMadeAfterIt) {
    engine.sound = nullptr;
    IEntity owner(0, {}, {}, {1.0f, 1.0f, 1.0f}, "Untagged", "Player", true);
    // Created while engine.sound is null, so the emitter has no manager to keep from its
    // construction. The last Play works only because engine.sound is looked up later.
    auto* emitter = new SoundEmitter(&owner);
    ASSERT_TRUE(owner.AddComponent(ComponentType::SoundEmitter, emitter));
    EXPECT_EQ(owner.soundEmitter, emitter);
    EXPECT_EQ(emitter->GetTypeId(), ComponentType::SoundEmitter);
    emitter->Play(Jump);  // no sound system yet: nothing happens

    engine.sound = &manager;
    emitter->Play(Jump);
    EXPECT_EQ(Calls(AudioCall::Start), Strings{"event:/Merrisel SFX/Jump #1 0"});
}

}  // namespace
