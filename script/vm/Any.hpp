#pragma once

#include <algorithm>
#include <cstdint>

#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"
#include "support/KeyTraits.hpp"
#include "support/String.hpp"

namespace Mivra {

class Type;

// A value of the language's "any" type: a value of any type together with that type. A value
// whose copyable size fits the storage lies in it; a larger one lies in a block that the Any
// owns, whose address is the storage's first word. All-zero bytes are an empty Any.
class Any {
public:
    // Handles and delegates always lie inline.
    static constexpr uint32_t InlineCapacity = std::max(sizeof(Handle), sizeof(Delegate));

    Any() = default;
    Any(const Any& other);
    // A copy of the value at data, of the given type, which must not be null.
    Any(const void* data, Type* type);
    ~Any();
    // The replacements below store the new value first and then end the old one, so that what
    // the old value's destructors store in this Any stays there.
    Any& operator=(const Any& other);

    // Replaces the value by a copy of the value at data; nothing happens when data is the
    // address of this Any's own value.
    void Assign(const void* data, Type* type);
    // Replaces the value by a default-constructed value of the type.
    void DefaultConstruct(Type* type);

    // The held value: the storage, or the block for a large value.
    void* GetData();
    const void* GetData() const;
    Type* GetStoredType() const { return StoredType; }
    // Whether a value of the type lies in the storage rather than in a block of its own.
    static bool IsInline(const Type* type);
    // "<empty>", or the value's text as its type gives it.
    Vorn::String ToString() const;

    // The same type object, and either both empty or the type finds the values equal.
    bool operator==(const Any& other) const;
    bool operator!=(const Any& other) const { return !(*this == other); }

    alignas(uintptr_t) unsigned char Storage[InlineCapacity] = {};
    // Null when the Any is empty.
    Type* StoredType = nullptr;

private:
    // Sets the type and makes room for its value; returns where the value goes.
    void* Reserve(Type* type);
    // Destroys the value, frees its block and leaves the Any empty.
    void Destroy();
    // Takes the value over from the other Any, which is left without a type: its storage is the
    // caller's to fill.
    enum TakeOverTag { TakeOver };
    Any(Any& other, TakeOverTag);
};

}  // namespace Mivra

namespace Vorn {

// Map keys of the language's "any" type: an empty Any hashes to 0; two keys are equal when
// the Anys are.
template <>
struct KeyTraits<Mivra::Any> {
    static uint32_t Hash(const Mivra::Any& key);
    static bool Equal(const Mivra::Any& a, const Mivra::Any& b) { return a == b; }
};

}  // namespace Vorn
