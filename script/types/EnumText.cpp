/*
 * Turns the 32-bit value of an enum or flags type into text by walking the type's properties. Each
 * getter's UserData is compared with the value, whole for an enum and bit by bit for flags.
 * Without a match, both give signed decimal text.
 */
#include "script/types/EnumText.hpp"

#include <cstdint>
#include <cstring>

#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Property.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

namespace {

int32_t ValueAt(const void* value) {
    int32_t integer;
    // Copied as bytes, so the value's address needs no int32_t alignment.
    std::memcpy(&integer, value, sizeof(integer));
    return integer;
}

// The member value that the property's getter returns; false for a property without getter.
bool MemberValue(const Property* property, int32_t& memberValue) {
    if (property->Get == nullptr) return false;
    memberValue = static_cast<int32_t>(property->Get->UserData);
    return true;
}

void Append(Vorn::StringBuilder& builder, const Vorn::String& text) { builder.Append(text.Data(), text.Size()); }

}  // namespace

Vorn::String EnumToString(BoundType* type, const void* value) {
    int32_t integer = ValueAt(value);
    for (const Property* property : type->AllProperties) {
        int32_t memberValue = 0;
        // When members share a value, the first in property order gives the name.
        if (MemberValue(property, memberValue) && memberValue == integer) return property->Name;
    }
    return Vorn::String::Format("%d", integer);
}

Vorn::String FlagsToString(BoundType* type, const void* value) {
    int32_t integer = ValueAt(value);
    auto bits = static_cast<uint32_t>(integer);
    uint32_t remaining = bits;
    Vorn::StringBuilder builder;
    bool named = false;
    for (const Property* property : type->AllProperties) {
        int32_t memberValue = 0;
        // A zero member would pass the mask test below for every value.
        if (!MemberValue(property, memberValue) || memberValue == 0) continue;
        auto memberBits = static_cast<uint32_t>(memberValue);
        // Tested against bits, not remaining, so overlapping members are all named: with A = 1, B
        // = 2 and AB = 3 in that order, 3 gives "A | B | AB", and 9 gives "A (9)".
        if ((bits & memberBits) != memberBits) continue;
        if (named) builder.Append(" | ", 3);
        Append(builder, property->Name);
        named = true;
        remaining &= ~memberBits;
    }
    if (!named) return Vorn::String::Format("%d", integer);
    if (remaining != 0) Append(builder, Vorn::String::Format(" (%d)", integer));
    return builder.ToString();
}

}  // namespace Mivra
