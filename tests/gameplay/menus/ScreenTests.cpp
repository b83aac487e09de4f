/*
 * Times the splash screens and the credits by running their levels in quarter-second frames and
 * noting the frame in which the main menu is requested. Each test starts a level by name, steps it
 * with RunFrame and reads the picture's state, colour or position in between. Skipping is tested
 * by holding a key or pad button through the next frame's input update. GreyColour, the colour
 * calculation, is tested alone without an engine.
 */
#include "RunningGameTest.hpp"

#include "gameplay/menus/GreyColour.hpp"

namespace {

constexpr float Step = 0.25f;  // a frame length that adds up exactly

class ScreenTest : public RunningGameTest {
protected:
    // Runs frames until the main menu is requested; the number of the frame that did it, or 0
    // when none did within limit frames.
    int FramesUntilTheMenu(int limit) {
        // Counting starts at 1, so that 0 can only mean that no request came.
        for (int frame = 1; frame <= limit; ++frame) {
            RunFrame(Step);
            if (GameState == LevelChangeState) {
                // A request for some other level gives the negative frame number, which fails the
                // comparison but still tells when it happened.
                return NextLevelName == "Level_Menu" ? frame : -frame;
            }
        }
        return 0;
    }
};

TEST_F(ScreenTest, TheSplashShowsItsThreePicturesInTurnAndThenRequestsTheMenu) {
    StartLevelNamed("Halcorn_Splash_Screen");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(engine->graphics->GetMainCamera()->GetClearColor(), 0xFF000000u);
    const std::vector<IEntity*> pictures = FindAll("GameObject");
    ASSERT_EQ(pictures.size(), 1u);
    const IEntity& picture = *pictures[0];

    std::vector<std::string> shown;
    // 48 frames of 0.25 s make 12 s, 4 s for each picture.
    for (int frame = 1; frame <= 48; ++frame) {
        RunFrame(Step);
        if (shown.empty() || shown.back() != ShownState(picture)) {
            shown.push_back(ShownState(picture));
            // The size already counts the state just added: the second picture is due in frame 17,
            // the first after 4 s, and the third in frame 33, the first after 8 s.
            EXPECT_EQ(frame, shown.size() == 1 ? 1 : shown.size() == 2 ? 17 : 33) << shown.back();
        }
        if (frame == 13) {
            // Part way through fading the school logo out.
            const uint32_t colour = picture.sprite->GetColorRef();
            // This fade lowers only the alpha and leaves the colour white; the wide bounds ask for
            // roughly a quarter to three quarters of full alpha.
            EXPECT_EQ(colour & 0x00FFFFFF, 0x00FFFFFFu);
            EXPECT_GT(colour >> 24, 64u);
            EXPECT_LT(colour >> 24, 192u);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"idle", "TeamLogo", "Warning"}));
    EXPECT_EQ(ScaleOf(picture).x, 48.0f);
    EXPECT_EQ(ScaleOf(picture).y, 24.0f);
    EXPECT_EQ(GameState, MenuState) << "at 12 s";

    // Twelve full seconds are not enough; the 49th frame makes the request.
    RunFrame(Step);
    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_EQ(NextLevelName, "Level_Menu");
}

TEST_F(ScreenTest, AKeyLeavesTheSplashAtOnceWhileAPadButtonLetsTheFrameFinish) {
    const struct {
        const char* name;
        bool pad;
        bool fadeStarted;
    } skips[] = {{"Space", false, false}, {"pad A", true, true}};
    for (const auto& skip : skips) {
        StartLevelNamed("Halcorn_Splash_Screen");
        // Eight frames bring the level to exactly 2 s, so the ninth, with the input held, is the
        // one that passes it.
        for (int frame = 0; frame < 8; ++frame) {
            RunFrame(Step);
        }
        // The frame that passes 2 s starts the fades, unless a key ended it first.
        skip.pad ? HoldPadButtons(Platform::XINPUT_GAMEPAD_A) : keys.SetKeyDown(Keys::Space, true);
        RunFrame(Step);
        // Both are released whichever was used, or the input would still be held when the next
        // round's level starts.
        keys.SetKeyDown(Keys::Space, false);
        HoldPadButtons(0);

        EXPECT_EQ(GameState, LevelChangeState) << skip.name;
        EXPECT_EQ(NextLevelName, "Level_Menu") << skip.name;
        EXPECT_EQ(Find("HalcornLogo")->Actions != nullptr, skip.fadeStarted) << skip.name;
    }
}

TEST_F(ScreenTest, TheTeamLogoWaitsFadesInHoldsFadesOutAndThenRequestsTheMenu) {
    StartLevelNamed("TeamLogo_Splash_Screen");
    const IEntity& logo = *FindAll("GameObject").at(0);
    EXPECT_EQ(ShownState(logo), "TeamLogo");
    EXPECT_FLOAT_EQ(ScaleOf(logo).y, 4.5f * 1.04f * 2.0f);

    // Frame by frame: 0.5 s of delay, 1 s fading in, 1.3 s (six frames) held, 1 s fading out.
    const uint32_t colours[] = {0xFF000000, 0xFF000000, 0x3F3F3F3F, 0x7F7F7F7F, 0xBFBFBFBF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xBFBFBFBF, 0x7F7F7F7F, 0x3F3F3F3F, 0xFF000000};
    for (size_t frame = 0; frame < std::size(colours); ++frame) {
        // Checked before each frame, so the request may come only in the sixteenth and last one,
        // the frame that also turns the logo black.
        EXPECT_EQ(GameState, MenuState) << "frame " << frame + 1;
        RunFrame(Step);
        EXPECT_EQ(logo.sprite->GetColorRef(), colours[frame]) << "frame " << frame + 1;
    }
    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_EQ(NextLevelName, "Level_Menu");

    StartLevelNamed("TeamLogo_Splash_Screen");
    keys.SetKeyDown('Q', true);
    EXPECT_EQ(FramesUntilTheMenu(1), 1) << "any key skips it";
}

TEST(GreyColour, EveryByteBecomesTheValueOn0To255AndAValueOutside0To1ChangesNothing) {
    // The value is scaled to 255 and cut down to a whole number, then put in all four bytes, alpha
    // included: 0.5 gives 127.5, so 0x7F. Just outside the range, at -0.01 and 1.01, the colour
    // passed in comes back untouched.
    const struct {
        float value;
        uint32_t grey;
    } cases[] = {{0.0f, 0x00000000}, {0.5f, 0x7F7F7F7F}, {1.0f, 0xFFFFFFFF}, {-0.01f, 0x12345678}, {1.01f, 0x12345678}};
    for (const auto& test : cases) {
        EXPECT_EQ(GreyColour(0x12345678, test.value), test.grey) << test.value;
    }
}

TEST_F(ScreenTest, TheCreditsRollUpToTheirMusicAndRequestTheMenuAfter21Seconds) {
    StartLevelNamed("Credits");
    EXPECT_TRUE(messages.empty()) << messages.front();
    IEntity* credits = Find("credits");
    ASSERT_NE(credits, nullptr);
    bool musicStarted = false;
    // The recording holds other audio calls too, so it is searched for a start of this one event.
    for (const Platform::AudioCallRecord& call : engine->sound->GetStudioSystem()->GetRecording()->Calls()) {
        musicStarted = musicStarted || (call.call == Platform::AudioCall::Start && call.target == "event:/Utility/JX's Music/music_escape");
    }
    EXPECT_TRUE(musicStarted);

    // Eleven frames are 2.75 s, just short of the 3 s delay.
    for (int frame = 1; frame <= 11; ++frame) {
        RunFrame(Step);
    }
    EXPECT_EQ(TranslationOf(*credits).y, 0.0f) << "still during the first 3 s";
    // 84 frames make 21 s, and the request comes in the 85th; the helper counts from its own first
    // frame, so the 11 already run are taken off, leaving 74.
    EXPECT_EQ(FramesUntilTheMenu(100), 85 - 11);
    // Two units a second: it moves in the frame its 3 s delay runs out and stops in the frame
    // its 15 s run out, 59 frames of half a unit.
    EXPECT_EQ(TranslationOf(*credits).y, 29.5f);

    StartLevelNamed("Credits");
    HoldPadButtons(Platform::XINPUT_GAMEPAD_START);
    EXPECT_EQ(FramesUntilTheMenu(1), 1) << "Start skips the credits";
}

}  // namespace
