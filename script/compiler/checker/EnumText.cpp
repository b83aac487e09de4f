/*
 * Turns the 32-bit number of a script enum or flags value into text by scanning the type's
 * properties and comparing it with the number kept in their getters.
 */
#include "script/compiler/checker/EnumText.hpp"

#include <cstdint>
#include <cstring>

#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Property.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

int32_t ReadValue(const void* value) {
    int32_t number;
    std::memcpy(&number, value, sizeof(number));
    return number;
}

int32_t ValueOf(const Property& property) {
    return property.Get != nullptr ? static_cast<int32_t>(property.Get->UserData) : 0;
}

}  // namespace

String EnumToString(BoundType* type, const void* value) {
    int32_t number = ReadValue(value);
    // Without the getter test, a property that has none would count as 0 and lend its name to the
    // number 0.
    for (Property* property : type->AllProperties)
        if (property->Get != nullptr && ValueOf(*property) == number) return property->Name;
    return String::Format("%d", number);
}

String FlagsToString(BoundType* type, const void* value) {
    auto bits = static_cast<uint32_t>(ReadValue(value));
    uint32_t remaining = bits;
    Vorn::StringBuilder text;
    bool named = false;
    for (Property* property : type->AllProperties) {
        auto flag = static_cast<uint32_t>(ValueOf(*property));
        // Tests the whole value, not the remaining bits, so overlapping values are all named: with
        // A = 1, B = 2 and C = 3, the number 3 names all three.
        if (flag == 0 || (bits & flag) != flag) continue;
        if (named) text.Append(" | ", 3);
        text.Append(property->Name.Data(), property->Name.Size());
        named = true;
        remaining &= ~flag;
    }
    // Zero ends here too, as "0", since zero-valued names are skipped.
    if (!named) return String::Format("%d", static_cast<int32_t>(bits));
    // With only A = 1 defined, 9 leaves 8 over and gives "A (9)".
    if (remaining != 0) {
        String whole = String::Format(" (%d)", static_cast<int32_t>(bits));
        text.Append(whole.Data(), whole.Size());
    }
    return text.ToString();
}

}  // namespace Mivra
