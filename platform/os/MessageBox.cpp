#include "platform/os/MessageBox.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/os/ModalBox.hpp"
#include "platform/os/Path.hpp"

namespace Platform {
namespace {

constexpr const char* DefaultCaption = "Error";
constexpr const char* HeadlessVideoDriver = "dummy";

MessageBoxSink& InstalledSink() {
    static MessageBoxSink sink;
    return sink;
}

// The files of the open MessageBoxFile scopes of this thread, innermost last.
std::vector<std::string>& FilesWorkedOn() {
    thread_local std::vector<std::string> files;
    return files;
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
    std::string shownText = text != nullptr ? text : "";
    if (!FilesWorkedOn().empty()) {
        shownText = FilesWorkedOn().back() + ": " + shownText;
    }
    const char* shownCaption = caption != nullptr ? caption : DefaultCaption;
    if (const MessageBoxSink& sink = InstalledSink()) {
        sink(shownText.c_str(), shownCaption);
        return IDOK;
    }
    WriteToStandardError(shownText.c_str(), shownCaption);
    if (HasDisplay()) {
        ShowModalBox(shownCaption, shownText.c_str());
    }
    return IDOK;
}

void SetMessageBoxSink(MessageBoxSink sink) { InstalledSink() = std::move(sink); }

MessageBoxFile::MessageBoxFile(const std::string& path) { FilesWorkedOn().push_back(NormalisePath(path)); }

MessageBoxFile::~MessageBoxFile() { FilesWorkedOn().pop_back(); }

}  // namespace Platform
