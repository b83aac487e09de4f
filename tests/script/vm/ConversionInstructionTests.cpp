/*
 * Checks the conversion instructions from a table of input and expected bytes. Each row gets a
 * script function of its own, which fills a 16-byte local with a filler pattern, runs one
 * conversion into it and returns all 16 bytes, so a write past the result is seen as well as a
 * wrong value. The functions are all declared first, then laid out, then written, then finished,
 * and only after that called, because slots can be added only to a computed frame layout.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "ExecutorFixture.hpp"

namespace Mivra {
namespace {

using Bytes = std::vector<uint8_t>;

// The bytes of the values, one after the other.
template <typename T>
Bytes Of(std::initializer_list<T> values) {
    // Values are compared as raw memory, which tells 0.0 from -0.0 and lets one table hold
    // booleans, integers and reals.
    Bytes bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
// Also the result that the table expects for a real with no integer counterpart: NaN, the
// infinities and values out of range.
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
// What the result slot holds before the conversion: every byte beyond the result keeps it.
constexpr uint8_t Filler = 0x55;

struct Case {
    Instruction opcode;
    Bytes input;
    // Holds the bytes of the result alone; the test fills up to 16 with the filler. Neither vector
    // may be longer than 16 bytes.
    Bytes expected;
};

class ConversionInstructionTest : public ExecutorTest {
protected:
    // Convert() : Integer4 runs the conversion on the input, a constant, into a local of 16
    // filler bytes and returns that local.
    void Write(Function* function, const Case& c) {
        Assembler code(function);
        // The input is padded with zeros, so a reduction that reads past its components meets a
        // false byte.
        std::array<uint8_t, 16> input{}, filler;
        std::memcpy(input.data(), c.input.data(), c.input.size());
        filler.fill(Filler);
        int32_t result = code.Slot(16);
        code.Copy(Instruction::CopyInteger4, code.Constant(filler), Assembler::Local(result), CopyTarget::InitializeLocal);
        // The reference is good only until the next record is emitted, since records move as the
        // code grows. Constant writes to the constant area and emits none.
        auto& record = code.Emit<UnaryInstruction>(c.opcode);
        record.Value = code.Constant(input);
        record.ResultLocal = result;
        code.ReturnValue(Instruction::CopyInteger4, Assembler::Local(result));
    }
};

TEST_F(ConversionInstructionTest, EveryRowConvertsEachComponentAndWritesNothingMore) {
    using I = Instruction;
    // Rows worth knowing: 16777217 and 16777219 lie halfway between two floats and go to the even
    // one, 16777216 and 16777220. Reals lose their fraction toward zero, so -2.7 gives -2.
    // 2147483520 is the largest float below 2^31, the last that converts upward. Min has a zero
    // low byte yet is true, so the whole integer must be tested. As a boolean, -0.0 is false,
    // while NaN and the tiny 1e-45 are true.
    std::vector<Case> cases = {
        {I::LogicalNotBoolean, {1}, {0}},
        {I::LogicalNotBoolean, {0}, {1}},
        {I::ConvertIntegerToReal, Of<int32_t>({-7}), Of<float>({-7.0f})},
        {I::ConvertIntegerToReal, Of<int32_t>({(1 << 24) + 1}), Of<float>({16777216.0f})},
        {I::ConvertIntegerToReal, Of<int32_t>({(1 << 24) + 3}), Of<float>({16777220.0f})},
        {I::ConvertIntegerToBoolean, Of<int32_t>({Min}), {1}},
        {I::ConvertIntegerToBoolean, Of<int32_t>({0}), {0}},
        {I::ConvertRealToInteger, Of<float>({2.9f}), Of<int32_t>({2})},
        {I::ConvertRealToInteger, Of<float>({-2.7f}), Of<int32_t>({-2})},
        {I::ConvertRealToInteger, Of<float>({-0.5f}), Of<int32_t>({0})},
        {I::ConvertRealToInteger, Of<float>({-2147483648.0f}), Of<int32_t>({Min})},
        {I::ConvertRealToInteger, Of<float>({2147483520.0f}), Of<int32_t>({2147483520})},
        {I::ConvertRealToInteger, Of<float>({2147483648.0f}), Of<int32_t>({Min})},
        {I::ConvertRealToInteger, Of<float>({3.0e10f}), Of<int32_t>({Min})},
        {I::ConvertRealToInteger, Of<float>({-3.0e9f}), Of<int32_t>({Min})},
        {I::ConvertRealToInteger, Of<float>({NaN}), Of<int32_t>({Min})},
        {I::ConvertRealToInteger, Of<float>({-Infinity}), Of<int32_t>({Min})},
        {I::ConvertRealToBoolean, Of<float>({-0.0f}), {0}},
        {I::ConvertRealToBoolean, Of<float>({NaN}), {1}},
        {I::ConvertRealToBoolean, Of<float>({1e-45f}), {1}},
        {I::ConvertBooleanToInteger, {1}, Of<int32_t>({1})},
        {I::ConvertBooleanToReal, {1}, Of<float>({1.0f})},
        {I::ConvertBooleanToReal, {0}, Of<float>({0.0f})},
        {I::ConvertInteger2ToReal2, Of<int32_t>({3, -4}), Of<float>({3.0f, -4.0f})},
        {I::ConvertReal2ToInteger2, Of<float>({1.5f, -1.5f}), Of<int32_t>({1, -1})},
        {I::ConvertBoolean2ToInteger2, {0, 1}, Of<int32_t>({0, 1})},
        {I::ConvertInteger3ToBoolean3, Of<int32_t>({0, 5, -1}), {0, 1, 1}},
        {I::ConvertReal3ToInteger3, Of<float>({NaN, 7.9f, -1e20f}), Of<int32_t>({Min, 7, Min})},
        {I::ConvertReal3ToBoolean3, Of<float>({0.0f, -0.0f, 0.25f}), {0, 0, 1}},
        {I::ConvertBoolean3ToReal3, {1, 0, 1}, Of<float>({1.0f, 0.0f, 1.0f})},
        {I::ConvertInteger4ToReal4, Of<int32_t>({1, 2, 3, Min}), Of<float>({1.0f, 2.0f, 3.0f, -2147483648.0f})},
        {I::ConvertReal4ToInteger4, Of<float>({0.1f, -0.1f, 1e9f, Infinity}), Of<int32_t>({0, 0, 1000000000, Min})},
        {I::ConvertReal4ToBoolean4, Of<float>({1.0f, 0.0f, NaN, -2.0f}), {1, 0, 1, 1}},
        {I::ConvertBoolean4ToInteger4, {1, 1, 0, 1}, Of<int32_t>({1, 1, 0, 1})},
        {I::ConvertInteger2ToBoolean2, Of<int32_t>({0, -3}), {0, 1}},
        {I::ConvertReal2ToBoolean2, Of<float>({NaN, 0.0f}), {1, 0}},
        {I::ConvertBoolean2ToReal2, {1, 0}, Of<float>({1.0f, 0.0f})},
        {I::ConvertInteger3ToReal3, Of<int32_t>({-1, 0, 16777217}), Of<float>({-1.0f, 0.0f, 16777216.0f})},
        {I::ConvertBoolean3ToInteger3, {0, 1, 1}, Of<int32_t>({0, 1, 1})},
        {I::ConvertInteger4ToBoolean4, Of<int32_t>({1, 0, 0, 9}), {1, 0, 0, 1}},
        {I::ConvertBoolean4ToReal4, {0, 0, 1, 1}, Of<float>({0.0f, 0.0f, 1.0f, 1.0f})},
        {I::ConvertBoolean3ToBoolean, {1, 1, 0}, {0}},
    };
    // Each reduction of N bytes: all true; the last of them false; the byte after them false,
    // which it must not read.
    for (int32_t n = 2; n <= 16; ++n) {
        // Relies on the reductions for 2 to 16 bytes being consecutive in the enum: n = 2 is the
        // named opcode itself, n = 16 the one 14 places on.
        auto opcode = static_cast<I>(static_cast<int32_t>(I::ConvertBoolean2ToBoolean) + n - 2);
        Bytes ones(n, 1), lastFalse(n, 1), nextFalse(16, 1);
        lastFalse[n - 1] = 0;
        // At 16 bytes nothing follows, so this row is then the same as the all-true one.
        if (n < 16) nextFalse[n] = 0;
        cases.push_back({opcode, ones, {1}});
        cases.push_back({opcode, lastFalse, {0}});
        cases.push_back({opcode, nextFalse, {1}});
    }
    std::vector<Function*> functions;
    while (functions.size() < cases.size())
        functions.push_back(Script("Convert", {}, Core::GetInstance().Integer4Type));
    // Needs every function declared, and must come before Write, which adds a slot to each frame.
    LayOut();
    for (size_t i = 0; i < cases.size(); ++i) Write(functions[i], cases[i]);
    Finish();

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Call call(functions[i], &state);
        ExceptionReport report;
        call.Invoke(report);
        ASSERT_FALSE(report.HasPendingException()) << FirstMessage(report);
        Bytes expected(16, Filler);
        std::copy(c.expected.begin(), c.expected.end(), expected.begin());
        // The return slot lies at offset 0 of the frame, so the result is read from the frame
        // base, while the call still exists.
        Bytes result(call.GetFrameBase(), call.GetFrameBase() + 16);
        EXPECT_EQ(result, expected) << "case " << i << ", opcode " << static_cast<int32_t>(c.opcode);
    }
}

}  // namespace
}  // namespace Mivra
