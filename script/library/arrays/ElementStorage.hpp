#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "script/library/values/VectorTypes.hpp"
#include "script/types/Type.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

// The native representations of array elements. Every storage moves its elements as plain
// bytes: a moved value keeps its references and its out-of-line block. What differs is how an
// element is made, copied, destroyed, compared and handed out:
//   MakeNew(slot, T)               an element without a value (zero, null, or T's default)
//   MakeFrom(slot, value, T)       an element holding a copy of the T value at the address
//   MakeCopy(slot, element)        a copy of another element
//   Destroy(element)               ends the element
//   ValueOf(element)               the address of the T value the element holds
//   WriteValue(place, element, T)  copy-constructs that T value at the place (a frame slot)
//   Equals(value, element, T)      whether the T value at the address equals the element
//   BytesPerElement(T)             the memory one element takes, in the buffer and out of it
// T is needed only by the storages whose NeedsElementType is true.

// A storage for values of a type without pointers, copied and compared as bytes; Real and
// DoubleReal compare as numbers, the Real vectors and Quaternion with a tolerance.
template <typename Value>
struct PlainStorage {
    static_assert(std::is_trivially_copyable_v<Value>);
    using Element = Value;
    static constexpr bool IsCounted = false;
    static constexpr bool NeedsElementType = false;

    static uint64_t BytesPerElement(Type*) { return sizeof(Element); }
    static void MakeNew(Element* slot, Type*) { std::memset(static_cast<void*>(slot), 0, sizeof(Value)); }
    static void MakeFrom(Element* slot, const void* value, Type*) { std::memcpy(slot, value, sizeof(Value)); }
    static void MakeCopy(Element* slot, const Element& source) { std::memcpy(slot, &source, sizeof(Value)); }
    static void Destroy(Element&) {}
    static const void* ValueOf(const Element& element) { return &element; }
    static void WriteValue(void* place, const Element& element, Type*) { std::memcpy(place, &element, sizeof(Value)); }

    static bool Equals(const void* value, const Element& element, Type*) {
        Value argument;
        std::memcpy(&argument, value, sizeof(Value));
        if constexpr (std::is_floating_point_v<Value>) {
            return argument == element;
        } else if constexpr (std::is_same_v<Value, Real2> || std::is_same_v<Value, Real3> ||
                             std::is_same_v<Value, Real4> || std::is_same_v<Value, Quaternion>) {
            constexpr uint32_t components = sizeof(Value) / sizeof(float);
            float a[components], b[components];
            std::memcpy(a, &argument, sizeof(Value));
            std::memcpy(b, &element, sizeof(Value));
            for (uint32_t i = 0; i < components; ++i)
                if (!ComponentsClose(a[i], b[i])) return false;
            return true;
        } else {
            return std::memcmp(&argument, &element, sizeof(Value)) == 0;
        }
    }

    // |a - b| <= ((|a| + |b|) + 1) * 1e-8 in single precision: a tolerance that matters only
    // near zero. A NaN component is close to nothing.
    static bool ComponentsClose(float a, float b) {
        constexpr float tolerance = 0.00000001f;
        return std::fabs(a - b) <= ((std::fabs(a) + std::fabs(b)) + 1.0f) * tolerance;
    }
};

// Room for one value of a type with copy and destroy operations of its own. The array moves
// such elements as bytes; the storage makes and ends them.
template <typename Value>
struct alignas(Value) ValueBytes {
    unsigned char Bytes[sizeof(Value)];

    Value& Get() { return *std::launder(reinterpret_cast<Value*>(Bytes)); }
    const Value& Get() const { return *std::launder(reinterpret_cast<const Value*>(Bytes)); }
};

// Handles and delegates: a copy adds one reference to the object, destroying one releases it.
// Value is Handle or Delegate.
template <typename Value>
struct CountedStorage {
    using Element = ValueBytes<Value>;
    static constexpr bool IsCounted = true;
    static constexpr bool NeedsElementType = false;

    static uint64_t BytesPerElement(Type*) { return sizeof(Element); }
    static void MakeNew(Element* slot, Type*) { new (slot->Bytes) Value(); }
    static void MakeFrom(Element* slot, const void* value, Type*) {
        new (slot->Bytes) Value(*static_cast<const Value*>(value));
    }
    static void MakeCopy(Element* slot, const Element& source) { new (slot->Bytes) Value(source.Get()); }
    static void Destroy(Element& element) { element.Get().~Value(); }
    static const void* ValueOf(const Element& element) { return element.Bytes; }
    static void WriteValue(void* place, const Element& element, Type*) { new (place) Value(element.Get()); }
    static bool Equals(const void* value, const Element& element, Type*) {
        return *static_cast<const Value*>(value) == element.Get();
    }
    // Whether destroying the element ends no object and runs nothing (Handle::ReleasesInLine).
    static bool ReleasesInLine(const Element& element) {
        if constexpr (std::is_same_v<Value, Handle>)
            return element.Get().ReleasesInLine();
        else
            return element.Get().This.ReleasesInLine();
    }
};

using HandleStorage = CountedStorage<Handle>;
using DelegateStorage = CountedStorage<Delegate>;

// Every other type: each element is an Any whose stored type is T, holding its value inline or,
// for a type larger than the Any's own storage, in a block of its own.
struct AnyStorage {
    using Element = ValueBytes<Any>;
    static constexpr bool IsCounted = true;
    static constexpr bool NeedsElementType = true;

    static uint64_t BytesPerElement(Type* type) {
        return sizeof(Element) + (Any::IsInline(type) ? 0 : type->GetCopyableSize());
    }
    static void MakeNew(Element* slot, Type* type) { (new (slot->Bytes) Any())->DefaultConstruct(type); }
    static void MakeFrom(Element* slot, const void* value, Type* type) { new (slot->Bytes) Any(value, type); }
    static void MakeCopy(Element* slot, const Element& source) { new (slot->Bytes) Any(source.Get()); }
    static void Destroy(Element& element) { element.Get().~Any(); }
    static const void* ValueOf(const Element& element) { return element.Get().GetData(); }
    static void WriteValue(void* place, const Element& element, Type* type) {
        type->CopyConstructValue(place, element.Get().GetData());
    }
    static bool Equals(const void* value, const Element& element, Type* type) {
        return type->ValuesEqual(value, element.Get().GetData());
    }
};

}  // namespace Mivra
