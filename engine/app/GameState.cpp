#include "engine/app/GameState.hpp"

int32_t GameState = MenuState;
bool Paused = false;
