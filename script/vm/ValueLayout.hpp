#pragma once

#include <cstddef>
#include <cstdint>

#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"

namespace Mivra {

// Byte sizes and offsets of the script values that hold pointers. Frames, argument slots,
// object layouts and instruction operands take them from here.

// A handle: the slot of every reference-typed value.
inline constexpr uint32_t HandleSize = sizeof(Handle);
// A delegate: the slot of every delegate-typed value.
inline constexpr uint32_t DelegateSize = sizeof(Delegate);
// Where a delegate's this handle starts.
inline constexpr uint32_t DelegateThisOffset = offsetof(Delegate, This);
// An Any: the slot of every "any" value.
inline constexpr uint32_t AnySize = sizeof(Any);
// The largest copyable size that an Any holds in its own storage.
inline constexpr uint32_t AnyInlineCapacity = sizeof(Any::Storage);
// Where an Any's stored type lies.
inline constexpr uint32_t AnyStoredTypeOffset = offsetof(Any, StoredType);

// The most bytes that one value, one object or one frame may take; the compiler refuses types and
// functions that would take more. Sizes are kept in 32 bits: below this limit no sum of two
// sizes, and no size rounded up, leaves the signed range.
inline constexpr uint32_t MaxValueBytes = uint32_t{1} << 30;

// The size, or one byte past MaxValueBytes when it is larger: a size that went past the limit
// stays past it whatever is added to it, and never wraps around.
constexpr uint32_t BoundedSize(uint32_t size) { return size > MaxValueBytes ? MaxValueBytes + 1 : size; }

// The layouts carry no hidden padding and keep the order the executor relies on.
static_assert(HandleSize == offsetof(Handle, Data) + sizeof(Handle::Data));
static_assert(offsetof(Handle, StoredType) == 0);
static_assert(DelegateThisOffset == sizeof(void*) && DelegateSize == DelegateThisOffset + HandleSize);
static_assert(offsetof(Any, Storage) == 0 && AnyStoredTypeOffset == AnyInlineCapacity);
static_assert(AnySize == AnyStoredTypeOffset + sizeof(void*));
// An Any holds a handle and a delegate inline.
static_assert(AnyInlineCapacity >= HandleSize && AnyInlineCapacity >= DelegateSize);
// Frame slots are rounded up to multiples of 4 bytes; these sizes need no rounding.
static_assert(HandleSize % 4 == 0 && DelegateSize % 4 == 0 && AnySize % 4 == 0);

}  // namespace Mivra
