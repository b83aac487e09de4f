/*
 * Checks how a request for another level is stored, how the level's name picks the game state, and
 * how the running game carries the change out. The plain tests call the functions directly and
 * work on globals, which they put back afterwards. The fixture's tests run a whole engine: a
 * callback at the end of each frame plays the script, acting in one frame and looking at the
 * outcome in the next. What remains to be checked, such as destroyed objects, messages and the
 * final state, is read after the main loop has returned.
 */
#include "engine/AssetFileTestSupport.hpp"
#include "engine/GameObjectTestSupport.hpp"
#include "common/FrameStepper.hpp"

#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "platform/window/WindowEvent.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LevelFlow, SetNextLevelStoresTheRequestAndUnpauses) {
    // Sets the opposite of what is expected below, so the check proves that the request itself
    // clears the flag.
    Paused = true;
    SetNextLevel(LevelChangeState, "Level_2");

    EXPECT_EQ(GameState, LevelChangeState);
    EXPECT_FALSE(Paused);
    EXPECT_EQ(NextLevelName, "Level_2");
    // The state is a global that outlives the test, so it is put back for the tests that run after
    // this one.
    GameState = MenuState;
}

// The name has to match exactly. "level_menu" differs from "Level_Menu" in case alone and "Credits
// " from "Credits" by one space, and both count as gameplay levels, as does any other name in the
// table that is not one of the five menu names.
TEST(LevelFlow, TheLevelNameDecidesBetweenMenuAndGameplayState) {
    const struct {
        const char* name;
        int32_t state;
    } cases[] = {
        {"Halcorn_Splash_Screen", MenuState}, {"TeamLogo_Splash_Screen", MenuState}, {"Level_Menu", MenuState},
        {"Credits", MenuState},               {"PlayerSelectLevel", MenuState},      {"level_menu", GameplayState},
        {"Credits ", GameplayState},          {"Level_1", GameplayState},            {"", GameplayState},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(StateOfLevel(test.name), test.state) << '"' << test.name << '"';
    }
}

TEST(LevelFlow, WithoutAFactoryFrontEndNothingIsLoaded) {
    SetNextLevel(LevelChangeState, "Level_1");

    LoadNextLevel();
    // The state still asks for a level change: without a front end the request is left standing
    // and is not marked as done.
    EXPECT_EQ(GameState, LevelChangeState);
    GameState = MenuState;
}

// The game as it starts, over the repository's own assets, run frame by frame.
class LevelFlowGameTest : public testing::Test {
protected:
    // A failed ASSERT here makes the test framework skip the test's body but still run TearDown,
    // so the engine is shut down and deleted in that case too.
    void SetUp() override {
        engine = new Engine("Quorrin", 0, false, nullptr);
        engine->SetClock(clock);
        ASSERT_TRUE(engine->Initialize());
    }

    // The engine goes while the fixture's members still exist. That matters because recording
    // components write to the log when they are destroyed.
    void TearDown() override {
        engine->Shutdown();
        delete engine;
        GameState = MenuState;
        Paused = false;
    }

    // Also called after the main loop has returned, so the factory has to live until Shutdown.
    FactoryManager& Factory() { return *engine->factory; }

    // Gives the named object a component that logs its destruction.
    void WatchObject(const std::string& name) {
        IEntity* object = Factory().FindObjectByName(name);
        // A failed ASSERT leaves this helper but not the callback that called it, which goes on
        // with its next line.
        ASSERT_NE(object, nullptr) << name;
        object->AddComponent(16, new RecordingComponent(16, object, log, name));
    }

    Engine* engine = nullptr;
    TestSupport::FrameStepper clock;
    // Gets the line "<name> destroyed" when a watched object's component goes.
    std::vector<std::string> log;
    AssetFileTest::MessageCapture messages;
};

TEST_F(LevelFlowGameTest, TheGameOpensOnTheSplashScreenAndALevelChangeReplacesItsObjects) {
    int splashObjects = 0;
    int gameplayObjects = 0;
    clock.onFrameEnd = [&](int frame) {
        if (frame == 1) {
            EXPECT_EQ(GameState, MenuState);
            EXPECT_EQ(Factory().GetLevelGrid().width, 25);
            splashObjects = Factory().GetObjectCount();
            WatchObject("HalcornLogo");
            // Asked for at the end of frame 1 and carried out before the end of frame 2, where the
            // callback finds the new level in place.
            SetNextLevel(LevelChangeState, "Level_1");
        }
        if (frame == 2) {
            EXPECT_EQ(GameState, GameplayState);
            EXPECT_EQ(Factory().FindObjectByName("HalcornLogo"), nullptr);
            EXPECT_NE(Factory().FindObjectByName("MainPlayer"), nullptr);
            gameplayObjects = Factory().GetObjectCount();
            IEntity* campfire = Factory().FindObjectByName("Campfire");
            ASSERT_NE(campfire, nullptr);
            EXPECT_NE(campfire->particleEmitter, nullptr);
            Platform::PostQuitEvent();
        }
    };

    engine->MainLoop();

    // The camera, the logo's object and the picture its fade makes; then the first gameplay
    // level's tiles and objects, among them a campfire with a particle emitter from the level's
    // ".data" file, and none of the splash screen's.
    EXPECT_EQ(splashObjects, 3);
    // An exact list, so the logo's object was destroyed once and not twice.
    EXPECT_EQ(log, std::vector<std::string>{"HalcornLogo destroyed"});
    EXPECT_GT(gameplayObjects, splashObjects);
    EXPECT_EQ(GameState, QuitState);
    // The loop itself removes the objects of the last level, since Shutdown has not run yet.
    EXPECT_EQ(Factory().GetObjectCount(), 0);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(LevelFlowGameTest, AReloadBuildsTheSameLevelAfresh) {
    int objectsAfterReload = 0;
    clock.onFrameEnd = [&](int frame) {
        if (frame == 1) {
            // The rebuilt logo is a new object without a recording component, so its own end adds
            // no second line to the log.
            WatchObject("HalcornLogo");
            FactoryAccess::Instance->ReloadLevel();
        }
        if (frame == 2) {
            EXPECT_EQ(GameState, MenuState);
            objectsAfterReload = Factory().GetObjectCount();
            Platform::PostQuitEvent();
        }
    };

    engine->MainLoop();

    EXPECT_EQ(log, std::vector<std::string>{"HalcornLogo destroyed"});
    EXPECT_EQ(objectsAfterReload, 3);
}

TEST_F(LevelFlowGameTest, AnUnknownLevelIsAGameplayLevelWhoseObjectsStillGoWithIt) {
    int objectsOfUnknownLevel = 0;
    clock.onFrameEnd = [&](int frame) {
        if (frame == 1) {
            SetNextLevel(LevelChangeState, "Level_Nowhere");
        }
        if (frame == 2) {
            EXPECT_EQ(GameState, GameplayState);
            // Its pause menu is made with no level file open.
            objectsOfUnknownLevel = Factory().GetObjectCount();
            WatchObject("PauseController");
            SetNextLevel(LevelChangeState, "Level_1");
        }
        if (frame == 3) {
            Platform::PostQuitEvent();
        }
    };

    engine->MainLoop();

    // No asker was passed with the request, and the message names the file of the level that was
    // running. An asker given as third argument appears in its place, as in the next test.
    EXPECT_EQ(messages.texts, std::vector<std::string>{
                                  "Factory given incorrect level name: \"Level_Nowhere\", asked for by "
                                  "Assets/Levels/Halcorn_Splash_Screen.json. The \"levels\" of the master list \"Assets/master.json\" "
                                  "do not name it."});
    EXPECT_EQ(objectsOfUnknownLevel, 20);
    EXPECT_EQ(log, std::vector<std::string>{"PauseController destroyed"});
}

// Nothing in a menu or splash level leads out of it when it is empty: the game ends.
TEST_F(LevelFlowGameTest, AMenuLevelThatCannotBeLoadedEndsTheGame) {
    int frames = 0;
    clock.onFrameEnd = [&](int frame) {
        frames = frame;
        if (frame == 1) {
            SetNextLevel(LevelChangeState, "PlayerSelectLevel", "the script Menu.mv, line 3");
        }
        // Keeps the test from running for ever if the game does not end by itself. The count of
        // frames below would then be 100 and not 1.
        if (frame == 100) {
            Platform::PostQuitEvent();
        }
    };

    // False tells an end forced by a failure from a quit that the player asked for, which gives
    // true in the test after this one.
    EXPECT_FALSE(engine->MainLoop());

    EXPECT_EQ(frames, 1);
    EXPECT_EQ(GameState, QuitState);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{
                                  "Factory given incorrect level name: \"PlayerSelectLevel\", asked for by the script Menu.mv, line 3. "
                                  "The \"levels\" of the master list \"Assets/master.json\" do not name it.",
                                  "The level \"PlayerSelectLevel\" could not be loaded, and the game cannot go on without it: it ends.",
                              }));
}

// Closing the window, SIGTERM or SIGINT while the level's messages are up ends the game as the
// player asked.
TEST_F(LevelFlowGameTest, AQuitPendingWhenAMenuLevelCannotBeLoadedIsAnOrdinaryQuit) {
    // The player closes the window while the first message is up.
    Platform::SetMessageBoxSink([this](const char* text, const char*) {
        messages.texts.emplace_back(text);
        // Posted from inside the message, so the quit is already waiting when the failed load is
        // dealt with.
        Platform::PostQuitEvent();
    });
    clock.onFrameEnd = [&](int frame) {
        if (frame == 1) {
            SetNextLevel(LevelChangeState, "PlayerSelectLevel");
        }
    };

    EXPECT_TRUE(engine->MainLoop());

    EXPECT_EQ(GameState, QuitState);
    // The second message of the test before, that the game ends, is left out when a quit is
    // pending. The ASSERT also guards the access to the first element.
    ASSERT_EQ(messages.texts.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The rest
    // of the text is left open.
    EXPECT_EQ(messages.texts[0].rfind("Factory given incorrect level name: \"PlayerSelectLevel\"", 0), 0u) << messages.texts[0];
}

}  // namespace
