#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "script/library/arrays/ArrayCall.hpp"
#include "script/library/arrays/ArrayCapacity.hpp"
#include "script/library/arrays/ArrayRange.hpp"
#include "script/library/arrays/ArrayRecord.hpp"
#include "script/library/arrays/DetachedElements.hpp"
#include "script/types/NativeFrame.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

// The members of Array[T] for one element storage, except the sort. Each finds its array through
// the call's this, reads its arguments from the frame and writes its result into the return
// slot. A failing member raises its fixed text and returns with the array unchanged. Elements
// that a member ends are taken out of the array first and destroyed last (DetachedElements), so
// nothing touches the array once script code may run.
template <typename Storage>
struct ArrayNatives {
    using Element = typename Storage::Element;
    using Record = ArrayRecord<Element>;
    using Elements = Vorn::Array<Element>;

    // The default constructor: an empty array without a buffer.
    static void ConstructEmpty(Call& call, ExceptionReport&) {
        if (void* object = Object(call)) new (object) Record();
    }

    // (size): size new elements. A negative size raises and leaves an empty array.
    static void ConstructSized(Call& call, ExceptionReport& report) {
        ResizeStep(call, report, *new (Object(call)) Record(), nullptr);
    }

    // (size, defaultValue): size copies of the value.
    static void ConstructFilled(Call& call, ExceptionReport& report) {
        ResizeStep(call, report, *new (Object(call)) Record(), ArgumentAt(call, 1));
    }

    // Ends every element in index order and frees the buffer; then, round by round, the elements
    // and buffers that destructors add meanwhile.
    static void Destruct(Call& call, ExceptionReport&) {
        void* object = Object(call);
        if (object == nullptr) return;
        Elements& elements = static_cast<Record*>(object)->Elements;
        while (elements.Capacity() != 0) {
            DetachedElements<Storage> doomed;
            doomed.TakeAll(elements);
        }
    }

    static void Get(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        int32_t index = call.Get<int32_t>(0);
        if (!IsElementIndex(index, record.Elements.Size())) return Raise(call, report, ArrayMessages::IndexOutOfBounds);
        Storage::WriteValue(ReturnSlot(call), *record.Elements[static_cast<uint32_t>(index)], ElementTypeOf<Storage>(call));
    }

    static void Set(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        int32_t index = call.Get<int32_t>(0);
        if (!IsElementIndex(index, record.Elements.Size())) return Raise(call, report, ArrayMessages::IndexOutOfBounds);
        Element* slot = record.Elements[static_cast<uint32_t>(index)];
        DetachedElements<Storage> replaced;
        replaced.Append(*slot);
        Storage::MakeFrom(slot, ArgumentAt(call, 1), ElementTypeOf<Storage>(call));
        ++record.ModificationCount;
    }

    // Get, Set and Add as plain thunks, for the storages whose elements are plain values or
    // counted handles and delegates: copying such an element runs no script code, and neither
    // does releasing one whose object has other references (the Any storage's elements copy and
    // end through their type, which may). A null array, an index out of range, a sort under way,
    // a buffer that cannot grow or a counted element whose release would end its object sends the
    // call the ordinary way, which raises or releases.
    static constexpr bool HasThunks = !Storage::NeedsElementType;
    static constexpr Function::PlainThunk GetThunk() {
        if constexpr (HasThunks) return &GetInPlace;
        return nullptr;
    }
    static constexpr Function::PlainThunk SetThunk() {
        if constexpr (HasThunks) return &SetInPlace;
        return nullptr;
    }
    static constexpr Function::PlainThunk AddThunk() {
        if constexpr (HasThunks) return &AddInPlace;
        return nullptr;
    }

    static bool GetInPlace(const NativeFrame& slots) {
        auto* record = static_cast<Record*>(slots.This());
        if (record == nullptr) return false;
        int32_t index = slots.Argument<int32_t>(0);
        if (!IsElementIndex(index, record->Elements.Size())) return false;
        Storage::WriteValue(slots.ReturnSlot(), *record->Elements[static_cast<uint32_t>(index)], nullptr);
        return true;
    }

    static bool SetInPlace(const NativeFrame& slots) {
        auto* record = static_cast<Record*>(slots.This());
        if (record == nullptr || (record->Activity & ArrayActivity::Sorting) != 0) return false;
        int32_t index = slots.Argument<int32_t>(0);
        if (!IsElementIndex(index, record->Elements.Size())) return false;
        Element* slot = record->Elements[static_cast<uint32_t>(index)];
        if constexpr (Storage::IsCounted)
            if (!Storage::ReleasesInLine(*slot)) return false;
        Element replaced;
        std::memcpy(static_cast<void*>(&replaced), slot, sizeof(Element));
        Storage::MakeFrom(slot, slots.ArgumentAddress(1), nullptr);
        ++record->ModificationCount;
        Storage::Destroy(replaced);
        return true;
    }

    static bool AddInPlace(const NativeFrame& slots) {
        auto* record = static_cast<Record*>(slots.This());
        if (record == nullptr || (record->Activity & ArrayActivity::Sorting) != 0) return false;
        Elements& elements = record->Elements;
        if (elements.Size() == elements.Capacity() && !MakeRoomForOneMore(elements, Storage::BytesPerElement(nullptr)))
            return false;
        uint32_t count = elements.Size();
        Storage::MakeFrom(elements[count], slots.ArgumentAddress(0), nullptr);
        elements.SetCount(count + 1);
        ++record->ModificationCount;
        return true;
    }

    // Grows the buffer to exactly capacity slots when that is more than it has; never shrinks.
    static void Reserve(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        int32_t capacity = call.Get<int32_t>(0);
        if (capacity <= 0 || static_cast<uint32_t>(capacity) <= record.Elements.Capacity()) return;
        if (!ReallocateExactly(record.Elements, static_cast<uint32_t>(capacity), ElementBytes(call)))
            Raise(call, report, ArrayMessages::NotEnoughMemory);
    }

    static void Resize(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        ResizeStep(call, report, record, nullptr);
    }

    static void ResizeFilled(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        ResizeStep(call, report, record, ArgumentAt(call, 1));
    }

    // Add and Push.
    static void Add(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        Elements& elements = record.Elements;
        if (!MakeRoom(call, elements)) return Raise(call, report, ArrayMessages::NotEnoughMemory);
        uint32_t count = elements.Size();
        Storage::MakeFrom(elements[count], ArgumentAt(call, 0), ElementTypeOf<Storage>(call));
        elements.SetCount(count + 1);
        ++record.ModificationCount;
    }

    static void Pop(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        Elements& elements = record.Elements;
        if (elements.Size() == 0) return Raise(call, report, ArrayMessages::PopFromEmpty);
        DetachedElements<Storage> last;
        last.TakeFrom(elements, elements.Size() - 1);
        ++record.ModificationCount;
        Storage::WriteValue(ReturnSlot(call), last[0], ElementTypeOf<Storage>(call));
    }

    static void Insert(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        Elements& elements = record.Elements;
        int32_t index = call.Get<int32_t>(0);
        uint32_t count = elements.Size();
        if (index < 0 || static_cast<uint32_t>(index) > count) return Raise(call, report, ArrayMessages::IndexOutOfBounds);
        if (!MakeRoom(call, elements)) return Raise(call, report, ArrayMessages::NotEnoughMemory);
        Element* gap = elements.OpenGap(elements[static_cast<uint32_t>(index)], 1);
        Storage::MakeFrom(gap, ArgumentAt(call, 1), ElementTypeOf<Storage>(call));
        elements.SetCount(count + 1);
        ++record.ModificationCount;
    }

    // Removes the element at the index; the elements after it move down.
    static void RemoveAt(Call& call, ExceptionReport& report) {
        RemoveIndexed(call, report, &DetachedElements<Storage>::TakeAt);
    }

    // Removes the first element equal to the value; true when there was one.
    static void RemoveFirst(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        int32_t found = FindIndex(record.Elements, ArgumentAt(call, 0), ElementTypeOf<Storage>(call));
        call.Set(Call::ReturnIndex, found >= 0);
        if (found < 0) return;
        DetachedElements<Storage> removed;
        removed.TakeAt(record.Elements, static_cast<uint32_t>(found));
        ++record.ModificationCount;
    }

    // Removes every element equal to the value, keeping the others in order, and answers how many
    // went. Ranges made before stay usable: the modification counter does not change.
    static void RemoveAll(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        Elements& elements = record.Elements;
        const void* value = ArgumentAt(call, 0);
        Type* type = ElementTypeOf<Storage>(call);
        int32_t found = FindIndex(elements, value, type);
        if (found < 0) return call.Set(Call::ReturnIndex, int32_t{0});
        const uint32_t first = static_cast<uint32_t>(found), count = elements.Size();
        DetachedElements<Storage> removed;
        if constexpr (Storage::IsCounted)
            if (!removed.Reserve(count - first)) return Raise(call, report, ArrayMessages::NotEnoughMemory);
        uint32_t kept = first;
        for (uint32_t j = first; j < count; ++j) {
            Element* element = elements[j];
            if (Storage::Equals(value, *element, type)) {
                if constexpr (Storage::IsCounted) removed.Append(*element);
            } else {
                if (j != kept) std::memcpy(static_cast<void*>(elements[kept]), element, sizeof(Element));
                ++kept;
            }
        }
        elements.SetCount(kept);
        call.Set(Call::ReturnIndex, static_cast<int32_t>(count - kept));
    }

    // Removes the element at the index; the last element takes its place.
    static void RemoveSwap(Call& call, ExceptionReport& report) {
        RemoveIndexed(call, report, &DetachedElements<Storage>::TakeSwappingLast);
    }

    // A range over count elements from start, which must lie inside the array.
    static void Range(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        int32_t start = call.Get<int32_t>(0);
        int32_t length = call.Get<int32_t>(1);
        int32_t count = static_cast<int32_t>(record.Elements.Size());
        if (start < 0 || start >= count || length < 0 || length > count - start)
            return Raise(call, report, ArrayMessages::RangeOutOfBounds);
        CreateArrayRange(call, report, record.ModificationCount, static_cast<uint32_t>(start),
                         static_cast<uint32_t>(length));
    }

    // The getter All: a range over the whole array.
    static void All(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        CreateArrayRange(call, report, record.ModificationCount, 0, record.Elements.Size());
    }

    // A new array of the same type holding copies of the elements, its buffer exactly their number.
    static void Copy(Call& call, ExceptionReport& report) {
        ExecutableState* state = call.GetState();
        Handle copy = state->AllocateDefaultConstructedHeapObject(ArrayUserDataOf(call).ArrayType, report, 0);
        if (report.HasPendingException()) return;
        if (copy.IsNull()) return Raise(call, report, ArrayMessages::NotEnoughMemory);
        const Elements& source = ThisArray<Storage>(call).Elements;
        Elements& target = static_cast<Record*>(copy.Dereference())->Elements;
        uint32_t count = source.Size();
        if (count != 0 && !ReallocateExactly(target, count, ElementBytes(call)))
            return Raise(call, report, ArrayMessages::NotEnoughMemory);
        for (uint32_t i = 0; i < count; ++i) Storage::MakeCopy(target[i], *source[i]);
        target.SetCount(count);
        call.SetHandle(Call::ReturnIndex, copy);
    }

    // Ends every element; the buffer stays.
    static void Clear(Call& call, ExceptionReport& report) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        DetachedElements<Storage> removed;
        if (!Shorten(record.Elements, 0, removed)) return Raise(call, report, ArrayMessages::NotEnoughMemory);
        ++record.ModificationCount;
    }

    static void FindFirstIndex(Call& call, ExceptionReport&) {
        const Elements& elements = ThisArray<Storage>(call).Elements;
        call.Set(Call::ReturnIndex, FindIndex(elements, ArgumentAt(call, 0), ElementTypeOf<Storage>(call)));
    }

    static void Count(Call& call, ExceptionReport&) {
        call.Set(Call::ReturnIndex, static_cast<int32_t>(ThisArray<Storage>(call).Elements.Size()));
    }

    static void Capacity(Call& call, ExceptionReport&) {
        call.Set(Call::ReturnIndex, static_cast<int32_t>(ThisArray<Storage>(call).Elements.Capacity()));
    }

    static void LastIndex(Call& call, ExceptionReport&) {
        call.Set(Call::ReturnIndex, static_cast<int32_t>(ThisArray<Storage>(call).Elements.Size()) - 1);
    }

private:
    // What one element takes, in the buffer and, for a value too large for it, in a block of its
    // own. Every buffer is given only as many slots as elements of this size an array may hold,
    // so that filling it never makes too many.
    static uint64_t ElementBytes(Call& call) { return Storage::BytesPerElement(ElementTypeOf<Storage>(call)); }

    // Room for one more element; only a full buffer grows.
    static bool MakeRoom(Call& call, Elements& elements) {
        return elements.Size() < elements.Capacity() || MakeRoomForOneMore(elements, ElementBytes(call));
    }

    // The object that this refers to: fresh memory in a constructor.
    static void* Object(Call& call) { return call.GetHandlePointer(Call::ThisIndex)->Dereference(); }

    // Removes the element at the index argument, which take takes out of the array.
    static void RemoveIndexed(Call& call, ExceptionReport& report,
                              void (DetachedElements<Storage>::*take)(Elements&, uint32_t)) {
        Record& record = ThisArray<Storage>(call);
        if (RefuseWhileSorting(call, report, record)) return;
        int32_t index = call.Get<int32_t>(0);
        if (!IsElementIndex(index, record.Elements.Size())) return Raise(call, report, ArrayMessages::IndexOutOfBounds);
        DetachedElements<Storage> removed;
        (removed.*take)(record.Elements, static_cast<uint32_t>(index));
        ++record.ModificationCount;
    }

    static int32_t FindIndex(const Elements& elements, const void* value, Type* type) {
        for (uint32_t i = 0; i < elements.Size(); ++i)
            if (Storage::Equals(value, *elements[i], type)) return static_cast<int32_t>(i);
        return -1;
    }

    // Cuts the array to n elements, the ones cut off going to removed. False, with the array
    // unchanged, when no memory was left to hold them.
    static bool Shorten(Elements& elements, uint32_t n, DetachedElements<Storage>& removed) {
        if constexpr (Storage::IsCounted) return removed.TakeFrom(elements, n);
        elements.SetCount(n);
        return true;
    }

    // The one step of both Resize overloads and both sized constructors: grows to size elements,
    // each a copy of the default value or, without one, a new element, in a buffer of exactly that
    // size when the buffer must grow; or cuts the array to size elements. The modification counter
    // stays as it is.
    static void ResizeStep(Call& call, ExceptionReport& report, Record& record, const void* defaultValue) {
        int32_t size = call.Get<int32_t>(0);
        if (size < 0) return Raise(call, report, ArrayMessages::NegativeSize);
        Elements& elements = record.Elements;
        const uint32_t target = static_cast<uint32_t>(size), count = elements.Size();
        if (target > count) {
            if (elements.Capacity() < target && !ReallocateExactly(elements, target, ElementBytes(call)))
                return Raise(call, report, ArrayMessages::NotEnoughMemory);
            Type* type = ElementTypeOf<Storage>(call);
            for (uint32_t i = count; i < target; ++i) {
                if (defaultValue != nullptr)
                    Storage::MakeFrom(elements[i], defaultValue, type);
                else
                    Storage::MakeNew(elements[i], type);
            }
            elements.SetCount(target);
        } else if (target < count) {
            DetachedElements<Storage> removed;
            if (!Shorten(elements, target, removed)) Raise(call, report, ArrayMessages::NotEnoughMemory);
        }
    }
};

}  // namespace Mivra
