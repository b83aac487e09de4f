#pragma once

#include <cstdint>

namespace Mivra {

class LibraryBuilder;

// The most values that one FormatC call formats.
inline constexpr uint32_t MaxFormatArguments = 10;

// Binds the static String.FormatC(format, value1 ... valueK) for K of 1 to MaxFormatArguments:
// printf-style formatting whose specifiers are checked against the arguments' types, each
// misuse raised as a script exception.
void BindFormatC(LibraryBuilder& builder);

}  // namespace Mivra
