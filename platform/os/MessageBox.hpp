#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

// The one button style the game uses, and the answer it gives.
constexpr uint32_t MB_OK = 0;
constexpr int IDOK = 1;

// Receives every message box instead of the screen and standard error: the text and the caption
// as shown.
using MessageBoxSink = std::function<void(const char* text, const char* caption)>;

// Writes "caption: text" on standard error, then shows a modal error box with an OK button on the
// display and returns IDOK once it is closed. While a box is up, a quit (the game window closed,
// SIGTERM or SIGINT) closes it, and the quit stays pending for the game's own loop; while a quit
// is pending no box is shown. The owner is ignored, a null caption shows as "Error" and a null text
// as an empty one. With no display (SDL's "dummy" video driver) nothing is shown and nothing waits.
int MessageBox(void* owner, const char* text, const char* caption, uint32_t flags);

// Sends later message boxes to sink; an empty sink restores the screen and standard error.
void SetMessageBoxSink(MessageBoxSink sink);

// While it exists, the game works on the file at path: the text of every message box on this
// thread begins with the path (as it opens here) and ": ". Scopes nest, and the innermost names
// the file.
class MessageBoxFile {
public:
    explicit MessageBoxFile(const std::string& path);
    MessageBoxFile(const MessageBoxFile&) = delete;
    MessageBoxFile& operator=(const MessageBoxFile&) = delete;
    ~MessageBoxFile();
};

}  // namespace Platform
