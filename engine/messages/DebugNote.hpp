#pragma once

#include <string>

// Writes text to the debug output at once, framed as debug-text messages are: for notes that
// must reach their reader in every level and while paused, when no debug-text listener may be
// registered, such as the mistakes found in the game's files.
void WriteDebugNote(const std::string& text);
