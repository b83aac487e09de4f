#pragma once

namespace Mivra {

// Raised where a script would make a String longer than the longest text (Vorn::String::MaxSize)
// or one whose memory cannot be had.
inline constexpr char StringOutOfMemoryMessage[] = "Not enough memory for the string";

}  // namespace Mivra
