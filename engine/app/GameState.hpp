#pragma once

#include <cstdint>

// What the game is doing; the frame loop runs levels until it is QuitState.
extern int32_t GameState;

// The values of GameState.
inline constexpr int32_t MenuState = 0;         // a menu or splash level is running
inline constexpr int32_t GameplayState = 1;     // a gameplay level is running
inline constexpr int32_t LevelChangeState = 2;  // the level ends; the next level name is stored
inline constexpr int32_t QuitState = 3;

// Whether the game is to end: it quits, or a quit (the window's close, SIGTERM or SIGINT) waits
// on the event queue for the frame loop's pump. For work that holds the game between the pumps,
// such as a level's loading or a debugger's pause; the quit stays on the queue for the pump.
bool GameQuits();

// The game is paused: only input, sound and graphics update, and the dispatcher lets only
// gamepad, keyboard and menu messages through.
extern bool Paused;
