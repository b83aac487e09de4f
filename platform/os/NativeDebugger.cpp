#include "platform/os/NativeDebugger.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {
namespace {

// The process id of the tracer that "/proc/self/status" names; 0 when nothing traces us.
long TracerProcessId() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    long tracer = 0;
    char line[256];
    constexpr char key[] = "TracerPid:";
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::strncmp(line, key, sizeof(key) - 1) == 0) {
            tracer = std::strtol(line + sizeof(key) - 1, nullptr, 10);
            break;
        }
    std::fclose(status);
    return tracer;
}

}  // namespace

void BreakIntoNativeDebugger() {
    if (TracerProcessId() != 0) std::raise(SIGTRAP);
}

}  // namespace Platform
