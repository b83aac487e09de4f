#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

// Reads the whole file at path (a Windows path is normalised first) into contents, as bytes.
// False, with contents empty, when the file cannot be opened or read, or is larger than
// maxSize bytes.
bool ReadFileContents(std::string_view path, std::string& contents, size_t maxSize);

}  // namespace Platform
