#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "script/library/arrays/ArrayCall.hpp"
#include "script/library/arrays/ArrayRecord.hpp"
#include "script/types/DelegateParameter.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

// Sorting an array in place with a script comparer: an iterative quicksort with a median of
// three, which hands ranges of up to InsertionSortLimit elements to an insertion sort. Elements
// only ever change places by swaps of their bytes, so the array holds each of its elements once
// whenever the comparer runs, and reference counts never change.

inline constexpr uint32_t InsertionSortLimit = 32;
// Ranges wait on a fixed stack; the larger part of each partition waits while the smaller one is
// worked on, so fewer than log2(count) ranges are ever pending.
inline constexpr uint32_t PendingRangeCapacity = 40;

// How a comparer's result, at the start of its frame, is read: left goes first when the Boolean
// is true...
struct BooleanAnswer {
    static bool LeftGoesFirst(const unsigned char* result) { return *result != 0; }
};

// ... or when the Integer is negative (0 and positive results alike mean it does not).
struct IntegerAnswer {
    static bool LeftGoesFirst(const unsigned char* result) {
        int32_t answer;
        std::memcpy(&answer, result, sizeof(answer));
        return answer < 0;
    }
};

// The comparison of two elements by a call of the script's delegate, with copies of the two
// elements as its arguments, on the state and with the report of the Sort call. Once the report
// holds an exception no further call is made and every answer is false, so the sort runs to its
// end without script code. A comparer that deletes the array abandons the sort: nothing touches
// the elements after that.
template <typename Storage, typename Answer>
class ArraySortComparer {
public:
    using Element = typename Storage::Element;

    ArraySortComparer(Call& sortCall, ExceptionReport& report, const Handle& array, Element* elements)
        : state(sortCall.GetState()),
          report(report),
          compare(static_cast<const Delegate*>(ArgumentAt(sortCall, 0))),
          array(array),
          elementType(ElementTypeOf<Storage>(sortCall)),
          elements(elements) {}

    // Whether the element at position a goes before the one at position b.
    bool Less(uint32_t a, uint32_t b) {
        if (abandoned || report.HasPendingException()) return false;
        bool goesFirst = false;
        {
            Call call(*compare, state);
            // Both arguments are written here, unchecked; the Boolean or Integer result needs no
            // destruction, and neither do arguments of a plain storage.
            call.GetFrame()->Flags |= ArgumentsWritten | CallFrame::KeepReturn |
                                      (Storage::IsCounted ? 0 : CallFrame::KeepParameters);
            unsigned char* frame = call.GetFrameBase();
            const Vorn::Array<DelegateParameter>& parameters = call.GetFunction()->FunctionType->Parameters;
            Storage::WriteValue(frame + parameters[0]->StackOffset, elements[a], elementType);
            Storage::WriteValue(frame + parameters[1]->StackOffset, elements[b], elementType);
            call.Invoke(report);
            if (!report.HasPendingException()) goesFirst = Answer::LeftGoesFirst(frame);
        }
        abandoned = array.Dereference() == nullptr;
        return goesFirst && !abandoned;
    }

    // SwapElements: exchanges the bytes of the elements at the two positions.
    void Swap(uint32_t a, uint32_t b) {
        if (abandoned || a == b) return;
        unsigned char held[sizeof(Element)];
        std::memcpy(held, &elements[a], sizeof(Element));
        std::memcpy(static_cast<void*>(&elements[a]), &elements[b], sizeof(Element));
        std::memcpy(static_cast<void*>(&elements[b]), held, sizeof(Element));
    }

    bool Abandoned() const { return abandoned; }

private:
    // The written marks of the two parameters, with their type checks off.
    static constexpr uint32_t ArgumentsWritten = CallFrame::ParametersUnchecked | 1u | 2u;

    ExecutableState* state;
    ExceptionReport& report;
    // The argument slot of the Sort call.
    const Delegate* compare;
    // The this handle of the Sort call, through which a deleted array is noticed.
    const Handle& array;
    Type* elementType;
    Element* elements;
    bool abandoned = false;
};

template <typename Storage>
using ArraySortBooleanComparer = ArraySortComparer<Storage, BooleanAnswer>;
template <typename Storage>
using ArraySortIntegerComparer = ArraySortComparer<Storage, IntegerAnswer>;

// Sorts [first, end) by inserting each element after the ones before it that it is not less
// than: equal elements keep their order, and the element being placed is always the left one.
template <typename Comparer>
void ArrayInsertionSort(uint32_t first, uint32_t end, Comparer& comparer) {
    for (uint32_t k = first + 1; k < end; ++k)
        for (uint32_t h = k; h > first && comparer.Less(h, h - 1); --h) comparer.Swap(h, h - 1);
}

struct PartitionResult {
    // Where the pivot ends; the left part is [first, Pivot).
    uint32_t Pivot;
    // The right part is [RightStart, end).
    uint32_t RightStart;
};

// Partitions [first, end) of more than InsertionSortLimit elements around the median of its
// second, middle and last elements, which stays at first while the scans run. Elements equal to
// the pivot stop both scans and are swapped, so runs of equal elements split evenly. The scans
// are bounded by the range, so a comparer that is no consistent ordering only leaves an order
// that is not sorted.
template <typename Comparer>
PartitionResult ArrayPartition(uint32_t first, uint32_t end, Comparer& comparer) {
    comparer.Swap(first, first + (end - first) / 2);
    if (comparer.Less(end - 1, first + 1)) comparer.Swap(end - 1, first + 1);
    if (comparer.Less(first, first + 1)) comparer.Swap(first, first + 1);
    if (comparer.Less(end - 1, first)) comparer.Swap(end - 1, first);
    uint32_t i = first + 1, j = end - 1;
    for (;;) {
        do ++i;
        while (i < end - 1 && comparer.Less(i, first));
        do --j;
        while (j > first && comparer.Less(first, j));
        if (i >= j) break;
        comparer.Swap(i, j);
    }
    comparer.Swap(first, j);
    return {j, i};
}

// Sorts [first, end): partitions while a range is longer than InsertionSortLimit, working on the
// smaller part and leaving the larger one pending, and insertion-sorts the short ranges.
template <typename Comparer>
void ArraySortDriver(uint32_t first, uint32_t end, Comparer& comparer) {
    struct PendingRange {
        uint32_t First;
        uint32_t End;
    };
    PendingRange pending[PendingRangeCapacity] = {};
    uint32_t pendingCount = 0;
    while (!comparer.Abandoned()) {
        if (end - first > InsertionSortLimit) {
            auto [pivot, rightStart] = ArrayPartition(first, end, comparer);
            assert(pendingCount < PendingRangeCapacity);
            if (pivot - first > end - rightStart) {
                pending[pendingCount++] = {first, pivot};
                first = rightStart;
            } else {
                pending[pendingCount++] = {rightStart, end};
                end = pivot;
            }
            continue;
        }
        if (end - first >= 2) ArrayInsertionSort(first, end, comparer);
        if (pendingCount == 0) return;
        --pendingCount;
        first = pending[pendingCount].First;
        end = pending[pendingCount].End;
    }
}

// Sort(compare): the native of both overloads, Answer telling them apart. A null comparer is
// refused once there is something to compare; members that would change the array refuse while
// the sort runs.
template <typename Storage, typename Answer>
void ArraySort(Call& call, ExceptionReport& report) {
    const Handle& self = *call.GetHandlePointer(Call::ThisIndex);
    ArrayRecordOf<Storage>& record = ThisArray<Storage>(call);
    if (RefuseWhileSorting(call, report, record)) return;
    const uint32_t count = record.Elements.Size();
    if (count < 2) return;
    if (static_cast<const Delegate*>(ArgumentAt(call, 0))->CalledFunction == nullptr)
        return Raise(call, report, NullDelegateMessage);
    ArraySortComparer<Storage, Answer> comparer(call, report, self, record.Elements.begin());
    record.Activity |= ArrayActivity::Sorting;
    ArraySortDriver(0, count, comparer);
    if (!comparer.Abandoned()) record.Activity &= ~ArrayActivity::Sorting;
}

}  // namespace Mivra
