#pragma once

#include <cstdint>
#include <cstring>

#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/instructions/Activation.hpp"

// "==" and "!=" on the values that are not numbers, opcodes 346 to 355; each writes a Boolean
// byte. Booleans are equal when their bytes are; handles when they name the same object (or
// both nothing); delegates when they call the same function on equal handles; Anys when they
// hold the same type and equal values; values of every other value type when their Size bytes
// are identical, so a Real field holding 0.0 differs from one holding -0.0.

namespace Mivra::Executor {

template <typename Value>
bool ValuesEqual(const unsigned char* left, const unsigned char* right, int32_t) {
    return *reinterpret_cast<const Value*>(left) == *reinterpret_cast<const Value*>(right);
}

inline bool BytesEqual(const unsigned char* left, const unsigned char* right, int32_t size) {
    return std::memcmp(left, right, static_cast<uint32_t>(size)) == 0;
}

// Writes 1 when equal(left, right, Size) is equality, else 0.
template <auto equal, bool equality>
Next TestEquality(Activation& activation, const BinaryInstruction& record, int32_t pc) {
    const unsigned char* left = Resolve(activation, record.Left);
    if (left == nullptr) return Leave;
    const unsigned char* right = Resolve(activation, record.Right);
    if (right == nullptr) return Leave;
    activation.FrameBase[record.ResultLocal] = equal(left, right, record.Size) == equality;
    return pc + sizeof(record);
}

template <auto equal>
inline constexpr auto Equality = SelfContained<&TestEquality<equal, true>>{};
template <auto equal>
inline constexpr auto Inequality = SelfContained<&TestEquality<equal, false>>{};

template <> inline constexpr auto HandlerOf<Instruction::TestInequalityBoolean> = Inequality<&ValuesEqual<uint8_t>>;
template <> inline constexpr auto HandlerOf<Instruction::TestEqualityBoolean> = Equality<&ValuesEqual<uint8_t>>;
template <> inline constexpr auto HandlerOf<Instruction::TestInequalityHandle> = Inequality<&ValuesEqual<Handle>>;
template <> inline constexpr auto HandlerOf<Instruction::TestEqualityHandle> = Equality<&ValuesEqual<Handle>>;
template <> inline constexpr auto HandlerOf<Instruction::TestInequalityDelegate> = Inequality<&ValuesEqual<Delegate>>;
template <> inline constexpr auto HandlerOf<Instruction::TestEqualityDelegate> = Equality<&ValuesEqual<Delegate>>;
template <> inline constexpr auto HandlerOf<Instruction::TestInequalityAny> = Inequality<&ValuesEqual<Any>>;
template <> inline constexpr auto HandlerOf<Instruction::TestEqualityAny> = Equality<&ValuesEqual<Any>>;
template <> inline constexpr auto HandlerOf<Instruction::TestInequalityValue> = Inequality<&BytesEqual>;
template <> inline constexpr auto HandlerOf<Instruction::TestEqualityValue> = Equality<&BytesEqual>;

}  // namespace Mivra::Executor
