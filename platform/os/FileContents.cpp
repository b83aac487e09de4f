#include "platform/os/FileContents.hpp"

#include "platform/os/Path.hpp"

#include <cstdio>

namespace Platform {

bool ReadFileContents(std::string_view path, std::string& contents, size_t maxSize) {
    contents.clear();
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[16384];
    bool complete = true;
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        if (contents.size() + read > maxSize) {
            complete = false;
            break;
        }
        contents.append(buffer, read);
    }
    complete = complete && std::ferror(file) == 0;
    std::fclose(file);
    if (!complete) {
        contents.clear();
    }
    return complete;
}

}  // namespace Platform
