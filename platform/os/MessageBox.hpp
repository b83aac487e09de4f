#pragma once

#include <cstdint>
#include <functional>

namespace Platform {

// The one button style the game uses, and the answer it gives.
constexpr uint32_t MB_OK = 0;
constexpr int IDOK = 1;

// Receives every message box instead of the screen: the text and the caption as shown.
using MessageBoxSink = std::function<void(const char* text, const char* caption)>;

// Shows a modal error box with an OK button and returns IDOK once it is closed. The owner is
// ignored, a null caption shows as "Error" and a null text as an empty one. With no display
// (SDL's "dummy" video driver), or when the box cannot be opened, the message goes to standard
// error instead and nothing waits.
int MessageBox(void* owner, const char* text, const char* caption, uint32_t flags);

// Sends later message boxes to sink; an empty sink restores the screen.
void SetMessageBoxSink(MessageBoxSink sink);

}  // namespace Platform
