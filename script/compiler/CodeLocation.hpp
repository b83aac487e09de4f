#pragma once

#include <cstdint>

#include "support/String.hpp"

namespace Mivra {

// A stretch of script source: the code entry it lies in, its first and last line and
// character, and the one position that messages point at. Lines and characters count from 1.
class CodeLocation {
public:
    // Every default location shares this one origin String.
    static const Vorn::String& UnknownOrigin();

    CodeLocation();

    // Every field alike: texts by their bytes.
    bool operator==(const CodeLocation& other) const = default;

    // A copy of this location whose start and primary positions are moved to its end: the
    // point where the stretch ends.
    CodeLocation& AtEnd(CodeLocation& result) const;

    // The location as one line of text in style 0, 1 or 2; the empty String for any other style.
    Vorn::String GetFormattedString(int32_t style) const;
    // The location followed by the message, in style 0, 1 or 2; the empty String for any other style.
    Vorn::String GetFormattedStringWithMessage(int32_t style, const Vorn::String& message) const;

    // The whole code text of the code entry.
    Vorn::String Code;
    int32_t StartLine = 1;
    int32_t EndLine = 1;
    int32_t StartCharacter = 1;
    int32_t EndCharacter = 1;
    // The position that messages print.
    int32_t PrimaryLine = 1;
    int32_t PrimaryCharacter = 1;
    // Where the code came from, as a rule its file name.
    Vorn::String Origin;
    // Library and class of a native function in a stack trace.
    Vorn::String LibraryName;
    Vorn::String ClassName;
    // When not empty, the location texts name the function.
    Vorn::String FunctionName;
    // Set for the location of a native function in a stack trace.
    bool IsNative = false;
    // The code entry's user-data word, passed through untouched.
    void* CodeUserData = nullptr;
};

}  // namespace Mivra
