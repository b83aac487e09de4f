/*
 * Writes a source position as message text in one of three layouts and derives the point where a
 * stretch ends. The message form builds on the plain form, so both must accept the same styles;
 * each prints the primary position, not the start.
 */
#include "script/compiler/CodeLocation.hpp"

namespace Mivra {

using Vorn::String;

const String& CodeLocation::UnknownOrigin() {
    // Made on first use, so locations constructed during static initialisation elsewhere can
    // already copy it.
    static const String origin("<Unknown>");
    return origin;
}

CodeLocation::CodeLocation() : Origin(UnknownOrigin()) {}

CodeLocation& CodeLocation::AtEnd(CodeLocation& result) const {
    result = *this;
    // A stretch from 3:5 to 4:9 becomes the single point 4:9; the texts are kept.
    result.StartLine = EndLine;
    result.PrimaryLine = EndLine;
    result.StartCharacter = EndCharacter;
    result.PrimaryCharacter = EndCharacter;
    return result;
}

String CodeLocation::GetFormattedString(int32_t style) const {
    const char* origin = Origin.Data();
    bool inFunction = FunctionName.Size() != 0;
    const char* function = FunctionName.Data();
    switch (style) {
    case 0:
        if (inFunction)
            return String::Format("  In %s at line %d, character %d (within function %s)", origin, PrimaryLine,
                                  PrimaryCharacter, function);
        return String::Format("  In %s at line %d, character %d", origin, PrimaryLine, PrimaryCharacter);
    case 1:
        if (inFunction) return String::Format("  File \"%s\", line %d, in %s", origin, PrimaryLine, function);
        return String::Format("  File \"%s\", line %d", origin, PrimaryLine);
    case 2:
        if (inFunction) return String::Format("  %s(%d) in %s", origin, PrimaryLine, function);
        return String::Format("  %s(%d)", origin, PrimaryLine);
    default:
        return String();
    }
}

String CodeLocation::GetFormattedStringWithMessage(int32_t style, const String& message) const {
    String location = GetFormattedString(style);
    switch (style) {
    case 0:
        return String::Format("%s:\n    %s\n", location.Data(), message.Data());
    case 1:
        return String::Format("%s\n    %s\n", location.Data(), message.Data());
    case 2:
        return String::Format("%s: %s\n", location.Data(), message.Data());
    default:
        return String();
    }
}

}  // namespace Mivra
