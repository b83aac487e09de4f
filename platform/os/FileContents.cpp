/*
 * Reads files into a string under a size limit, one block at a time. A regular file's size is
 * checked up front, and the limit is applied again to each block, because a device has no known
 * size and a file can grow. ReadFileContents leaves the reading to ReadRemaining and drops partial
 * contents on failure.
 */
#include "platform/os/FileContents.hpp"

#include "platform/os/Path.hpp"

#include <sys/stat.h>

namespace Platform {

namespace {

// Whether the open file is a regular file with more than maxSize bytes after the position.
bool KnownLargerThan(std::FILE* file, size_t maxSize) {
    struct stat status {};
    const long position = std::ftell(file);
    // False also covers a size that cannot be told, as for a pipe; the reading loop then enforces
    // the limit.
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || position < 0 || status.st_size < position) {
        return false;
    }
    return static_cast<unsigned long long>(status.st_size - position) > maxSize;
}

}  // namespace

bool ReadFileContents(std::string_view path, std::string& contents, size_t maxSize, bool (*abandon)()) {
    contents.clear();
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // fread stops at an error just as at the end, and ReadRemaining returns true for both, so
    // ferror has to tell them apart before the file is closed.
    const bool complete = ReadRemaining(file, contents, maxSize, abandon) && std::ferror(file) == 0;
    std::fclose(file);
    if (!complete) {
        contents.clear();
    }
    return complete;
}

bool ReadRemaining(std::FILE* file, std::string& contents, size_t maxSize, bool (*abandon)()) {
    contents.clear();
    if (KnownLargerThan(file, maxSize)) {
        return false;
    }
    char buffer[16384];
    size_t sinceCheck = 0;
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        // contents never exceeds maxSize, so the subtraction cannot wrap. With a limit of 20000
        // and 16384 bytes held, a block of 5000 is refused because only 3616 more fit.
        if (read > maxSize - contents.size()) {
            return false;
        }
        contents.append(buffer, read);
        sinceCheck += read;
        // With full blocks this asks after every 64th, as 64 times 16384 is 1048576.
        if (abandon != nullptr && sinceCheck >= AbandonCheckBytes) {
            sinceCheck = 0;
            if (abandon()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace Platform
