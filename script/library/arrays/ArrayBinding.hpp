#pragma once

#include <cstdint>
#include <span>

#include "script/library/arrays/ArrayBinder.hpp"
#include "script/library/arrays/ArrayNatives.hpp"
#include "script/library/arrays/ArrayRange.hpp"
#include "script/library/arrays/ArrayRecord.hpp"
#include "script/library/arrays/ArraySort.hpp"
#include "script/library/arrays/ArrayText.hpp"
#include "script/library/core/SharedNatives.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"

namespace Mivra {

// The values that array and range members take and give, named by their role; which types they
// are is decided per instance.
enum class ArrayValue : uint8_t {
    None,
    Integer,
    Boolean,
    Void,
    // T
    Element,
    // Array[T]
    Array,
    // ArrayRange[T]
    Range,
    // delegate (left : T, right : T) : Boolean
    BooleanComparer,
    // delegate (left : T, right : T) : Integer
    IntegerComparer,
};

// One bound member: its kind, name, up to two parameters, result and native, and whether the
// array user data goes with it.
struct ArrayMember {
    enum class Kind : uint8_t { Constructor, Method, Getter };

    Kind MemberKind;
    // Null for a constructor.
    const char* Name;
    ArrayValue Parameters[2];
    // Null leaves a parameter unnamed.
    const char* ParameterNames[2];
    ArrayValue Result;
    Function::NativeCallback Native;
    bool TakesUserData;
    // The thunk that may stand in for the native; null for most members.
    Function::PlainThunk Thunk = nullptr;
};

// What one element storage brings to the two types.
struct ArrayStorageBinding {
    int32_t RecordSize;
    BoundType::ToStringRoutine ToString;
    Function::NativeCallback Constructor;
    Function::NativeCallback Destructor;
    // In binding order after the default constructor and the destructor.
    std::span<const ArrayMember> ArrayMembers;
    // In binding order after the range's constructor and destructor.
    std::span<const ArrayMember> RangeMembers;
    // Whether destroying an array frees its buffer and nothing else, as for plain elements: its
    // thunks may then borrow this (Function::ThunkBorrowsThis).
    bool DestroysOnlyItsBuffer;
};

// Makes both types and binds their members.
BoundType* BindArrayStorage(LibraryBuilder& builder, const Vorn::String& instanceName, Type* elementType,
                            const ArrayStorageBinding& binding);

template <typename Storage>
BoundType* BindArrayType(LibraryBuilder& builder, const Vorn::String& instanceName, Type* elementType) {
    using Natives = ArrayNatives<Storage>;
    using Kind = ArrayMember::Kind;
    using enum ArrayValue;
    static constexpr ArrayMember arrayMembers[] = {
        {Kind::Constructor, nullptr, {Integer}, {"size"}, None, Natives::ConstructSized, true},
        {Kind::Constructor, nullptr, {Integer, Element}, {"size", "defaultValue"}, None, Natives::ConstructFilled, true},
        {Kind::Method, "Get", {Integer}, {"index"}, Element, Natives::Get, true, Natives::GetThunk()},
        {Kind::Method, "Set", {Integer, Element}, {"index", "value"}, Void, Natives::Set, true, Natives::SetThunk()},
        {Kind::Method, "Reserve", {Integer}, {"capacity"}, Void, Natives::Reserve, true},
        {Kind::Method, "Resize", {Integer}, {"size"}, Void, Natives::Resize, true},
        {Kind::Method, "Resize", {Integer, Element}, {"size", "defaultValue"}, Void, Natives::ResizeFilled, true},
        {Kind::Method, "Add", {Element}, {nullptr}, Void, Natives::Add, true, Natives::AddThunk()},
        {Kind::Method, "Push", {Element}, {nullptr}, Void, Natives::Add, true, Natives::AddThunk()},
        {Kind::Method, "Pop", {}, {}, Element, Natives::Pop, true},
        {Kind::Method, "Insert", {Integer, Element}, {"index", "value"}, Void, Natives::Insert, true},
        {Kind::Method, "RemoveAt", {Integer}, {"index"}, Void, Natives::RemoveAt, true},
        {Kind::Method, "RemoveFirst", {Element}, {"value"}, Boolean, Natives::RemoveFirst, true},
        {Kind::Method, "RemoveAll", {Element}, {"value"}, Integer, Natives::RemoveAll, true},
        {Kind::Method, "RemoveSwap", {Integer}, {"index"}, Void, Natives::RemoveSwap, true},
        {Kind::Method, "Range", {Integer, Integer}, {"start", "count"}, Range, Natives::Range, true},
        {Kind::Method, "Copy", {}, {}, Array, Natives::Copy, true},
        {Kind::Method, "Clear", {}, {}, Void, Natives::Clear, true},
        {Kind::Method, "FindFirstIndex", {Element}, {"value"}, Integer, Natives::FindFirstIndex, true},
        {Kind::Method, "Sort", {BooleanComparer}, {"compare"}, Void, ArraySort<Storage, BooleanAnswer>, true},
        {Kind::Method, "Sort", {IntegerComparer}, {"compare"}, Void, ArraySort<Storage, IntegerAnswer>, true},
        {Kind::Getter, "Count", {}, {}, Integer, Natives::Count, false},
        {Kind::Getter, "Capacity", {}, {}, Integer, Natives::Capacity, false},
        {Kind::Getter, "LastIndex", {}, {}, Integer, Natives::LastIndex, false},
        {Kind::Getter, "All", {}, {}, Range, Natives::All, true},
    };
    static constexpr ArrayMember rangeMembers[] = {
        {Kind::Method, "MoveNext", {}, {}, Void, ArrayRange::MoveNext, false},
        {Kind::Method, "Reset", {}, {}, Void, ArrayRange::Reset, false},
        {Kind::Getter, "Current", {}, {}, Element, ArrayRange::Current<Storage>, true},
        {Kind::Getter, "IsEmpty", {}, {}, Boolean, ArrayRange::IsEmpty, false},
        {Kind::Getter, "IsNotEmpty", {}, {}, Boolean, ArrayRange::IsNotEmpty, false},
        {Kind::Getter, "All", {}, {}, Range, RangeAll, false},
    };
    const ArrayStorageBinding binding{static_cast<int32_t>(sizeof(typename Natives::Record)),
                                      ArrayToString<Storage>,
                                      Natives::ConstructEmpty,
                                      Natives::Destruct,
                                      arrayMembers,
                                      rangeMembers,
                                      !Storage::IsCounted && !Storage::NeedsElementType};
    return BindArrayStorage(builder, instanceName, elementType, binding);
}

}  // namespace Mivra
