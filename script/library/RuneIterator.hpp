#pragma once

#include "script/library/text/StaticEmptyText.hpp"
#include "support/String.hpp"

namespace Mivra {

// The object of the script type RuneIterator: a byte position in a String that can move
// forward and back. A new iterator stands on StaticEmptyText and has ended.
struct RuneIterator {
    // The text walked; the iterator holds one reference to it.
    Vorn::String Source;
    // The current byte.
    const char* Position = StaticEmptyText;
    // Where the iterator counts as ended.
    const char* Limit = StaticEmptyText;
};

}  // namespace Mivra
