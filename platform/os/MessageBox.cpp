#include "platform/os/MessageBox.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace Platform {
namespace {

constexpr const char* DefaultCaption = "Error";
constexpr const char* HeadlessVideoDriver = "dummy";

MessageBoxSink& InstalledSink() {
    static MessageBoxSink sink;
    return sink;
}

// Before video starts, the driver SDL will use is its video driver hint, which also reads the
// environment; afterwards it is the running one.
bool HasDisplay() {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver == nullptr || std::strcmp(driver, HeadlessVideoDriver) != 0;
}

void WriteToStandardError(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

}  // namespace

int MessageBox(void*, const char* text, const char* caption, uint32_t) {
    const char* shownText = text != nullptr ? text : "";
    const char* shownCaption = caption != nullptr ? caption : DefaultCaption;
    if (const MessageBoxSink& sink = InstalledSink()) {
        sink(shownText, shownCaption);
    } else if (!HasDisplay() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, shownCaption, shownText, nullptr) != 0) {
        WriteToStandardError(shownText, shownCaption);
    }
    return IDOK;
}

void SetMessageBoxSink(MessageBoxSink sink) { InstalledSink() = std::move(sink); }

}  // namespace Platform
