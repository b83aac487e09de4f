#pragma once

#include <cstdint>

namespace Mivra {

// A bound on the array texts written on this thread, for a text that is shown to a person rather
// than used: how many elements all the arrays may still list together, and how many bytes of
// element text they may still write. Once either is spent, an array writes, in place of the
// elements it has left, how many they are. The language's own texts are written with no bound.
struct ArrayTextBound {
    uint32_t ElementsLeft = 0;
    uint32_t BytesLeft = 0;
};

// The bound in force on this thread; null while there is none.
inline thread_local ArrayTextBound* ArrayTextBoundInForce = nullptr;

// Puts a bound in force for its lifetime.
class BoundedArrayTexts {
public:
    BoundedArrayTexts(uint32_t elements, uint32_t bytes) : bound{elements, bytes}, outer(ArrayTextBoundInForce) {
        ArrayTextBoundInForce = &bound;
    }
    BoundedArrayTexts(const BoundedArrayTexts&) = delete;
    BoundedArrayTexts& operator=(const BoundedArrayTexts&) = delete;
    ~BoundedArrayTexts() { ArrayTextBoundInForce = outer; }

private:
    ArrayTextBound bound;
    ArrayTextBound* outer;
};

}  // namespace Mivra
