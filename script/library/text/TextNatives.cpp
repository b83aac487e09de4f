/*
 * Carries script text between call slots and native byte ranges. Arguments are read by reference
 * from the objects their handles refer to, and a range is checked against its own Source before
 * its bytes are used. A failed check raises the script exception and gives false, so the caller
 * must return without setting a result. Range and iterator results are heap objects that hold the
 * source String beside raw pointers into its text.
 */
#include "script/library/text/TextNatives.hpp"

#include <cstdint>

#include "script/vm/OutOfMemory.hpp"

namespace Mivra {

using Vorn::String;

// Compares integers because ordering pointers into different objects has no specified result in
// C++.
bool InOrder(const char* first, const char* position, const char* last) {
    auto a = reinterpret_cast<uintptr_t>(first);
    auto b = reinterpret_cast<uintptr_t>(position);
    auto c = reinterpret_cast<uintptr_t>(last);
    return a <= b && b <= c;
}

void RaiseText(Call& call, ExceptionReport& report, const char* message) {
    call.GetState()->ThrowException(report, String(message));
}

void ReturnText(Call& call, ExceptionReport& report, const std::optional<String>& text) {
    if (text.has_value())
        call.Set(Call::ReturnIndex, *text);
    else
        RaiseText(call, report, StringOutOfMemoryMessage);
}

const String& StringAt(Call& call, int32_t index) {
    // Static, so the reference returned for a null handle outlives the call.
    static const String empty;
    const auto* text = static_cast<const String*>(call.GetHandlePointer(index)->Dereference());
    return text != nullptr ? *text : empty;
}

const StringRange& RangeAt(Call& call, int32_t index) {
    static const StringRange empty;
    const auto* range = static_cast<const StringRange*>(call.GetHandlePointer(index)->Dereference());
    return range != nullptr ? *range : empty;
}

bool IsValidRange(const StringRange& range) {
    // Equal pointers pass before Source is looked at, so an empty range may point outside its
    // text.
    if (range.RangeBegin == range.RangeEnd) return true;
    const char* start = range.Source.Data();
    // Together the two tests require start <= begin <= end <= start + size. With a 5-byte text,
    // offsets 2 and 6 pass the first and fail the second.
    return InOrder(start, range.RangeBegin, range.RangeEnd) &&
           InOrder(range.RangeBegin, range.RangeEnd, start + range.Source.Size());
}

bool ValidateRange(Call& call, ExceptionReport& report, const StringRange& range) {
    if (IsValidRange(range)) return true;
    RaiseText(call, report, TextMessages::InvalidRange);
    return false;
}

bool ReadRangeArgument(Call& call, ExceptionReport& report, int32_t index, Vorn::StringRange& bytes) {
    const StringRange& range = RangeAt(call, index);
    if (!ValidateRange(call, report, range)) return false;
    // Written only on success; after a failure the caller's bytes are unchanged.
    bytes = range.Bytes();
    return true;
}

void ReturnStringRange(Call& call, ExceptionReport& report, const String& source, Vorn::StringRange bytes) {
    Handle handle;
    StringRange* range = NewHeapObject<StringRange>(call, report, handle);
    // The failed allocation has already raised its exception, so no result is set.
    if (range == nullptr) return;
    range->RangeBegin = bytes.begin;
    range->RangeEnd = bytes.end;
    range->Source = source;
    call.SetHandle(Call::ReturnIndex, handle);
}

void ReturnRuneIterator(Call& call, ExceptionReport& report, const String& source, const char* position,
                        const char* limit) {
    Handle handle;
    RuneIterator* iterator = NewHeapObject<RuneIterator>(call, report, handle);
    if (iterator == nullptr) return;
    iterator->Source = source;
    // Only position is corrected; limit is stored as given, so the caller must pass one inside the
    // source text. With limit at offset 3, a position at offset 4 becomes 3.
    iterator->Position = InOrder(source.Data(), position, limit) ? position : limit;
    iterator->Limit = limit;
    call.SetHandle(Call::ReturnIndex, handle);
}

void ReturnIteratorAtByteIndex(Call& call, ExceptionReport& report, const String& source, Vorn::StringRange text,
                               int32_t index) {
    if (index < 0) return RaiseText(call, report, TextMessages::NegativeByteIndex);
    // Signed, so that a range whose begin passed its end refuses every index.
    if (index >= text.end - text.begin) return RaiseText(call, report, TextMessages::ByteIndexTooLarge);
    // The index is now within the text: 0 to 3 for 4 bytes, and none for an empty text. It counts
    // bytes, so it may land inside a multi-byte character.
    ReturnRuneIterator(call, report, source, text.begin + index, text.end);
}

// Keeps the unused report so that its signature matches ReadRangeThis and either can serve as
// ReadThis in TextMember.
bool ReadStringThis(Call& call, ExceptionReport&, ThisText& self) {
    self.Source = &StringAt(call, Call::ThisIndex);
    self.Bytes = TextOf(*self.Source);
    return true;
}

bool ReadRangeThis(Call& call, ExceptionReport& report, ThisText& self) {
    const StringRange& range = RangeAt(call, Call::ThisIndex);
    if (!ValidateRange(call, report, range)) return false;
    // Points into the range object, so self must not outlive it. Source is the whole String even
    // when Bytes covers only part of it.
    self.Source = &range.Source;
    self.Bytes = range.Bytes();
    return true;
}

}  // namespace Mivra
