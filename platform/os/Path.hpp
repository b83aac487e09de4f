#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace Platform {

// Turns a path written for Windows into one that opens here. Every run of backslashes becomes
// one '/'. When the result does not exist as written, each component that is missing is
// looked up in its folder ignoring ASCII case; from the first component with no match on,
// the rest is kept as written, so a file about to be created keeps its name.
std::string NormalisePath(std::string_view path);

// std::fopen of the normalised path.
std::FILE* OpenFile(std::string_view path, const char* mode);

}  // namespace Platform
