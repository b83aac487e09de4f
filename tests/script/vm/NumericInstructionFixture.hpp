/*
 * Runs tables of numeric instructions through the executor and compares the result of each with
 * the expected value. A NumericValue carries its bytes together with its script type, so a case
 * can be listed as plain values and still give the signature of its function. RunCases declares
 * one function per case, lays out the frames, writes the bodies and finishes; only then does it
 * call the functions, copying the operand bytes into the argument slots. The size of an
 * instruction's record decides which body is written for it.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "ExecutorFixture.hpp"
#include "script/library/values/VectorTypes.hpp"

namespace Mivra {

inline constexpr const char* DivideByZero = "Attempted to divide by zero";
inline constexpr const char* ModuloByZero = "Attempted to modulo by zero";

// An operand or result of a numeric instruction: its script type, its bytes and how its
// components compare. Reals match when their bits match or both are NaNs, so -0.0 differs from
// 0.0 but NaNs of any payload agree.
struct NumericValue {
    enum class Kind { Integer, DoubleInteger, Real, DoubleReal, Boolean };

    NumericValue() = default;
    // The kind follows from the C++ type. What is not a boolean, int64_t, double, float or real
    // vector falls through to Integer, which is right for int32_t and the integer vectors. T must
    // fit in the 16 bytes of the buffer and be copyable byte by byte.
    template <typename T>
    explicit NumericValue(const T& value) : type(TypeId<T>()), size(sizeof(T)) {
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, Boolean2> || std::is_same_v<T, Boolean3> ||
                      std::is_same_v<T, Boolean4>)
            kind = Kind::Boolean;
        else if constexpr (std::is_same_v<T, int64_t>)
            kind = Kind::DoubleInteger;
        else if constexpr (std::is_same_v<T, double>)
            kind = Kind::DoubleReal;
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Real2> || std::is_same_v<T, Real3> ||
                           std::is_same_v<T, Real4>)
            kind = Kind::Real;
        else
            kind = Kind::Integer;
    }

    // The size of one component, not of the whole value: 12 bytes of kind Real hold 12 / 4 = 3
    // components. Matches and Text both take their loop count from this division.
    uint32_t ComponentSize() const {
        switch (kind) {
        case Kind::Boolean: return 1;
        case Kind::Integer:
        case Kind::Real: return 4;
        default: return 8;
        }
    }

    // The index counts components of type C, not bytes. Copying with memcpy keeps the read valid
    // whatever the alignment of the buffer.
    template <typename C>
    C Component(uint32_t index) const {
        C component;
        std::memcpy(&component, bytes + index * sizeof(C), sizeof(C));
        return component;
    }

    // Kind and size are taken from this value alone, so actual must have the same layout. RunCases
    // ensures that by copying the expected value and replacing only its bytes.
    bool Matches(const NumericValue& actual) const {
        for (uint32_t i = 0; i < size / ComponentSize(); ++i) {
            if (kind == Kind::Real && std::isnan(Component<float>(i)) && std::isnan(actual.Component<float>(i))) continue;
            if (kind == Kind::DoubleReal && std::isnan(Component<double>(i)) &&
                std::isnan(actual.Component<double>(i)))
                continue;
            if (std::memcmp(bytes + i * ComponentSize(), actual.bytes + i * ComponentSize(), ComponentSize()) != 0)
                return false;
        }
        return true;
    }

    std::string Text() const {
        std::ostringstream text;
        // Seventeen significant digits tell any two different doubles apart, so a mismatch in the
        // last bit still shows in the failure text.
        text.precision(17);
        text << "(";
        for (uint32_t i = 0; i < size / ComponentSize(); ++i) {
            if (i != 0) text << ", ";
            switch (kind) {
            case Kind::Integer: text << Component<int32_t>(i); break;
            case Kind::DoubleInteger: text << Component<int64_t>(i); break;
            case Kind::Real: text << Component<float>(i); break;
            case Kind::DoubleReal: text << Component<double>(i); break;
            // The widening to int makes the stream print 0 or 1; a uint8_t would be printed as a
            // character.
            case Kind::Boolean: text << int{Component<uint8_t>(i)}; break;
            }
        }
        text << ")";
        return text.str();
    }

    // Stays null in a default-made value, which is how Right sees that a case has no right
    // operand.
    Type* type = nullptr;
    uint32_t size = 0;
    Kind kind = Kind::Integer;
    unsigned char bytes[16] = {};
};

inline NumericValue I(int32_t x) { return NumericValue(x); }
inline NumericValue I2(int32_t x, int32_t y) { return NumericValue(Integer2{x, y}); }
inline NumericValue I3(int32_t x, int32_t y, int32_t z) { return NumericValue(Integer3{x, y, z}); }
inline NumericValue I4(int32_t x, int32_t y, int32_t z, int32_t w) { return NumericValue(Integer4{x, y, z, w}); }
inline NumericValue R(float x) { return NumericValue(x); }
inline NumericValue R2(float x, float y) { return NumericValue(Real2{x, y}); }
inline NumericValue R3(float x, float y, float z) { return NumericValue(Real3{x, y, z}); }
inline NumericValue R4(float x, float y, float z, float w) { return NumericValue(Real4{x, y, z, w}); }
inline NumericValue L(int64_t x) { return NumericValue(x); }
inline NumericValue D(double x) { return NumericValue(x); }
inline NumericValue B(bool x) { return NumericValue(x); }
inline NumericValue B2(bool x, bool y) { return NumericValue(Boolean2{x, y}); }
inline NumericValue B3(bool x, bool y, bool z) { return NumericValue(Boolean3{x, y, z}); }
inline NumericValue B4(bool x, bool y, bool z, bool w) { return NumericValue(Boolean4{x, y, z, w}); }

// One instruction on its operands: what it gives, or the exception it raises instead. A unary
// or step instruction has no right operand.
struct NumericCase {
    Instruction opcode;
    NumericValue left;
    NumericValue right;
    NumericValue expected;
    // Empty when the case gives a result. Otherwise the raised message must equal this text and
    // the result is not looked at.
    const char* message = "";
};

// Runs each case as a function Op(left, right) that applies the opcode in the record of its
// kind and returns the result; a compound assignment or step changes a local copy of left.
class NumericInstructionTest : public ExecutorTest {
protected:
    // functions[i] belongs to cases[i] in all three loops. The frames are laid out once every
    // function is declared, and the bodies need those frames, so the loops cannot be merged.
    void RunCases(const std::vector<NumericCase>& cases) {
        std::vector<Function*> functions;
        for (const NumericCase& c : cases)
            functions.push_back(Script("Op", TwoParameters(c.left.type, Right(c).type), c.expected.type));
        LayOut();
        for (size_t i = 0; i < cases.size(); ++i) Write(functions[i], cases[i]);
        Finish();

        for (size_t i = 0; i < cases.size(); ++i) {
            const NumericCase& c = cases[i];
            std::string what = "opcode " + std::to_string(static_cast<int32_t>(c.opcode)) + " on " + c.left.Text() +
                               ", " + Right(c).Text();
            ExceptionReport report;
            Call call(functions[i], &state);
            std::memcpy(call.GetArgumentPointer(0, c.left.size, nullptr, 0, 1), c.left.bytes, c.left.size);
            std::memcpy(call.GetArgumentPointer(1, Right(c).size, nullptr, 0, 1), Right(c).bytes, Right(c).size);
            call.Invoke(report);
            EXPECT_EQ(FirstMessage(report), c.message) << what;
            // A raised exception leaves no result to compare. Such a case still needs an expected
            // value, because its type and size shape the function and its result slot.
            if (*c.message != '\0') continue;
            NumericValue result = c.expected;
            std::memcpy(result.bytes, call.GetArgumentPointer(Call::ReturnIndex, result.size, nullptr, 0, 0),
                        result.size);
            EXPECT_TRUE(c.expected.Matches(result))
                << what << " gives " << result.Text() << ", expected " << c.expected.Text();
        }
    }

private:
    // A case without a right operand passes left a second time, so every function can have two
    // parameters; the unary and step bodies do not read the second.
    static const NumericValue& Right(const NumericCase& c) { return c.right.type != nullptr ? c.right : c.left; }

    // Each branch leaves its result in the same local slot, from which the shared ending copies it
    // to the return slot. The record sizes are case labels, so two kinds of record with equal
    // sizes would not compile.
    void Write(Function* function, const NumericCase& c) {
        Assembler code(function);
        int32_t local = code.Slot(c.expected.size);
        Operand result = Assembler::Local(local);
        switch (GetInstructionSize(c.opcode)) {
        case sizeof(BinaryInstruction):
            code.Binary(c.opcode, code.Parameter(0), code.Parameter(1), local, static_cast<int32_t>(c.left.size));
            break;
        case sizeof(CompoundAssignmentInstruction): {
            // The instruction writes its result over its left operand, so left must be in the
            // result slot before it runs.
            CopyLeft(code, c, result);
            auto& record = code.Emit<CompoundAssignmentInstruction>(c.opcode);
            record.Left = result;
            record.Right = code.Parameter(1);
            break;
        }
        case sizeof(UnaryInstruction): {
            auto& record = code.Emit<UnaryInstruction>(c.opcode);
            record.Value = code.Parameter(0);
            record.ResultLocal = local;
            break;
        }
        // A record of any other size is taken for a step instruction, which has one operand that
        // it both reads and changes.
        default:
            CopyLeft(code, c, result);
            code.OnOperand(c.opcode, result);
        }
        code.Copy(Instruction::CopyValue, result, Assembler::ReturnSlot(), CopyTarget::InitializeReturn,
                  static_cast<int32_t>(c.expected.size));
        code.Bare(Instruction::Return);
    }

    static void CopyLeft(Assembler& code, const NumericCase& c, Operand local) {
        code.Copy(Instruction::CopyValue, code.Parameter(0), local, CopyTarget::InitializeLocal,
                  static_cast<int32_t>(c.left.size));
    }
};

}  // namespace Mivra
