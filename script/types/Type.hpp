#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "script/types/DocumentedObject.hpp"
#include "support/Array.hpp"
#include "support/Hash.hpp"
#include "support/PagedArena.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class Field;
class Function;
class Library;
class Property;
struct SendsEvent;

// The kinds of type, each the class that every type of the kind is or derives from.
enum class TypeKind : uint8_t { Bound, Indirection, Delegate, Any };

// The type of a script value. The compiler asks a type for its members, sizes and identity;
// the virtual machine asks it to construct, copy, destroy, compare, hash and print values that
// it knows only as memory. A value address is the address of a slot of the copyable size.
class Type : public DocumentedObject {
public:
    // The identity of the type's own class; null until the language set-up has created it.
    BoundType* GetDerivedType() const override;
    // The type's name.
    Vorn::String ToString() const override;

    // The identity: two types with equal identities are the same type.
    virtual uint64_t Hash() const = 0;
    virtual Vorn::String GetTypeName() const = 0;
    virtual bool IsNotValueType() const = 0;
    // Bytes of a slot holding a value of the type.
    virtual uint32_t GetCopyableSize() const;
    // Bytes of one value, or of one object of a reference type.
    virtual uint32_t GetAllocatedSize() const = 0;
    virtual void* DefaultConstructValue(void* value) const = 0;
    virtual void CopyConstructValue(void* destination, const void* source) const = 0;
    virtual void DestructValue(void* value) const = 0;
    // Where the value's data lies: the value itself, or the object a handle refers to.
    virtual void* GetValueMemory(void* value) const;
    virtual Type* GetValueDynamicType(const void* value) const = 0;
    virtual uint32_t HashValue(const void* value) const = 0;
    virtual Vorn::String ValueToString(const void* value) const = 0;
    virtual bool ValuesEqual(const void* a, const void* b) const = 0;

    // Flags of the function searches: static rather than instance functions, and no search
    // of the base types.
    static constexpr uint32_t FindStaticFunctions = 1;
    static constexpr uint32_t FindInOwnTypeOnly = 2;

    // Member look-ups; a type without members answers null or the empty range.
    virtual Function* FindFunctionByParameters(const Vorn::String& name, const Vorn::Array<Type*>& parameterTypes,
                                               Type* returnType, uint32_t flags) const;
    virtual Function* GetPreConstructor() const;
    virtual Function* GetDestructor() const;
    virtual const Vorn::Array<Function*>* GetOverloadedInstanceFunctions(const Vorn::String& name) const;
    virtual const Vorn::Array<Function*>* GetOverloadedStaticFunctions(const Vorn::String& name) const;
    virtual const Vorn::Array<Function*>* GetConstructors() const;
    virtual const Vorn::Array<Function*>* GetInheritedConstructors() const;
    virtual Field* GetInstanceField(const Vorn::String& name) const;
    virtual Field* GetStaticField(const Vorn::String& name) const;
    virtual Property* GetInstanceGetterSetter(const Vorn::String& name) const;
    virtual Property* GetStaticGetterSetter(const Vorn::String& name) const;
    virtual std::span<SendsEvent* const> GetSendsEvents() const;

    // The assignability test of the compiler: a bound type is assignable to the types it is a
    // kind of, a ref type to the ref types of those, anything else only to the same type.
    static bool IsDerivedOrSame(const Type* a, const Type* b);
    // The kind tests answer false for null.
    static bool IsAnyType(const Type* type);
    static bool IsDelegateType(const Type* type);
    static bool IsEnumOrFlags(const Type* type);
    // A ref type, or a reference bound type.
    static bool IsHandleType(const Type* type);
    // A bound type of copy mode 0.
    static bool IsValueType(const Type* type);
    // The type a handle of the type refers to: the referenced type of a ref type, a reference
    // bound type itself; otherwise null.
    static BoundType* GetHandleType(Type* type);

    // The class of the type's kind, which the kind tests read rather than the run-time type
    // information.
    const TypeKind Kind;
    // The library that holds the type; set when the type is filed.
    Library* SourceLibrary = nullptr;
    // Free for the host.
    uintptr_t UserData = 0;
    // Blocks of host data owned by the type.
    Vorn::PagedArena ComplexUserData;

protected:
    explicit Type(TypeKind kind, Vorn::Memory::Heap* memberHeap = nullptr) : DocumentedObject(memberHeap), Kind(kind) {}
};

// The type as Target, the class of a kind (BoundType, IndirectionType, DelegateType or
// AnyType), when it is of that kind; null for null and for a type of another kind.
template <typename Target, typename Source>
    requires std::is_base_of_v<Type, std::remove_const_t<Source>>
auto* KindCast(Source* type) {
    using Result = std::conditional_t<std::is_const_v<Source>, const Target, Target>;
    return type != nullptr && type->Kind == Target::OwnKind ? static_cast<Result*>(type) : nullptr;
}

// type is base, or one of type's ancestors is base or has base's name. False for null.
bool IsA(const BoundType* type, const BoundType* base);
// The same object, or equal identities of the same type: bound types of one name, references
// to the same type, or delegates of one signature, parameter names included.
bool IsSame(const Type* a, const Type* b);
// The hash of n bytes, 0 for none: each 8 bytes, the last piece filled up with zero bytes, go
// through the 64-to-32-bit integer mix together with the hash so far, so that every byte moves
// every bit of the result. Values that differ in a few low bits, as counters and coordinates do,
// get hashes with nothing in common. Inline, so that a hash of a known size takes no loop.
inline uint32_t ByteHash(const void* bytes, uint32_t n) {
    const auto* text = static_cast<const unsigned char*>(bytes);
    uint32_t hash = n;
    for (uint32_t at = 0; at < n; at += sizeof(uint64_t)) {
        uint64_t piece = 0;
        std::memcpy(&piece, text + at, std::min<size_t>(n - at, sizeof(uint64_t)));
        piece ^= uint64_t{hash} << 32;
        hash = Vorn::HashInteger64(&piece);
    }
    return hash;
}

}  // namespace Mivra
