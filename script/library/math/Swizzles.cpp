/*
 * Registers the swizzle members of a value type and provides the accessors behind those that are
 * not one run of memory. BindSwizzles walks the index tuples, SwizzleNames supplies each name, and
 * BindSwizzle chooses between a field and a property. A property's tuple is packed by SwizzleCode
 * into the function's UserData, and one getter and one setter per element kind unpack it on every
 * call, so no swizzle needs code of its own.
 */
#include "script/library/math/Swizzles.hpp"

#include "script/library/math/FrameAccess.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Property.hpp"

namespace Mivra {

using Vorn::String;

namespace {

constexpr char Letters[] = "XYZW";

// Plain thunks, with RunPlainThunk as their callback: they decline only when this refers to
// nothing, which an entered call never meets.
template <typename Element>
bool GetSwizzle(const NativeFrame& slots) {
    const unsigned char* value = ThisBytes(slots);
    if (value == nullptr) return false;
    auto code = static_cast<uint32_t>(slots.Called().UserData);
    unsigned char* result = ResultBytes(slots);
    // Letter k of the result is read from the component that the code names for it; "ZYX" reads
    // components 2, 1 and 0.
    for (uint32_t k = 0; k < SwizzleCode::Length(code); ++k)
        WriteComponent(result, k, ReadComponent<Element>(value, SwizzleCode::Index(code, k)));
    return true;
}

template <typename Element>
bool SetSwizzle(const NativeFrame& slots) {
    unsigned char* value = ThisBytes(slots);
    if (value == nullptr) return false;
    auto code = static_cast<uint32_t>(slots.Called().UserData);
    const unsigned char* argument = ArgumentBytes(slots, 0);
    // The mirror of the getter: argument component k goes to the component named by letter k.
    // Components without a letter keep their values.
    for (uint32_t k = 0; k < SwizzleCode::Length(code); ++k)
        WriteComponent(value, SwizzleCode::Index(code, k), ReadComponent<Element>(argument, k));
    return true;
}

struct SwizzleThunks {
    Function::PlainThunk get;
    Function::PlainThunk set;
};

template <typename Element>
constexpr SwizzleThunks ThunksOf = {GetSwizzle<Element>, SetSwizzle<Element>};

// By ElementKind.
constexpr SwizzleThunks SwizzleThunksByKind[ElementKindCount] = {ThunksOf<float>, ThunksOf<int32_t>,
                                                                 ThunksOf<uint8_t>};

void BindSwizzle(LibraryBuilder& builder, BoundType* owner, Type* result, ElementKind kind, const uint32_t* indices,
                 uint32_t length, bool hidden, const String& name) {
    // A single letter never fails the test below, so it is always a field.
    bool consecutive = true;
    bool repeats = false;
    for (uint32_t k = 0; k < length; ++k) {
        if (k > 0 && indices[k] != indices[k - 1] + 1) consecutive = false;
        for (uint32_t j = 0; j < k; ++j) repeats = repeats || indices[j] == indices[k];
    }
    Property* member;
    if (consecutive) {
        // With 4-byte elements "ZW" starts at byte 8.
        int32_t offset = static_cast<int32_t>(indices[0] * ElementSize(kind));
        member = builder.AddBoundField(owner, name, result, offset, 0);
    } else {
        const SwizzleThunks& thunks = SwizzleThunksByKind[static_cast<uint32_t>(kind)];
        // Repeated letters get no setter, since an assignment would write one component twice.
        // RunPlainThunk is the same callback for all, so the Thunk and UserData set below are what
        // tell the swizzles apart.
        member = builder.AddBoundGetterSetter(owner, name, result, repeats ? nullptr : RunPlainThunk, RunPlainThunk, 0);
        uint32_t code = SwizzleCode::Encode(indices, length);
        member->Get->UserData = code;
        member->Get->Thunk = thunks.get;
        if (member->Set != nullptr) {
            member->Set->UserData = code;
            member->Set->Thunk = thunks.set;
        }
    }
    member->IsHidden = hidden ? 1 : 0;
}

}  // namespace

const String& SwizzleNames::Of(const uint32_t* indices, uint32_t length) {
    // The tables of shorter lengths come first: 4 of length 1, 16 of length 2, 64 of length 3.
    uint32_t slot = 0;
    // "YX" has the indices 1 and 0 and lands in slot 4 + 1 = 5; "WWWW" lands in 84 + 255 = 339,
    // the last one.
    for (uint32_t shorter = 1, size = 4; shorter < length; ++shorter, size *= 4) slot += size;
    for (uint32_t k = 0; k < length; ++k) slot += indices[k] << (2 * k);
    String& name = names[slot];
    // An empty string marks a name not yet made. The returned reference points into the array and
    // lasts as long as this object.
    if (name.Size() == 0) {
        // The fifth, zeroed character ends the string when all four letters are used.
        char letters[5] = {};
        for (uint32_t k = 0; k < length; ++k) letters[k] = Letters[indices[k]];
        name = String(letters);
    }
    return name;
}

uint32_t SwizzleCode::Encode(const uint32_t* indices, uint32_t length) {
    uint32_t code = length;
    // Indices must be below 4, as nothing masks them and a larger one would spill into the next
    // letter. "ZYX" is 3 + 2 * 8 + 1 * 32 = 51.
    for (uint32_t k = 0; k < length; ++k) code |= indices[k] << (LengthBits + k * IndexBits);
    return code;
}

// Every tuple of component indices, the first index fastest, repeated indices included.
void BindSwizzles(LibraryBuilder& builder, BoundType* owner, const Core::Family& family, ElementKind kind,
                  uint32_t count, SwizzleNames& names) {
    for (uint32_t length = 4; length >= 1; --length) {
        uint32_t indices[4] = {};
        for (;;) {
            // A single letter is hidden too when the owner has just one component.
            BindSwizzle(builder, owner, family[length - 1], kind, indices, length, length != 1 || count == 1,
                        names.Of(indices, length));
            // Counts like an odometer: an index that reaches count returns to 0 and carries into
            // the next. With count 2 and length 2 the order is (0, 0), (1, 0), (0, 1), (1, 1); a
            // carry out of the last index ends the loop.
            uint32_t position = 0;
            while (position < length && ++indices[position] == count) indices[position++] = 0;
            if (position == length) break;
        }
    }
}

}  // namespace Mivra
