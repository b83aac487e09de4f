#pragma once

#include <string>

// The name of the level that LoadNextLevel loads next.
extern std::string NextLevelName;
// Who asked for the next level, named when the master list lacks it: the game's start, or a
// script's file and line. Empty when the level that runs asked (its triggers, buttons and
// restarts): the message then names that level's file.
extern std::string NextLevelAskedBy;

// Requests a level: GameState := state, Paused := false, NextLevelName := name,
// NextLevelAskedBy := askedBy.
void SetNextLevel(int state, const std::string& name, const std::string& askedBy = "");
// Ends the level after this frame and loads the next level, whose name is stored; Paused stays
// as it is. Nothing once the game quits: a quit, once asked, stands, and the game ends after the
// frame.
void RequestLevelChange();
// Stores the name of the next level, as the level that runs asks for it, then
// RequestLevelChange; false, with nothing changed, once the game quits.
bool RequestLevel(const std::string& name);

// The game state a level runs in: the menu state for the splash, menu, credits and player-select
// levels (names compared exactly), the gameplay state for any other name.
int StateOfLevel(const std::string& name);

// Sets GameState from the next level's name and loads that level; a gameplay level gets its
// pause menu. False, after a message, when a level of the menu state (a menu or splash level)
// could not be loaded: nothing would lead the player out of it, and the game cannot go on;
// unless a quit is pending, which ends the game as an ordinary quit.
bool LoadNextLevel();
// Initialises the loaded level's objects, starts the pads' playback or recording for it and
// brings the wall's image to the front of the overlays.
void StartLevel();
// Stops playback and recording, unloads the level, empties the physics lists, frees every
// registered listener and drops the level's camera and particle emitters from the graphics.
void EndLevel();
