#pragma once

// Builds a gameplay level's pause menu: a hidden controller object and seven buttons, which
// read from the top Resume, Restart, Credits, How to play, Main menu, Options and Quit. The
// menu starts closed; pausing moves it to the camera and opens it.
void BuildPauseMenu();
