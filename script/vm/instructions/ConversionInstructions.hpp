#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "script/vm/instructions/Activation.hpp"

// The Boolean "!" and the conversions between Integer, Real and Boolean, opcodes 361 to 400: one
// rule per component, applied to each component of a vector from x on, and the reduction of up
// to 16 Boolean bytes to one. No conversion raises: a Real that has no Integer value converts to
// the minimum Integer.

namespace Mivra::Executor {

struct ComponentConversions {
    // The nearest Real, ties to even.
    static float IntegerToReal(int32_t value) { return static_cast<float>(value); }
    static uint8_t IntegerToBoolean(int32_t value) { return value != 0; }
    // Truncates toward zero; NaN, the infinities and values whose truncation lies outside the
    // 32-bit range give the minimum.
    static int32_t RealToInteger(float value) {
        constexpr float limit = 2147483648.0f;
        if (value >= -limit && value < limit) return static_cast<int32_t>(value);
        return std::numeric_limits<int32_t>::min();
    }
    // NaN gives 1, -0.0 gives 0.
    static uint8_t RealToBoolean(float value) { return value != 0.0f; }
    static int32_t BooleanToInteger(uint8_t value) { return value; }
    static float BooleanToReal(uint8_t value) { return value; }
    static uint8_t LogicalNot(uint8_t value) { return value == 0; }
};

template <typename Rule>
struct ComponentTypes;
template <typename To, typename From>
struct ComponentTypes<To (*)(From)> {
    using Source = From;
    using Result = To;
};

// result := convert of each of the count components. The result is gathered first, so that it
// may overwrite its own operand.
template <auto convert, uint32_t count>
Next ConvertComponents(Activation& activation, const UnaryInstruction& record, int32_t pc) {
    using Source = typename ComponentTypes<decltype(convert)>::Source;
    using Result = typename ComponentTypes<decltype(convert)>::Result;
    const unsigned char* value = Resolve(activation, record.Value);
    if (value == nullptr) return Leave;
    Result result[count];
    for (uint32_t i = 0; i < count; ++i) result[i] = convert(Load<Source>(value + i * sizeof(Source)));
    std::memcpy(activation.FrameBase + record.ResultLocal, result, sizeof(result));
    return pc + sizeof(record);
}

// 1 combined with each of the count Boolean bytes by bitwise AND: 1 exactly when every byte is 1.
template <uint32_t count>
Next AllComponentsTrue(Activation& activation, const UnaryInstruction& record, int32_t pc) {
    const unsigned char* value = Resolve(activation, record.Value);
    if (value == nullptr) return Leave;
    uint8_t result = 1;
    for (uint32_t i = 0; i < count; ++i) result &= value[i];
    activation.FrameBase[record.ResultLocal] = result;
    return pc + sizeof(record);
}

template <auto convert, uint32_t count>
inline constexpr auto Converting = SelfContained<&ConvertComponents<convert, count>>{};

template <> inline constexpr auto HandlerOf<Instruction::LogicalNotBoolean> =
    Converting<&ComponentConversions::LogicalNot, 1>;

// The six conversions of an N-component value; N is empty for the scalars.
#define MIVRA_COMPONENT_CONVERSIONS(N, count)                                                               \
    template <> inline constexpr auto HandlerOf<Instruction::ConvertInteger##N##ToReal##N> =                \
        Converting<&ComponentConversions::IntegerToReal, count>;                                            \
    template <> inline constexpr auto HandlerOf<Instruction::ConvertInteger##N##ToBoolean##N> =             \
        Converting<&ComponentConversions::IntegerToBoolean, count>;                                         \
    template <> inline constexpr auto HandlerOf<Instruction::ConvertReal##N##ToInteger##N> =                \
        Converting<&ComponentConversions::RealToInteger, count>;                                            \
    template <> inline constexpr auto HandlerOf<Instruction::ConvertReal##N##ToBoolean##N> =                \
        Converting<&ComponentConversions::RealToBoolean, count>;                                            \
    template <> inline constexpr auto HandlerOf<Instruction::ConvertBoolean##N##ToInteger##N> =             \
        Converting<&ComponentConversions::BooleanToInteger, count>;                                         \
    template <> inline constexpr auto HandlerOf<Instruction::ConvertBoolean##N##ToReal##N> =                \
        Converting<&ComponentConversions::BooleanToReal, count>;
MIVRA_COMPONENT_CONVERSIONS(, 1)
MIVRA_COMPONENT_CONVERSIONS(2, 2)
MIVRA_COMPONENT_CONVERSIONS(3, 3)
MIVRA_COMPONENT_CONVERSIONS(4, 4)
#undef MIVRA_COMPONENT_CONVERSIONS

#define MIVRA_BOOLEAN_REDUCTION(N)                                                           \
    template <> inline constexpr auto HandlerOf<Instruction::ConvertBoolean##N##ToBoolean> = \
        SelfContained<&AllComponentsTrue<N>>{};
MIVRA_BOOLEAN_REDUCTION(2)
MIVRA_BOOLEAN_REDUCTION(3)
MIVRA_BOOLEAN_REDUCTION(4)
MIVRA_BOOLEAN_REDUCTION(5)
MIVRA_BOOLEAN_REDUCTION(6)
MIVRA_BOOLEAN_REDUCTION(7)
MIVRA_BOOLEAN_REDUCTION(8)
MIVRA_BOOLEAN_REDUCTION(9)
MIVRA_BOOLEAN_REDUCTION(10)
MIVRA_BOOLEAN_REDUCTION(11)
MIVRA_BOOLEAN_REDUCTION(12)
MIVRA_BOOLEAN_REDUCTION(13)
MIVRA_BOOLEAN_REDUCTION(14)
MIVRA_BOOLEAN_REDUCTION(15)
MIVRA_BOOLEAN_REDUCTION(16)
#undef MIVRA_BOOLEAN_REDUCTION

}  // namespace Mivra::Executor
