#include "support/StringFile.hpp"

#include <cstdio>
#include <string_view>

#include "platform/os/Path.hpp"
#include "support/StringBuilder.hpp"

namespace Vorn {

namespace {

constexpr uint32_t ReadBlockSize = 1024;

// Appends a block with every CR that is followed by an LF left out. A CR that ends the block
// waits in pendingCr for the first byte of the next one.
void AppendWithoutCrBeforeLf(StringBuilder& builder, const char* block, const char* end, bool& pendingCr) {
    if (block == end) return;
    if (pendingCr && *block != '\n') builder.Append("\r", 1u);
    pendingCr = false;

    const char* run = block;
    for (const char* byte = block; byte != end; ++byte) {
        if (*byte != '\r') continue;
        builder.Append(run, byte);
        run = byte + 1;
        if (run == end)
            pendingCr = true;
        else if (*run != '\n')
            builder.Append(byte, run);
    }
    builder.Append(run, end);
}

}  // namespace

bool ReadFileIntoString(const String& path, String& out) {
    // Opened in binary mode: CR LF is handled here, the same on every platform.
    std::FILE* file = Platform::OpenFile(std::string_view(path.Data(), path.Size()), "rb");
    if (file == nullptr) return false;

    StringBuilder builder(Memory::GetGlobalHeap(), StringBuilder::DefaultPageSize);
    char block[ReadBlockSize];
    bool pendingCr = false;
    size_t read;
    while ((read = std::fread(block, 1, sizeof block, file)) != 0)
        AppendWithoutCrBeforeLf(builder, block, block + read, pendingCr);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return false;

    if (pendingCr) builder.Append("\r", 1u);
    out = builder.ToString();
    return true;
}

}  // namespace Vorn
