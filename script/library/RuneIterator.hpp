#pragma once

#include "support/String.hpp"

namespace Mivra {

// The object of the script type RuneIterator: a byte position in a String that can move
// forward and back.
struct RuneIterator {
    // The text walked; the iterator holds one reference to it.
    Vorn::String Source;
    // The current byte.
    const char* Position;
    // Where the iterator counts as ended.
    const char* Limit;
};

}  // namespace Mivra
