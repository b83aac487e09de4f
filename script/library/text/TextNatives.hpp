#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "script/library/RuneIterator.hpp"
#include "script/library/StringRange.hpp"
#include "script/types/TypeId.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/String.hpp"
#include "support/StringRange.hpp"

namespace Mivra {

// What the natives of String, StringRange, StringSplitRange and RuneIterator share: reading
// text arguments without reading outside their text, the messages they raise, and the objects
// they return.

namespace TextMessages {
inline constexpr char IndexOutOfBounds[] = "String index was out of bounds";
inline constexpr char NegativeLength[] = "A negative substring length is not supported";
inline constexpr char NegativeByteIndex[] = "A negative byte index is not supported";
inline constexpr char ByteIndexTooLarge[] = "Byte index is greater than the size of the range";
inline constexpr char InvalidRange[] = "The range is invalid. Most likely the begin/end iterators were manually moved.";
}  // namespace TextMessages

// Raises the message as a script exception on the call's state.
void RaiseText(Call& call, ExceptionReport& report, const char* message);

// Returns the text made; when none could be made, raises the out-of-memory exception.
void ReturnText(Call& call, ExceptionReport& report, const std::optional<Vorn::String>& text);

// True when the handle in the slot refers to nothing.
inline bool IsNullArgument(Call& call, int32_t index) { return call.GetHandlePointer(index)->IsNull(); }

// The String that the String handle in the slot carries; the empty String for a null handle.
const Vorn::String& StringAt(Call& call, int32_t index);

// The range object that the StringRange handle in the slot refers to; an empty range for a
// null handle.
const StringRange& RangeAt(Call& call, int32_t index);

// Empty wherever it points, or in order inside its Source's text. A range whose begin was moved
// past its end is invalid.
bool IsValidRange(const StringRange& range);
// Raises the invalid-range message unless the range is valid; true when it is.
bool ValidateRange(Call& call, ExceptionReport& report, const StringRange& range);
// The bytes of the StringRange argument (a null handle gives no bytes); false, with the
// invalid-range message raised, when the range is invalid.
bool ReadRangeArgument(Call& call, ExceptionReport& report, int32_t index, Vorn::StringRange& bytes);

// Address comparisons: the pointers of a range may lie in different objects (StaticEmptyText, or
// past its text after MoveNext). True when position lies in [first, last]; true when first lies
// before second.
bool InOrder(const char* first, const char* position, const char* last);
inline bool Before(const char* first, const char* second) {
    return reinterpret_cast<uintptr_t>(first) < reinterpret_cast<uintptr_t>(second);
}

// The text [Data, Data + Size) of a String.
inline Vorn::StringRange TextOf(const Vorn::String& text) { return {text.Data(), text.Data() + text.Size()}; }

// A new object of the type on the call's state, handed to the caller through handle; null, with
// the state's exception raised, when the state's heap has no room for it.
template <typename Object>
Object* NewHeapObject(Call& call, ExceptionReport& report, Handle& handle) {
    handle = call.GetState()->AllocateHeapObject(TypeId<Object>(), report, 0);
    void* memory = handle.Dereference();
    return memory != nullptr ? new (memory) Object() : nullptr;
}

// Returns a new StringRange {bytes, source}.
void ReturnStringRange(Call& call, ExceptionReport& report, const Vorn::String& source, Vorn::StringRange bytes);
// Returns a new RuneIterator {source, position, limit}; a position outside [start of the source
// text, limit] is moved to limit, so the iterator never walks outside its text.
void ReturnRuneIterator(Call& call, ExceptionReport& report, const Vorn::String& source, const char* position,
                        const char* limit);
// The iterator on byte index of [begin, end) with limit end; index must lie before end.
void ReturnIteratorAtByteIndex(Call& call, ExceptionReport& report, const Vorn::String& source,
                               Vorn::StringRange text, int32_t index);

// The text that an instance member of String or StringRange works on: its bytes and the String
// they lie in, which range results refer to.
struct ThisText {
    const Vorn::String* Source;
    Vorn::StringRange Bytes;
};

// Reads this of a String member: the whole String. Never fails.
bool ReadStringThis(Call& call, ExceptionReport& report, ThisText& self);
// Reads this of a StringRange member: the range's bytes, after ValidateRange.
bool ReadRangeThis(Call& call, ExceptionReport& report, ThisText& self);

// The number of StringRange arguments of an operation on a text.
template <typename Operation>
struct RangeArgumentCount;

template <typename R, typename... Ranges>
struct RangeArgumentCount<R (*)(Vorn::StringRange, Ranges...)> {
    static constexpr size_t Value = sizeof...(Ranges);
};

// The native of an instance member that applies Operation to this text (read by ReadThis) and
// to its StringRange arguments, each validated first. A Vorn::StringRange result is returned as
// a new StringRange of this text's String; any other result is stored as it is.
template <auto ReadThis, auto Operation>
void TextMember(Call& call, ExceptionReport& report) {
    constexpr size_t count = RangeArgumentCount<decltype(Operation)>::Value;
    ThisText self;
    if (!ReadThis(call, report, self)) return;
    std::array<Vorn::StringRange, count> arguments;
    for (size_t i = 0; i < arguments.size(); ++i)
        if (!ReadRangeArgument(call, report, static_cast<int32_t>(i), arguments[i])) return;
    auto result = [&]<size_t... I>(std::index_sequence<I...>) {
        return Operation(self.Bytes, arguments[I]...);
    }(std::make_index_sequence<count>{});
    if constexpr (std::is_same_v<decltype(result), Vorn::StringRange>)
        ReturnStringRange(call, report, *self.Source, result);
    else if constexpr (std::is_same_v<decltype(result), std::optional<Vorn::String>>)
        ReturnText(call, report, result);
    else
        call.Set(Call::ReturnIndex, result);
}

}  // namespace Mivra
