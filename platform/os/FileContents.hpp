#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace Platform {

// Reads the whole file at path (a Windows path is normalised first) into contents, as bytes.
// False, with contents empty, when the file cannot be opened or read, or is larger than
// maxSize bytes.
bool ReadFileContents(std::string_view path, std::string& contents, size_t maxSize);

// Reads what is left of the open file into contents, as bytes, up to its end or a read error.
// False, with contents holding at most maxSize of them, when more than maxSize bytes are left;
// a regular file that large is refused before anything is read, an endless device once
// maxSize bytes are read.
bool ReadRemaining(std::FILE* file, std::string& contents, size_t maxSize);

}  // namespace Platform
