/*
 * Carries the game from one level to the next through the shared GameState, NextLevelName and
 * NextLevelAskedBy. A request only stores values; LoadNextLevel, StartLevel and EndLevel do the
 * work, and StartLevel relies on the level already being loaded. RequestLevel and
 * RequestLevelChange give way to a pending quit, whereas SetNextLevel overwrites the state
 * whatever it was.
 */
#include "engine/levels/LevelFlow.hpp"

#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/app/GameState.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/menus/PauseMenu.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "platform/os/MessageBox.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/input/InputManager.hpp"

#include <algorithm>
#include <array>
#include <utility>

std::string NextLevelName;
std::string NextLevelAskedBy;

namespace {

constexpr std::array<const char*, 5> MenuLevels{"Halcorn_Splash_Screen", "TeamLogo_Splash_Screen", "Level_Menu", "Credits", "PlayerSelectLevel"};

}  // namespace

void SetNextLevel(int state, const std::string& name, const std::string& askedBy) {
    GameState = state;
    Paused = false;
    NextLevelName = name;
    NextLevelAskedBy = askedBy;
}

void RequestLevelChange() {
    if (GameState != QuitState) {
        GameState = LevelChangeState;
    }
}

bool RequestLevel(const std::string& name) {
    // Tested before anything is stored, so a refused request leaves the earlier name and asker in
    // place.
    if (GameState == QuitState) {
        return false;
    }
    NextLevelName = name;
    NextLevelAskedBy.clear();
    RequestLevelChange();
    return true;
}

int StateOfLevel(const std::string& name) {
    // Compares text, not pointers, and case counts: "Credits" gives MenuState, "credits"
    // GameplayState.
    const bool isMenuLevel = std::any_of(MenuLevels.begin(), MenuLevels.end(), [&name](const char* menuLevel) { return name == menuLevel; });
    return isMenuLevel ? MenuState : GameplayState;
}

bool LoadNextLevel() {
    if (FactoryAccess::Instance == nullptr) {
        return true;
    }
    GameState = StateOfLevel(NextLevelName);
    // The exchange empties the asker as it is passed on, so a later RequestLevelChange without a
    // new name does not blame the same asker again.
    const bool loaded = FactoryAccess::Instance->LoadLevel(NextLevelName, std::exchange(NextLevelAskedBy, {}));
    // Reads the state again because loading can change it: after a quit no pause menu is built. A
    // gameplay level returns true here even when loaded is false.
    if (GameState == GameplayState) {
        BuildPauseMenu();
        return true;
    }
    // A quit asked for meanwhile (while a message box was up, say) ends the game as any quit does.
    if (loaded || GameQuits()) {
        return true;
    }
    const std::string text = "The level \"" + NextLevelName + "\" could not be loaded, and the game cannot go on without it: it ends.";
    Platform::MessageBox(nullptr, text.c_str(), nullptr, Platform::MB_OK);
    return false;
}

void StartLevel() {
    if (FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->InitializeObjects();
    }
    InputManager* input = Engine::Instance->input;
    // NextLevelName still names the level just loaded, unless another was requested since.
    input->StartPlayback(NextLevelName);
    input->StartRecording(NextLevelName);
    Engine::Instance->graphics->BringWallImageToFront();
}

void EndLevel() {
    if (FactoryAccess::Instance == nullptr) {
        return;
    }
    InputManager* input = Engine::Instance->input;
    input->StopPlayback();
    input->StopRecording();
    FactoryAccess::Instance->UnloadLevel();
    Engine::Instance->physics->Shutdown();
    if (MessageDispatcher::Instance != nullptr) {
        MessageDispatcher::Instance->Clear();
    }
    Engine::Instance->graphics->ClearMainCamera();
    Engine::Instance->graphics->ClearParticleEmitters();
}
