/*
 * Sends debug text to one process-wide sink, or to standard error while that sink is empty.
 */
#include "platform/os/DebugOutput.hpp"

#include <cstdio>
#include <utility>

namespace Platform {
namespace {

DebugOutputSink& InstalledSink() {
    // Constructed on first use, so it is ready even for output during static initialisation.
    static DebugOutputSink sink;
    return sink;
}

}  // namespace

void OutputDebugString(const char* text) {
    if (text == nullptr) {
        return;
    }
    if (const DebugOutputSink& sink = InstalledSink()) {
        sink(text);
    } else {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

void SetDebugOutputSink(DebugOutputSink sink) { InstalledSink() = std::move(sink); }

}  // namespace Platform
