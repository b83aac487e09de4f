#pragma once

#include <string>

// The name of the level that LoadNextLevel loads next.
extern std::string NextLevelName;

// Requests a level: GameState := state, Paused := false, NextLevelName := name.
void SetNextLevel(int state, const std::string& name);
// Ends the level after this frame and loads the next level, whose name is stored; Paused stays
// as it is. Nothing once the game quits: a quit, once asked, stands, and the game ends after the
// frame.
void RequestLevelChange();
// Stores the name of the next level, then RequestLevelChange; false, with nothing changed, once
// the game quits.
bool RequestLevel(const std::string& name);

// The game state a level runs in: the menu state for the splash, menu, credits and player-select
// levels (names compared exactly), the gameplay state for any other name.
int StateOfLevel(const std::string& name);

// Sets GameState from the next level's name and loads that level; a gameplay level gets its
// pause menu.
void LoadNextLevel();
// Initialises the loaded level's objects, starts the pads' playback or recording for it and
// brings the wall's image to the front of the overlays.
void StartLevel();
// Stops playback and recording, unloads the level, empties the physics lists, frees every
// registered listener and drops the level's camera and particle emitters from the graphics.
void EndLevel();
