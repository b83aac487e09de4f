#pragma once

// Lets the player leave a splash or credits screen: Escape, Space, Enter or a mouse button
// triggered this frame, or Start or A on any pad, requests the main menu. True when a key did
// it: the screen's update stops there, while after a pad button the rest of the frame's update
// still runs. Nothing happens while there is no input system.
bool SkipToMainMenu();
