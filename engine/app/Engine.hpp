#pragma once

#include "engine/app/FrameClock.hpp"
#include "engine/app/ISystem.hpp"

#include <array>
#include <cstdint>
#include <string>

class FactoryManager;
class GraphicsManager;
class InputManager;
class PhysicsManager;
class ScriptSystem;
class SoundManager;

// The application: owns the engine systems, starts them, runs levels frame by frame until the
// game state says quit, and shuts everything down.
class Engine {
public:
    // The one engine, set by its constructor.
    static Engine* Instance;

    // instance is the program's module handle, kept for the window; it may be null.
    Engine(const std::string& title, int resolutionIndex, bool fullscreen, void* instance);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // No longer the one engine.
    ~Engine();

    // Makes the pools and the systems and requests the first level; false when a system cannot
    // start, after telling the user which.
    bool Initialize();
    // Runs levels until GameState is QuitState; false when the game ended because a level that
    // it cannot go on without could not be loaded (LoadNextLevel).
    bool MainLoop();
    // Releases whatever Initialize made, in an order that touches nothing freed.
    void Shutdown();

    // Replaces the performance counter and sleep of the frame loop; the clock must outlive the loop.
    void SetClock(FrameClock& frameClock) { clock = &frameClock; }

    // The systems in update order; the last slot stays empty.
    std::array<ISystem*, SystemCount> systems{};
    InputManager* input = nullptr;
    PhysicsManager* physics = nullptr;
    SoundManager* sound = nullptr;
    GraphicsManager* graphics = nullptr;
    FactoryManager* factory = nullptr;
    ScriptSystem* scriptSystem = nullptr;

    std::string title;
    int32_t width;
    int32_t height;
    bool fullscreen;
    // The game was paused because the window went inactive in a menu level.
    bool inactivePaused = false;
    void* instance;
    const float frameTime = 1.0f / 60.0f;  // the longest frame time a frame gets
    int32_t resolutionIndex;

private:
    // One pass of the loop: an inactive window, a skipped frame or a frame; then the event pump.
    void RunPass();
    void RunFrame();
    void PumpEvents();
    // Moves the pause menu to the current camera and opens it.
    void OpenPauseMenu();
    // Runs the script destructors that native teardown deferred; the engine calls it where
    // nothing is half built or half torn down: after the frame's destroy step, after a level's
    // end and at shut-down before any system goes.
    void RunDeferredDestructions();
    // Clears the engine's pointer to the system of the id, which is about to be deleted, so that
    // nothing reaches it through the engine any more.
    void ForgetSystem(int id);
    bool StartSystem(ISystem* system, const char* failureText);

    FrameClock* clock;
    float secondsPerCount = 0.0f;
    int64_t previousCounter = 0;
    float dt = 0.0f;
};
