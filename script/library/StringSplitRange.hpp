#pragma once

#include "support/String.hpp"

namespace Mivra {

// The object of the script type StringSplitRange: walks the pieces of a text that lie between
// occurrences of a separator. The piece and rest pointers address Source, the separator
// pointers address SeparatorSource; the object holds one reference to each.
struct StringSplitRange {
    Vorn::String Source;
    const char* SeparatorBegin;
    const char* SeparatorEnd;
    // The current piece.
    const char* PieceBegin;
    const char* PieceEnd;
    // The part of the text not yet split.
    const char* RestBegin;
    const char* RestEnd;
    // The text the separator was cut from, kept alive as long as the split walks.
    Vorn::String SeparatorSource;
};

}  // namespace Mivra
