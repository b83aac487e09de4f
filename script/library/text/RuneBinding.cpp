#include "script/library/core/Binding.hpp"
#include "script/library/core/MemberTable.hpp"
#include "script/library/core/SharedNatives.hpp"
#include "script/library/text/Rune.hpp"
#include "script/library/text/TextNatives.hpp"

namespace Mivra {

using Vorn::String;

namespace {

using Kind = MemberEntry::Kind;

constexpr char PastTheEnd[] = "Cannot increment an iterator past the end of the original string";
constexpr char ReadAtTheEnd[] = "The iterator reached the end and an attempt was made to get the current value";
constexpr char BeforeTheBegin[] = "Cannot decrement an iterator before the begin of the original string";

String OneByteText(char byte) { return String(&byte, 1); }

String RuneText(BoundType*, const void* value) { return OneByteText(static_cast<char>(static_cast<const Rune*>(value)->Value)); }

RuneIterator& ThisIterator(Call& call) { return *call.Get<RuneIterator*>(Call::ThisIndex); }

const char* SourceStart(const RuneIterator& iterator) { return iterator.Source.Data(); }
const char* SourceEnd(const RuneIterator& iterator) { return iterator.Source.Data() + iterator.Source.Size(); }

// True while the position stands on a byte the iterator may read: inside its text, before its limit.
bool OnReadableByte(const RuneIterator& iterator) {
    return iterator.Position != iterator.Limit && InOrder(SourceStart(iterator), iterator.Position, iterator.Limit);
}

// MoveNext and Increment.
void MoveNext(Call& call, ExceptionReport& report) {
    RuneIterator& iterator = ThisIterator(call);
    if (iterator.Position == iterator.Limit) return RaiseText(call, report, PastTheEnd);
    ++iterator.Position;
}

// Moves one byte back. From the first byte the iterator steps before its text and raises; it
// never moves further out than that.
void Decrement(Call& call, ExceptionReport& report) {
    RuneIterator& iterator = ThisIterator(call);
    const char* start = SourceStart(iterator);
    if (iterator.Position != start && InOrder(start, iterator.Position, SourceEnd(iterator))) {
        --iterator.Position;
        return;
    }
    if (iterator.Position == start) --iterator.Position;
    RaiseText(call, report, BeforeTheBegin);
}

void Current(Call& call, ExceptionReport& report) {
    const RuneIterator& iterator = ThisIterator(call);
    if (!OnReadableByte(iterator)) return RaiseText(call, report, ReadAtTheEnd);
    call.Set(Call::ReturnIndex, Rune(static_cast<int8_t>(*iterator.Position)));
}

void IsNotEmpty(Call& call, ExceptionReport&) {
    const RuneIterator& iterator = ThisIterator(call);
    call.Set(Call::ReturnIndex, iterator.Position != iterator.Limit);
}

// Equal positions, whatever Strings the two iterators walk.
void Equals(Call& call, ExceptionReport& report) {
    if (IsNullArgument(call, 0)) return call.GetState()->ThrowNullReferenceException(report);
    call.Set(Call::ReturnIndex, ThisIterator(call).Position == call.Get<RuneIterator*>(0)->Position);
}

// The offset in the Source text; -1 for a position outside it (before the text after a failed
// Decrement, or on StaticEmptyText).
void ByteIndex(Call& call, ExceptionReport&) {
    const RuneIterator& iterator = ThisIterator(call);
    bool inText = InOrder(SourceStart(iterator), iterator.Position, SourceEnd(iterator));
    call.Set(Call::ReturnIndex, inText ? static_cast<int32_t>(iterator.Position - SourceStart(iterator)) : -1);
}

void OriginalString(Call& call, ExceptionReport&) { call.Set(Call::ReturnIndex, ThisIterator(call).Source); }

// The one-byte text of the byte at the position: the String's terminating zero at its end, and
// a zero byte for a position outside the text.
String IteratorText(BoundType*, const void* object) {
    const auto& iterator = *static_cast<const RuneIterator*>(object);
    bool inText = InOrder(SourceStart(iterator), iterator.Position, SourceEnd(iterator));
    return OneByteText(inText ? *iterator.Position : '\0');
}

const MemberEntry IteratorMembers[] = {
    {"All", RangeAll, Kind::Getter, TypeId<RuneIterator>},
    {"MoveNext", MoveNext, Kind::Instance, nullptr},
    {"Current", Current, Kind::Getter, TypeId<Rune>},
    {"IsNotEmpty", IsNotEmpty, Kind::Getter, TypeId<bool>},
    {"Increment", MoveNext, Kind::Instance, nullptr},
    {"Decrement", Decrement, Kind::Instance, nullptr},
    {"Equals", Equals, Kind::Instance, TypeId<bool>, {TypeId<RuneIterator>}},
    {"ByteIndex", ByteIndex, Kind::Getter, TypeId<int32_t>},
    {"OriginalString", OriginalString, Kind::Getter, TypeId<String>},
};

}  // namespace

void BindRune(LibraryBuilder& builder, BoundType* type) {
    type->ToStringHook = RuneText;
    BindConstructor<Rune>(builder, type);
    BindConstructor<Rune, int32_t>(builder, type, "value");
    BindGetterSetter<&Rune::GetValue, &Rune::SetValue>(builder, type, "Value");
}

void BindRuneIterator(LibraryBuilder& builder, BoundType* type) {
    BindConstructor<RuneIterator>(builder, type);
    BindDestructor<RuneIterator>(builder, type);
    type->ToStringHook = IteratorText;
    BindMembers(builder, type, IteratorMembers);
}

}  // namespace Mivra
