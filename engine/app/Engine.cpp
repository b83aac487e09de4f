/*
 * Starts the game's systems, drives levels through a frame loop and takes everything down again.
 * Initialize, MainLoop and Shutdown are called in that order, and Shutdown also follows a failed
 * Initialize, so it copes with a half-filled system table. That table is the shared backbone:
 * Initialize fills it, RunFrame updates it by ascending id and Shutdown empties it. GameState
 * steers the loops, and it is tested between passes, so a pass that changes it still runs to its
 * end.
 */
#include "engine/app/Engine.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/messages/ConsoleDebug.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/app/GameState.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"
#include "engine/app/PerformanceClock.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/app/ResolutionTable.hpp"
#include "engine/data/Settings.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/wall/WallMessage.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/input/InputManager.hpp"
#include "presentation/sound/SoundManager.hpp"
#include "script/types/LanguageSetup.hpp"
#include "scripting/ScriptSystem.hpp"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

Engine* Engine::Instance = nullptr;

namespace {

// The colour given to the graphics system at its construction.
constexpr uint32_t GraphicsColour = 0xFF808080;

constexpr const char* FirstLevel = "Halcorn_Splash_Screen";

// Keys of the frame loop, by Windows virtual-key number.
constexpr int EscapeKey = 0x1B;
// The virtual-key numbers of the digit keys equal their character codes, so '1' stands for 0x31.
constexpr int StopWallKey = '1';
constexpr int RandomInputKey = '2';

// How long a pass waits while the window is inactive.
constexpr uint32_t InactiveSleepMilliseconds = 1;

// The default clock lives at file scope, so the pointer that the constructor takes stays valid for
// the engine's whole life.
PerformanceClock performanceClock;

// During a pause ids 0, 3 and 4 pass, while the factory (1), physics (2) and scripts (5) stand
// still.
bool UpdatesWhilePaused(int id) { return id == InputSystemId || id == SoundSystemId || id == GraphicsSystemId; }

// Without a dispatcher the message is dropped.
void Send(const Message& message) {
    if (MessageDispatcher::Instance != nullptr) {
        MessageDispatcher::Instance->Send(&message);
    }
}

}  // namespace

// The index must be from 0 to 5, a place in the six-entry table; 4 gives 1600 by 900.
Engine::Engine(const std::string& title, int resolutionIndex, bool fullscreen, void* instance)
    : title(title),
      width(ResolutionTable[resolutionIndex].width),
      height(ResolutionTable[resolutionIndex].height),
      fullscreen(fullscreen),
      instance(instance),
      resolutionIndex(resolutionIndex),
      clock(&performanceClock) {
    Instance = this;
}

// Instance is cleared only if it still points here, so a newer engine keeps its own registration.
Engine::~Engine() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool Engine::Initialize() {
    CreatePool(ComponentType::Transform, sizeof(Transform));
    CreatePool(ComponentType::SpriteRenderer, sizeof(SpriteRenderer));
    CreatePool(ComponentType::ParticleEmitter, sizeof(ParticleEmitter));
    CreateEntityPool(sizeof(IEntity));

    graphics = new (std::nothrow) GraphicsManager(resolutionIndex, title, instance, GraphicsColour, fullscreen);
    if (graphics == nullptr) {
        return false;
    }
    // Each system enters the table before it is started, so Shutdown also shuts down and deletes
    // one whose start failed.
    systems[GraphicsSystemId] = graphics;
    if (!StartSystem(graphics, "Could not initialize the Graphics object.")) {
        return false;
    }

    GlobalSettings = new Settings;

    input = new InputManager;
    systems[InputSystemId] = input;
    if (!StartSystem(input, "Could not initialize the input object.")) {
        return false;
    }

    physics = new PhysicsManager;
    systems[PhysicsSystemId] = physics;
    // Set before the start, so that code reached from the physics Initialize can already find the
    // manager.
    PhysicsManager::Instance = physics;
    if (!StartSystem(physics, "Could not initialize the PhysicsManager object.")) {
        return false;
    }

    SoundManager* soundManager = new SoundManager;
    systems[SoundSystemId] = soundManager;
    if (!soundManager->Initialize()) {
        return false;
    }
    sound = soundManager;

    // The factory initialises its objects when a level starts.
    factory = new FactoryManager(graphics);
    systems[FactorySystemId] = factory;

    if (MessageDispatcher::Instance != nullptr) {
        MessageDispatcher::Instance->Register(DebugTextMessageType, new ConsoleDebug);
    }

    // The script system shuts the language down again when it is deleted.
    Mivra::SetupLanguage();
    ScriptSystem* scripts = new ScriptSystem;
    systems[ScriptSystemId] = scripts;
    if (!StartSystem(scripts, "Could not initialize the scriptsystem object.")) {
        return false;
    }
    // Set only after a successful start, so Shutdown does not call EndScripts on a script system
    // that failed to start.
    scriptSystem = scripts;
    factory->SetScriptComponentFactory(&scripts->GetLevelComponents());

    std::fputs("System Initialized that was tough ^_^' \n", stdout);
    SetNextLevel(MenuState, FirstLevel, "the game's start");
    return true;
}

bool Engine::MainLoop() {
    // The frequency is read once; 10,000,000 counts per second give 0.0000001 seconds per count.
    secondsPerCount = 1.0f / static_cast<float>(clock->Frequency());
    previousCounter = clock->Counter();
    dt = 0.0f;
    if (GameState == QuitState) {
        return true;
    }
    do {
        // On failure the loop ends without StartLevel or EndLevel, and main still calls Shutdown
        // before it returns its failure status.
        if (!LoadNextLevel()) {
            GameState = QuitState;
            return false;
        }
        // A quit that came while the level loaded, which cuts the loading short, is taken before
        // the level starts, so that its objects are not initialised.
        PumpEvents();
        if (GameState != QuitState) {
            StartLevel();
            while (GameState != LevelChangeState && GameState != QuitState) {
                RunPass();
            }
        }
        // Runs after a quit as well, even when the level was loaded but not started.
        EndLevel();
        RunDeferredDestructions();
    } while (GameState != QuitState);
    return true;
}

// Each pointer is tested because Initialize may have stopped at any step.
void Engine::Shutdown() {
    if (factory != nullptr) {
        factory->UnloadLevel();
    }
    // The script destructors of the level's objects run while every system is still there; from
    // then on no script code runs, since the systems that scripts reach are about to go.
    RunDeferredDestructions();
    if (scriptSystem != nullptr) {
        scriptSystem->EndScripts();
    }
    Platform::ShowCursor(true);
    if (graphics != nullptr) {
        if (fullscreen) {
            graphics->GetWindow().LeaveFullscreen();
        }
        graphics->GetWindow().Destroy();
    }
    instance = nullptr;

    // Every system is shut down before the first is deleted, so a Shutdown can still reach the
    // other system objects.
    for (ISystem* system : systems) {
        if (system != nullptr) {
            system->Shutdown();
        }
    }
    for (int id = 0; id < SystemCount; ++id) {
        // The table slot and the named pointer are cleared before the delete, so a destructor that
        // looks through the engine finds null instead of a half-destroyed system.
        ISystem* going = std::exchange(systems[id], nullptr);
        ForgetSystem(id);
        delete going;
    }
    PhysicsManager::Instance = nullptr;

    // The pools and settings go after the last system destructor has run.
    DestroyPools();
    delete GlobalSettings;
    GlobalSettings = nullptr;
}

void Engine::ForgetSystem(int id) {
    switch (id) {
        case InputSystemId:
            input = nullptr;
            break;
        case FactorySystemId:
            factory = nullptr;
            break;
        case PhysicsSystemId:
            physics = nullptr;
            break;
        case SoundSystemId:
            sound = nullptr;
            break;
        case GraphicsSystemId:
            graphics = nullptr;
            break;
        case ScriptSystemId:
            scriptSystem = nullptr;
            break;
        default:
            break;
    }
}

void Engine::RunDeferredDestructions() {
    if (scriptSystem != nullptr) {
        scriptSystem->RunDeferredDestructions();
    }
}

void Engine::RunPass() {
    if (graphics->IsPaused()) {
        // Repeated on every pass while the window stays inactive.
        if (GameState == GameplayState) {
            OpenPauseMenu();
            Paused = true;
            sound->PauseAll();
        } else if (GameState == MenuState) {
            // Marks this pause for RunFrame to lift once the window is active again. A gameplay
            // pause is not marked, so it stays on with its menu.
            inactivePaused = true;
            Paused = true;
            sound->PauseAll();
        }
        sound->PauseAll();
        // Without this wait the loop would spin at full speed while nothing is drawn.
        clock->Sleep(InactiveSleepMilliseconds);
    } else if (!graphics->CheckDevice()) {
        // A true result from CheckDevice skips the frame, leaving dt and previousCounter as they
        // were.
        RunFrame();
    }
    // Pumped after each kind of pass, so a quit gets through even while the window is inactive or
    // frames are skipped.
    PumpEvents();
}

void Engine::RunFrame() {
    // Caps the step at 1/60 second: a 50 ms frame advances the game by about 16.7 ms, so it slows
    // down instead of jumping. The cap also swallows the long gap measured after a level load or
    // an inactive spell, when the counter is not read.
    dt = std::min(dt, frameTime);
    if (inactivePaused) {
        inactivePaused = false;
        Paused = false;
        sound->UnpauseAll();
    }

    // Paused is read before each system, so a pause caused by one system holds for the later ones.
    for (int id = 0; id < SystemCount; ++id) {
        if (systems[id] != nullptr && (!Paused || UpdatesWhilePaused(id))) {
            systems[id]->Update(dt);
        }
    }
    // The queue is flushed first, because the teardown of native objects is what defers the script
    // destructors run next.
    factory->FlushDestroyQueue();
    RunDeferredDestructions();

    if (input->IsKeyTriggered(StopWallKey)) {
        Send(WallMessage(WallMessage::Stop));
    }
    if (input->IsKeyTriggered(RandomInputKey)) {
        input->ToggleRandomInput();
    }
    if (input->IsKeyTriggered(EscapeKey) && GameState == GameplayState && !Paused && !input->pausedAtUpdate) {
        OpenPauseMenu();
        Paused = true;
        sound->PauseAll();
    }

    graphics->Render();

    // The next frame's dt is this frame's length.
    const int64_t counter = clock->Counter();
    // The counts are subtracted as integers before the conversion, since a large counter would
    // lose precision as a float. At 10,000,000 counts per second, a difference of 100,000 gives
    // 0.01 seconds.
    dt = static_cast<float>(counter - previousCounter) * secondsPerCount;
    previousCounter = counter;
}

void Engine::PumpEvents() {
    Platform::WindowEvent event;
    // Empties the whole queue; a quit does not stop the events behind it from being dispatched.
    while (Platform::PeekWindowEvent(event)) {
        if (event.kind == Platform::WindowEventKind::Quit) {
            GameState = QuitState;
        } else {
            Platform::DispatchWindowEvent(event);
        }
    }
}

void Engine::OpenPauseMenu() { RequestPauseMenu(graphics->GetMainCamera()->GetPosition()); }

// Only reports the failure; the system stays in the table, and cleaning up is left to Shutdown.
bool Engine::StartSystem(ISystem* system, const char* failureText) {
    if (system->Initialize()) {
        return true;
    }
    Platform::MessageBox(nullptr, failureText, "Error", Platform::MB_OK);
    return false;
}
