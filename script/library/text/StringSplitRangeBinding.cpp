/*
 * Splits a text lazily: a StringSplitRange holds the current piece, the unread rest and the
 * separator as pointer pairs, and no list of pieces is built. SplitStringRange creates the object
 * and calls AdvanceSplit once, so Current is ready before the first MoveNext. Each later MoveNext
 * cuts one more piece off the front of the rest. For "a,b" the pieces are "a" and "b", after which
 * piece and rest are both empty and IsNotEmpty turns false.
 */
#include "script/library/StringSplitRange.hpp"

#include "script/library/core/Binding.hpp"
#include "script/library/core/MemberTable.hpp"
#include "script/library/core/SharedNatives.hpp"
#include "script/library/text/StringRangeBinding.hpp"
#include "script/library/text/StringSplit.hpp"
#include "script/library/text/TextAlgorithms.hpp"
#include "script/library/text/TextNatives.hpp"

namespace Mivra {

namespace {

using Kind = MemberEntry::Kind;

StringSplitRange& ThisSplit(Call& call) { return *call.Get<StringSplitRange*>(Call::ThisIndex); }

void MoveNext(Call& call, ExceptionReport&) { AdvanceSplit(ThisSplit(call)); }

void Current(Call& call, ExceptionReport& report) {
    const StringSplitRange& split = ThisSplit(call);
    ReturnStringRange(call, report, split.Source, {split.PieceBegin, split.PieceEnd});
}

// False only once both the piece and the rest are empty: an empty piece before more text
// still counts, an empty piece after the last separator does not.
void IsNotEmpty(Call& call, ExceptionReport&) {
    const StringSplitRange& split = ThisSplit(call);
    call.Set(Call::ReturnIndex, split.PieceBegin != split.PieceEnd || split.RestBegin != split.RestEnd);
}

const MemberEntry SplitMembers[] = {
    {"All", RangeAll, Kind::Getter, TypeId<StringSplitRange>},
    {"MoveNext", MoveNext, Kind::Instance, nullptr},
    {"Current", Current, Kind::Getter, TypeId<StringRange>},
    {"IsNotEmpty", IsNotEmpty, Kind::Getter, TypeId<bool>},
};

}  // namespace

void AdvanceSplit(StringSplitRange& split) {
    if (split.RestBegin == split.RestEnd) {
        // Repeated calls past the end come back here and change nothing further.
        split.PieceBegin = split.PieceEnd = StaticEmptyText;
        return;
    }
    Vorn::StringRange rest{split.RestBegin, split.RestEnd};
    Vorn::StringRange match = FirstOccurrenceRange(rest, {split.SeparatorBegin, split.SeparatorEnd});
    split.PieceBegin = split.RestBegin;
    // A real match has at least one byte, so empty can only mean that no separator was found. An
    // empty separator is never found either, which makes the whole text one piece.
    if (match.IsEmpty()) {
        split.PieceEnd = split.RestEnd;
        split.RestBegin = split.RestEnd = StaticEmptyText;
        return;
    }
    split.PieceEnd = match.begin;
    split.RestBegin = match.end;
}

void SplitStringRange(Call& call, ExceptionReport& report) {
    const StringRange& range = *call.Get<StringRange*>(Call::ThisIndex);
    if (!ValidateRange(call, report, range)) return;
    const StringRange& separator = RangeAt(call, 0);
    if (!ValidateRange(call, report, separator)) return;
    Handle handle;
    StringSplitRange* split = NewHeapObject<StringSplitRange>(call, report, handle);
    if (split == nullptr) return;
    // The split takes its own pointers together with the Strings they point into, so a later
    // MoveNext on the original range or separator does not disturb it.
    split->Source = range.Source;
    split->SeparatorBegin = separator.RangeBegin;
    split->SeparatorEnd = separator.RangeEnd;
    split->SeparatorSource = separator.Source;
    split->PieceBegin = split->PieceEnd = StaticEmptyText;
    split->RestBegin = range.RangeBegin;
    split->RestEnd = range.RangeEnd;
    // Needs the separator and rest set above, as it reads both to cut the first piece.
    AdvanceSplit(*split);
    call.SetHandle(Call::ReturnIndex, handle);
}

void BindStringSplitRange(LibraryBuilder& builder, BoundType* type) {
    BindDestructor<StringSplitRange>(builder, type);
    BindMembers(builder, type, SplitMembers);
}

}  // namespace Mivra
