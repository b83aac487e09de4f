#pragma once

namespace Platform {

// Shows an error box with an OK button on the display and waits until it is answered, or until
// the game is asked to quit (its window closed, SIGTERM or SIGINT), which closes the box and stays
// pending for the game's own loop. No box is shown while a quit is pending. False when no box was
// answered.
bool ShowModalBox(const char* caption, const char* text);

}  // namespace Platform
