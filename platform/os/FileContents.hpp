#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace Platform {

// Reads the whole file at path (a Windows path is normalised first) into contents, as bytes.
// False, with contents empty, when the file cannot be opened or read, or is larger than
// maxSize bytes, or when abandon, asked after every AbandonCheckBytes read when given, says to
// give the reading up.
inline constexpr size_t AbandonCheckBytes = size_t{1} << 20;
bool ReadFileContents(std::string_view path, std::string& contents, size_t maxSize, bool (*abandon)() = nullptr);

// Reads what is left of the open file into contents, as bytes, up to its end or a read error.
// False, with contents holding at most maxSize of them, when more than maxSize bytes are left;
// a regular file that large is refused before anything is read, an endless device once
// maxSize bytes are read. False too when abandon, as for ReadFileContents, gives the reading up.
bool ReadRemaining(std::FILE* file, std::string& contents, size_t maxSize, bool (*abandon)() = nullptr);

}  // namespace Platform
