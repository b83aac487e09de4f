#pragma once

#include <algorithm>
#include <cstdint>

#include "script/library/arrays/ArrayRecord.hpp"
#include "script/library/arrays/ArrayTextBound.hpp"
#include "script/library/core/UserData.hpp"
#include "script/types/BoundType.hpp"
#include "support/String.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

// Array texts deeper than this inside one another are written as "[...]".
inline constexpr uint32_t MaxArrayTextDepth = 64;
// How many array texts are being written on this thread, one inside another.
inline thread_local uint32_t ArrayTextDepth = 0;

// The text hook of Array[T]: the elements' texts, as T gives them, between "[" and "]" and
// separated by ", ". An array met again while its own text is being written, because it holds
// itself through its elements, is written as "[...]", and so is an array nested deeper than
// MaxArrayTextDepth inside others, so that neither a cycle nor a long chain of arrays writes
// without end. Under an ArrayTextBound, the elements past it are written as
// "... and <count> more".
template <typename Storage>
Vorn::String ArrayToString(BoundType* arrayType, const void* object) {
    auto& record = *static_cast<ArrayRecordOf<Storage>*>(const_cast<void*>(object));
    if ((record.Activity & ArrayActivity::WritingText) != 0 || ArrayTextDepth == MaxArrayTextDepth)
        return Vorn::String("[...]");
    record.Activity |= ArrayActivity::WritingText;
    ++ArrayTextDepth;
    Type* elementType = ReadUserData<ArrayUserData>(arrayType->ComplexUserData).ElementType;
    Vorn::StringBuilder text;
    text.Append("[", 1);
    ArrayTextBound* bound = ArrayTextBoundInForce;
    for (uint32_t i = 0; i < record.Elements.Size(); ++i) {
        if (i != 0) text.Append(", ", 2);
        if (bound != nullptr && (bound->ElementsLeft == 0 || bound->BytesLeft == 0)) {
            Vorn::String rest = Vorn::String::Format("... and %u more", record.Elements.Size() - i);
            text.Append(rest.Data(), rest.Size());
            break;
        }
        if (bound != nullptr) --bound->ElementsLeft;
        Vorn::String element = elementType->ValueToString(Storage::ValueOf(*record.Elements[i]));
        text.Append(element.Data(), element.Size());
        if (bound != nullptr) bound->BytesLeft -= std::min(bound->BytesLeft, element.Size());
    }
    text.Append("]", 1);
    --ArrayTextDepth;
    record.Activity &= ~ArrayActivity::WritingText;
    return text.ToString();
}

}  // namespace Mivra
