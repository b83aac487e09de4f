/*
 * Holds the shared game state and detects a waiting quit.
 */
#include "engine/app/GameState.hpp"

#include "platform/window/WindowEvent.hpp"

int32_t GameState = MenuState;
bool Paused = false;

bool GameQuits() { return GameState == QuitState || Platform::IsQuitPending(); }
