#pragma once

#include <cstdint>

namespace Mivra {

class BoundType;
class LibraryBuilder;

// The value of the script type Rune, which text iteration produces: one 32-bit value. Runes
// that the library makes hold one byte of text as a signed 8-bit number.
struct Rune {
    int32_t Value = 0;

    Rune() = default;
    explicit Rune(int32_t value) : Value(value) {}

    int32_t GetValue() const { return Value; }
    void SetValue(int32_t value) { Value = value; }
};

// Adds the constructors, the Value property and the text of Rune.
void BindRune(LibraryBuilder& builder, BoundType* type);
// Adds the members of RuneIterator.
void BindRuneIterator(LibraryBuilder& builder, BoundType* type);

}  // namespace Mivra
