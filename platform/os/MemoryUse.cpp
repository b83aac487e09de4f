#include "platform/os/MemoryUse.hpp"

#include "platform/os/FileContents.hpp"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Platform {

namespace {

// The kibibytes of the status line "<key>:  <number> kB", in bytes; 0 without such a line.
uint64_t StatusBytes(const std::string& status, std::string_view key) {
    for (size_t line = 0; line < status.size();) {
        size_t end = status.find('\n', line);
        if (end == std::string::npos) end = status.size();
        if (std::string_view(status).substr(line, end - line).starts_with(key))
            return std::strtoull(status.c_str() + line + key.size(), nullptr, 10) * 1024;
        line = end + 1;
    }
    return 0;
}

}  // namespace

MemoryUse ReadMemoryUse() {
    std::string status;
    if (!ReadFileContents("/proc/self/status", status, 1 << 16)) return {};
    return {StatusBytes(status, "VmRSS:"), StatusBytes(status, "VmHWM:")};
}

void ReturnFreeMemory() { malloc_trim(0); }

void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
}

bool ResetPeakMemoryUse() {
    // Writing 5 to clear_refs sets the peak back to the resident size.
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (file == nullptr) return false;
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

}  // namespace Platform
