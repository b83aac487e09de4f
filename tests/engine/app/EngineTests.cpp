/*
 * Runs the engine frame by frame under a simulated clock and checks update order, pausing, frame
 * times, level changes, window focus, sound and shutdown. Start initializes the engine and wraps
 * its systems in recorders; RunFrames then enters the main loop, which ends when the clock posts a
 * quit event. The recorders take the frame number from the clock, log the update and call the
 * test's hook before the real system, so a test can act at a chosen frame and system. Hooks must
 * therefore be set before RunFrames. Game state and pause are globals, which the fixture resets
 * after each test.
 */
#include "engine/GameObjectTestSupport.hpp"

#include "engine/messages/DebugText.hpp"
#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "gameplay/menus/MenuMessage.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/actions/Action.hpp"
#include "platform/audio/StudioSystem.hpp"
#include "platform/os/DebugOutput.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/sound/SoundManager.hpp"
#include "script/compiler/KeywordTables.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Library.hpp"
#include "support/Memory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A counter of a million counts per second. Each frame reads it once at its end, so each frame
// lasts the next of the given lengths (1 ms once they run out); after the last frame asked for,
// a quit event is posted, as closing the window would.
class SteppingClock : public FrameClock {
public:
    int64_t Frequency() override { return CountsPerSecond; }

    // The first reading only marks the start, at 0; each later one ends a frame. With the lengths
    // 5000, 100000 and 2000 the readings are 0, 5000, 105000, 107000, then 108000.
    int64_t Counter() override {
        if (started) {
            now += framesEnded < frameLengths.size() ? frameLengths[framesEnded] : CountsPerSecond / 1000;
            ++framesEnded;
            // Tested for equality after the increment, so one run posts one quit event, and a
            // limit of 0 is never met.
            if (framesEnded == frameLimit) {
                Platform::PostQuitEvent();
            }
        }
        started = true;
        return now;
    }

    // Returns at once and leaves the time as it is. The count lets a test act while the engine
    // waits without focus, such as bringing the window back on the third sleep.
    void Sleep(uint32_t) override {
        ++sleeps;
        if (onSleep) {
            onSleep(sleeps);
        }
    }

    static constexpr int64_t CountsPerSecond = 1000000;
    std::vector<int64_t> frameLengths;
    size_t frameLimit = 0;
    size_t framesEnded = 0;
    int sleeps = 0;
    std::function<void(int sleeps)> onSleep;

private:
    bool started = false;
    int64_t now = 0;
};

// One update of one system; frames are counted from 1, and dt is the time the engine passed, in
// seconds.
struct SystemUpdate {
    int frame;
    int id;
    float dt;
};

// Stands in a system's place in the table: logs each call, lets the test act at a chosen frame
// and system, then hands the call on to the real system.
class RecordingSystem : public ISystem {
public:
    using Hook = std::function<void(int frame, int id)>;

    // The recorder takes over the name and id of the system it wraps. It keeps references to the
    // clock and the logs, so those must outlive it; they are members of the fixture, which deletes
    // the engine first.
    RecordingSystem(ISystem* system, const SteppingClock& clock, std::vector<SystemUpdate>& updates, std::vector<std::string>& calls, const Hook& hook)
        : ISystem(system->GetName(), system->GetId()), system(system), clock(clock), updates(updates), calls(calls), hook(hook) {}
    // The recorder owns the real system: the engine deletes what stands in its table, and that
    // must free both.
    ~RecordingSystem() override {
        calls.push_back("delete " + std::to_string(GetId()));
        delete system;
    }

    bool Initialize() override { return system->Initialize(); }
    void Update(float dt) override {
        // The clock counts finished frames, so the frame in progress is one more: 1 while none has
        // ended.
        const int frame = static_cast<int>(clock.framesEnded) + 1;
        updates.push_back({frame, GetId(), dt});
        if (hook) {
            // The hook runs after the entry is logged and before the real update, so what it
            // changes already holds for this system's own update.
            hook(frame, GetId());
        }
        system->Update(dt);
    }
    void Shutdown() override {
        calls.push_back("shutdown " + std::to_string(GetId()));
        system->Shutdown();
    }

private:
    ISystem* system;
    const SteppingClock& clock;
    std::vector<SystemUpdate>& updates;
    std::vector<std::string>& calls;
    // A reference, since tests assign their hook after Start has made the recorders; a copy would
    // stay empty.
    const Hook& hook;
};

// Keeps every menu message it receives.
class MenuRecorder : public MessageListener {
public:
    explicit MenuRecorder(std::vector<MenuMessage>& received) : received(received) {}
    // The cast is unchecked, so this listener may be registered for MenuMessageType only. It
    // stores a copy, which a test can read after the run.
    void OnMessage(const Message* message) override { received.push_back(*static_cast<const MenuMessage*>(message)); }

private:
    std::vector<MenuMessage>& received;
};

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        // Both sinks go in before the engine is made, so that texts from its construction onwards
        // are gathered. Message boxes are kept as "caption: text".
        Platform::SetMessageBoxSink([this](const char* text, const char* caption) { messages.push_back(std::string(caption) + ": " + text); });
        Platform::SetDebugOutputSink([this](const char* text) { debugOutput += text; });
        engine = new Engine("Quorrin", 0, false, nullptr);
        engine->SetClock(clock);
    }

    void TearDown() override {
        // Some tests have shut the engine down already and one never gets it started, so Shutdown
        // must stand a second call and a half-made engine. The sinks refer to this fixture and are
        // removed only after the engine, which may still write to them, is gone.
        engine->Shutdown();
        delete engine;
        Platform::SetDebugOutputSink(nullptr);
        Platform::SetMessageBoxSink(nullptr);
        GameState = MenuState;
        Paused = false;
    }

    // Starts the engine and puts a recorder in place of every system.
    void Start() {
        ASSERT_TRUE(engine->Initialize());
        // Taking each slot by reference puts the recorder into the engine's own table. Pointers
        // such as engine->factory still lead to the real systems.
        for (ISystem*& system : engine->systems) {
            if (system != nullptr) {
                system = new RecordingSystem(system, clock, updates, calls, hook);
            }
        }
    }

    void RunFrames(size_t frames) {
        // The clock does not reset its frame count, so the limit is a total since the clock was
        // made: after 3 frames, a second call would need 5 to run 2 more.
        clock.frameLimit = frames;
        engine->MainLoop();
    }

    // The ids of the systems updated in a frame, in order.
    std::vector<int> UpdatedIn(int frame) const {
        std::vector<int> ids;
        for (const SystemUpdate& update : updates) {
            if (update.frame == frame) {
                ids.push_back(update.id);
            }
        }
        return ids;
    }

    IEntity* CreateObject(const std::string& name) {
        FactoryManager& factory = *engine->factory;
        // The object count serves as the id, so that the object's id is also its index in
        // GetObjects. Tests look there for a null after a destruction, when the object itself can
        // no longer be asked.
        IEntity* object = MakeObject(factory.GetObjectCount(), name);
        factory.AddObject(object);
        return object;
    }

    static IEntity* MakeObject(int id, const std::string& name) {
        // The block comes from the entity pool, which exists only while the engine is initialized;
        // after Shutdown, AllocateEntity returns null.
        return new (AllocateEntity()) IEntity(id, {}, {}, {1.0f, 1.0f, 1.0f}, "Untagged", name, true);
    }

    Engine* engine = nullptr;
    SteppingClock clock;
    std::vector<SystemUpdate> updates;
    std::vector<std::string> calls;
    RecordingSystem::Hook hook;
    std::vector<std::string> messages;
    std::string debugOutput;
};

// System ids in the order a frame updates them; 1, 2 and 5 drop out while the game is paused.
const std::vector<int> AllSystems{0, 1, 2, 3, 4, 5};
const std::vector<int> SystemsThatRunWhilePaused{0, 3, 4};

TEST_F(EngineTest, StartsWithItsTextsRunsFramesAndEndsTheLevelWhenAQuitArrives) {
    // The capture must begin before Start, because the start-up texts are printed during it.
    testing::internal::CaptureStdout();
    Start();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("========= Initializing Mivra ==========\nLoading Scripts \n"
                          "Loading : CameraScript.mv\nLoading : TubeEndScript.mv\nLoading : Collider.mv\nLoading : LevelEnd.mv\n"
                          "Loading : HeadAnimation.mv\n"
                          "Compiling scripts \nMivra Initialized\nSystem Initialized that was tough ^_^' \n"),
              std::string::npos)
        << output;
    EXPECT_EQ(GameState, MenuState);
    EXPECT_EQ(NextLevelName, "Halcorn_Splash_Screen");
    EXPECT_EQ(engine->width, 800);
    EXPECT_EQ(engine->height, 600);

    SendDebugText("during start-up");
    RunFrames(3);

    EXPECT_EQ(GameState, QuitState);
    EXPECT_EQ(UpdatedIn(3), AllSystems);
    // Frame 4 would be the first after the quit event, so an empty list shows that the loop
    // stopped in time.
    EXPECT_TRUE(UpdatedIn(4).empty());
    // The level ended: its listeners, the debug-text listener included, are gone. (The splash
    // level's own notes may follow the first text.)
    SendDebugText("after the level");
    // A search backwards from position 0 can match only there, so this checks how the output
    // begins.
    EXPECT_EQ(debugOutput.rfind("\nduring start-up\n\n", 0), 0u) << debugOutput;
    EXPECT_EQ(debugOutput.find("after the level"), std::string::npos) << debugOutput;
}

TEST_F(EngineTest, EachFrameUpdatesTheSystemsInOrderAndDestroysQueuedObjectsAfterThem) {
    Start();
    IEntity* doomed = nullptr;
    // The id is kept apart from the pointer, because by frame 2 the object has been freed and only
    // its slot may be looked at.
    int doomedId = -1;
    std::vector<bool> aliveAt;
    hook = [&](int frame, int id) {
        if (frame == 1 && id == FactorySystemId) {
            doomed = CreateObject("doomed");
            doomedId = doomed->GetId();
        }
        if (frame == 1 && id == PhysicsSystemId) {
            doomed->Destroy();
        }
        // In frame 1 the slot is still filled, since Destroy only queues the object; in frame 2 it
        // is null. That gives true, then false.
        if (id == SoundSystemId) {
            aliveAt.push_back(engine->factory->GetObjects()[doomedId] != nullptr);
        }
    };

    RunFrames(2);

    EXPECT_EQ(UpdatedIn(1), AllSystems);
    EXPECT_EQ(UpdatedIn(2), AllSystems);
    EXPECT_EQ(aliveAt, (std::vector<bool>{true, false}));
}

TEST_F(EngineTest, WhilePausedOnlyInputSoundAndGraphicsUpdateAndDestructionGoesOn) {
    Start();
    bool destroyedWhilePaused = false;
    int doomedId = -1;
    // Frame 1 makes the object, frame 2 pauses midway, frame 3 asks for the destruction and frame
    // 4 looks at the slot. The factory system is not updated in frame 3, so the removal cannot
    // depend on its update.
    hook = [&](int frame, int id) {
        if (frame == 1 && id == InputSystemId) {
            doomedId = CreateObject("doomed")->GetId();
        }
        if (frame == 2 && id == FactorySystemId) {
            Paused = true;
        }
        if (frame == 3 && id == InputSystemId) {
            FactoryAccess::Instance->DestroyObject(doomedId);
        }
        if (frame == 4 && id == InputSystemId) {
            destroyedWhilePaused = engine->factory->GetObjects()[doomedId] == nullptr;
        }
    };

    RunFrames(4);

    // A pause takes effect at once for the systems after the one that caused it.
    EXPECT_EQ(UpdatedIn(2), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(UpdatedIn(3), SystemsThatRunWhilePaused);
    EXPECT_TRUE(destroyedWhilePaused);
}

TEST_F(EngineTest, FrameTimeIsTheLengthOfThePreviousFrameCappedAtOneSixtiethOfASecond) {
    Start();
    clock.frameLengths = {5000, 100000, 2000};

    RunFrames(4);

    const float secondsPerCount = 1.0f / static_cast<float>(SteppingClock::CountsPerSecond);
    // Frame 1 has no frame before it and gets 0. The 100000 counts of frame 2 are 100 ms, which
    // frame 3 sees cut to about 16.7 ms. The floats are compared exactly, so the other values are
    // worked out from counts rather than written as rounded decimals.
    const float expected[] = {0.0f, 5000.0f * secondsPerCount, 1.0f / 60.0f, 2000.0f * secondsPerCount};
    for (const SystemUpdate& update : updates) {
        EXPECT_EQ(update.dt, expected[update.frame - 1]) << "frame " << update.frame << ", system " << update.id;
    }
}

TEST_F(EngineTest, GameStateGoesFromMenuThroughALevelChangeToGameplayAndQuit) {
    Start();
    std::vector<int32_t> stateAt;
    // Starts as true, so the test fails if the hook never gets to look.
    bool splashObjectInGameplayLevel = true;
    hook = [&](int frame, int id) {
        if (frame == 1 && id == InputSystemId) {
            CreateObject("splash");
        }
        if (frame == 2 && id == InputSystemId) {
            // The pause is set together with the request to show that it does not hold a level
            // change back: the rest of frame 2 still updates every system.
            Paused = true;
            SetNextLevel(LevelChangeState, "Level_1");
        }
        if (frame == 3 && id == InputSystemId) {
            splashObjectInGameplayLevel = engine->factory->FindObjectByName("splash") != nullptr;
        }
        if (id == GraphicsSystemId) {
            stateAt.push_back(GameState);
        }
    };

    RunFrames(4);

    // SetNextLevel changes the state at once, so graphics sees LevelChangeState later in frame 2.
    // The new level is in place by frame 3, and the quit state comes only after frame 4.
    EXPECT_EQ(stateAt, (std::vector<int32_t>{MenuState, LevelChangeState, GameplayState, GameplayState}));
    EXPECT_EQ(GameState, QuitState);
    // The request took effect after its frame's pass, which still updated every system; the
    // splash level's object was unloaded with its level.
    EXPECT_EQ(UpdatedIn(2), AllSystems);
    EXPECT_FALSE(splashObjectInGameplayLevel);
}

TEST_F(EngineTest, LosingFocusInAMenuLevelPausesUntilItComesBack) {
    Start();
    bool pausedWhileInactive = false;
    hook = [&](int frame, int id) {
        if (frame == 2 && id == GraphicsSystemId) {
            Platform::DispatchWindowEvent({Platform::WindowEventKind::Deactivate});
        }
    };
    // Each sleep overwrites the flag, so the value checked at the end is that of the third sleep,
    // read before the window is activated again.
    clock.onSleep = [&](int sleeps) {
        pausedWhileInactive = Paused && engine->inactivePaused;
        if (sleeps == 3) {
            Platform::DispatchWindowEvent({Platform::WindowEventKind::Activate});
        }
    };

    RunFrames(3);

    // The activation sent in the third sleep must end the wait. Waiting passes do not read the
    // counter, so the next full pass is still frame 3.
    EXPECT_EQ(clock.sleeps, 3);
    EXPECT_TRUE(pausedWhileInactive);
    // The first frame after the window came back resumes the game before any system updates.
    EXPECT_EQ(UpdatedIn(3), AllSystems);
    EXPECT_FALSE(Paused);
    EXPECT_FALSE(engine->inactivePaused);
}

TEST_F(EngineTest, LosingFocusInAGameplayLevelOpensThePauseMenuOnEveryPassAndStaysPaused) {
    Start();
    std::vector<MenuMessage> menuMessages;
    hook = [&](int frame, int id) {
        if (frame == 1 && id == FactorySystemId) {
            SetNextLevel(LevelChangeState, "Level_1");
        }
        // The recorder is registered late in frame 2, so the menu buttons' requests to be
        // registered are not among the messages. It writes to a local of this test, so it must not
        // be called after the run; the end of the level removes its listeners.
        if (frame == 2 && id == GraphicsSystemId) {
            MessageDispatcher::Instance->Register(MenuMessageType, new MenuRecorder(menuMessages));
            Platform::DispatchWindowEvent({Platform::WindowEventKind::Minimise});
        }
    };
    // The pause menu moves to the current camera: the level's own camera.
    float cameraX = -1.0f;
    clock.onSleep = [&](int sleeps) {
        cameraX = engine->graphics->GetMainCamera()->GetPosition().x;
        if (sleeps == 2) {
            Platform::DispatchWindowEvent({Platform::WindowEventKind::Activate});
        }
    };

    RunFrames(3);

    // Two passes go by without focus, and each sends MoveTo and then Open. Even indexes thus hold
    // MoveTo with the camera's x, and odd ones Open with 0.
    ASSERT_EQ(menuMessages.size(), 4u);
    for (size_t i = 0; i < menuMessages.size(); ++i) {
        EXPECT_EQ(menuMessages[i].subtype, i % 2 == 0 ? MenuMessage::MoveTo : MenuMessage::Open);
        EXPECT_EQ(menuMessages[i].entity, nullptr);
        EXPECT_EQ(menuMessages[i].x, i % 2 == 0 ? cameraX : 0.0f);
    }
    // Unlike in a menu level, getting the focus back does not resume the game: the player has the
    // pause menu open.
    EXPECT_EQ(UpdatedIn(3), SystemsThatRunWhilePaused);
    EXPECT_TRUE(Paused);
}

TEST_F(EngineTest, TheWindowsFirstActivationLeavesAGameplayLevelRunning) {
    Start();
    std::vector<MenuMessage> menuMessages;
    hook = [&](int frame, int id) {
        if (frame == 1 && id == FactorySystemId) {
            SetNextLevel(LevelChangeState, "Level_1");
        }
        // The focus the new window was given, as the first event pump of the level reports it.
        if (frame == 2 && id == InputSystemId) {
            // Registered before the event is sent, so that a menu message caused by it would be
            // caught.
            MessageDispatcher::Instance->Register(MenuMessageType, new MenuRecorder(menuMessages));
            Platform::DispatchWindowEvent({Platform::WindowEventKind::Activate});
        }
    };

    RunFrames(3);

    EXPECT_EQ(UpdatedIn(3), AllSystems);
    EXPECT_FALSE(Paused);
    // Only the pause menu's buttons asking to be registered: nothing moved or opened the menu.
    for (const MenuMessage& message : menuMessages) {
        EXPECT_EQ(message.subtype, MenuMessage::RegisterButton);
    }
}

TEST_F(EngineTest, ShutdownStopsTheSystemsInIdOrderBeforeDeletingThem) {
    Start();
    RunFrames(1);

    engine->Shutdown();

    // Shutdown makes two passes over the table, so no system is deleted while another has yet to
    // stop.
    EXPECT_EQ(calls, (std::vector<std::string>{"shutdown 0", "shutdown 1", "shutdown 2", "shutdown 3", "shutdown 4", "shutdown 5", "delete 0",
                                               "delete 1", "delete 2", "delete 3", "delete 4", "delete 5"}));
    // The global access pointer is cleared and the entity pool is gone, so an allocation gives
    // null instead of a block.
    EXPECT_EQ(FactoryAccess::Instance, nullptr);
    EXPECT_EQ(AllocateEntity(), nullptr);
}

TEST_F(EngineTest, ALevelStartsItsMusicAndShutDownEndsTheSoundWithoutComplaint) {
    Start();
    hook = [&](int frame, int id) {
        if (frame == 1 && id == FactorySystemId) {
            SetNextLevel(LevelChangeState, "Level_1");
        }
    };
    RunFrames(3);

    // The recording belongs to the running sound system, so it is read before the Shutdown further
    // down.
    const Platform::AudioRecording* recording = engine->sound->GetStudioSystem()->GetRecording();
    ASSERT_NE(recording, nullptr);
    std::vector<std::string> music;
    for (const Platform::AudioCallRecord& call : recording->Calls()) {
        if (call.target == "event:/Music/LevelOneMusic" && (call.call == Platform::AudioCall::Start || call.call == Platform::AudioCall::SetParameterValue)) {
            music.push_back(call.name + std::to_string(call.value));
        }
    }
    // Starting the event records no name and the value 0, which gives "0.000000"; setting the
    // parameter "Music" to 1 gives "Music1.000000". The order shows that the start comes first.
    EXPECT_EQ(music, (std::vector<std::string>{"0.000000", "Music1.000000"}));

    engine->Shutdown();
    // The text after << is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(EngineTest, StartUpSetsTheLanguageUpAndShutDownReleasesWhatItHeld) {
    Start();
    // The Core library is built before the script system starts.
    EXPECT_NE(Mivra::Core::GetVoidType(), nullptr);
    const Mivra::LibraryRef core = Mivra::Core::GetInstance().GetLibrary();
    ASSERT_NE(core.Get(), nullptr);
    EXPECT_NE(core->TypesByName.FindPair(Vorn::String("Integer")), nullptr);
    // The compiler's word lists hold their Strings until the language is shut down.
    const Vorn::String keyword = *Mivra::Keywords::Get()[0];
    EXPECT_EQ(keyword.ReferenceCount(), 2);

    engine->Shutdown();
    EXPECT_EQ(keyword.ReferenceCount(), 1);

    // The libraries last as long as the process; whatever else a run makes goes with it.
    const uint32_t liveBlocks = Vorn::Memory::GetGlobalHeap()->Counters().liveAllocations;
    // The count above was taken after a full run, so what lasts for the process is already in it.
    // The local core and keyword are held at both readings and cancel out.
    ASSERT_TRUE(engine->Initialize());
    engine->Shutdown();
    EXPECT_EQ(Vorn::Memory::GetGlobalHeap()->Counters().liveAllocations, liveBlocks);
}

TEST_F(EngineTest, AFailedStartIsReportedAndShutDownTouchesOnlyWhatExists) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv is called, which may make the pointer from getenv invalid; after that
    // the pointer is only compared with null.
    const std::string savedDriver = driver != nullptr ? driver : "";
    setenv("SDL_VIDEODRIVER", "no such driver", 1);
    const bool started = engine->Initialize();
    // The variable is put back before any check, since later tests in this process need a working
    // driver. One that was not set is removed again, as an empty value is not the same as none.
    if (driver != nullptr) {
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }

    EXPECT_FALSE(started);
    EXPECT_EQ(messages, (std::vector<std::string>{"Error: Failed to register window class",
                                                  "Error: Could not initialize the Graphics object."}));
    // The start failed before these were made, so they must be null; the Shutdown in TearDown then
    // runs on this half-made engine.
    EXPECT_EQ(engine->input, nullptr);
    EXPECT_EQ(engine->factory, nullptr);
}

TEST_F(EngineTest, ObjectsActionsStandStillWhileTheGameIsPaused) {
    Start();
    float value = 0;
    std::vector<float> valueAt;
    hook = [&](int frame, int id) {
        if (frame == 1 && id == InputSystemId) {
            Action::PointerProperty(Action::Sequence(CreateObject("mover")), &value, 1, 1, 0);
        }
        // Input goes on updating during a pause, so its hook can also end the pause, in frame 5.
        if (id == InputSystemId) {
            Paused = frame == 3 || frame == 4;
        }
        if (id == GraphicsSystemId) {
            valueAt.push_back(value);
        }
    };

    RunFrames(6);

    ASSERT_EQ(valueAt.size(), 6u);
    // Index 1 is frame 2, the last before the pause. Frames 3 and 4 must repeat its value exactly,
    // and frames 5 and 6 must each raise it.
    EXPECT_EQ(valueAt[2], valueAt[1]);
    EXPECT_EQ(valueAt[3], valueAt[1]);
    EXPECT_GT(valueAt[4], valueAt[3]);
    EXPECT_GT(valueAt[5], valueAt[4]);
}

}  // namespace
