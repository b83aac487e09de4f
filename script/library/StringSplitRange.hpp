#pragma once

#include "support/String.hpp"

namespace Mivra {

// The object of the script type StringSplitRange: walks the pieces of a text that lie between
// occurrences of a separator. Every pointer addresses Source, of which it holds one reference.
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
};

}  // namespace Mivra
