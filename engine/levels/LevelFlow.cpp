#include "engine/levels/LevelFlow.hpp"

#include "engine/app/Engine.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/app/GameState.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "gameplay/menus/PauseMenu.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/input/InputManager.hpp"

#include <algorithm>
#include <array>

std::string NextLevelName;

namespace {

constexpr std::array<const char*, 5> MenuLevels{"Halcorn_Splash_Screen", "TeamLogo_Splash_Screen", "Level_Menu", "Credits", "PlayerSelectLevel"};

}  // namespace

void SetNextLevel(int state, const std::string& name) {
    GameState = state;
    Paused = false;
    NextLevelName = name;
}

void RequestLevelChange() {
    if (GameState != QuitState) {
        GameState = LevelChangeState;
    }
}

bool RequestLevel(const std::string& name) {
    if (GameState == QuitState) {
        return false;
    }
    NextLevelName = name;
    RequestLevelChange();
    return true;
}

int StateOfLevel(const std::string& name) {
    const bool isMenuLevel = std::any_of(MenuLevels.begin(), MenuLevels.end(), [&name](const char* menuLevel) { return name == menuLevel; });
    return isMenuLevel ? MenuState : GameplayState;
}

void LoadNextLevel() {
    if (FactoryAccess::Instance == nullptr) {
        return;
    }
    GameState = StateOfLevel(NextLevelName);
    FactoryAccess::Instance->LoadLevel(NextLevelName);
    if (GameState == GameplayState) {
        BuildPauseMenu();
    }
}

void StartLevel() {
    if (FactoryAccess::Instance != nullptr) {
        FactoryAccess::Instance->InitializeObjects();
    }
    InputManager* input = Engine::Instance->input;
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
