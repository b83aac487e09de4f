#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// The file of the face that stands for faceName (compared ignoring case): Liberation Sans for
// "Arial" and for names it does not know, Liberation Serif for "Times New Roman"; bold from
// weight 600, italic when asked. Empty when that file is missing.
std::string FindFontFile(const std::string& faceName, uint32_t weight, bool italic);

// Looks for font files in folder instead of the system's fonts-liberation2 folder; an empty
// folder restores that.
void SetFontFolder(const std::string& folder);

}  // namespace Platform
