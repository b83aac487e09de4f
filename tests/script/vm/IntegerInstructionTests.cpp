/*
 * Runs each 32-bit integer opcode of a table in a small script function of its own and compares
 * the result or the exception message. Write picks the record layout from the instruction's size
 * and puts the operands where that layout expects them. The result local is filled with a known
 * pattern first, so a test opcode that writes more than its one Boolean byte is noticed. Functions
 * are declared, laid out, written and finished for the whole table before the first one runs.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ExecutorFixture.hpp"

namespace Mivra {
namespace {

constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();
// What a result slot holds before the instruction: a Boolean result changes its first byte only.
constexpr int32_t Filler = 0x55555555;

// Opcodes with one operand leave right at 0, and it is passed but not used. With a message set,
// expected is not compared.
struct Case {
    Instruction opcode;
    int32_t left;
    int32_t right;
    // The Integer result, or the Boolean byte of a test.
    int32_t expected;
    // The exception instead of a result.
    const char* message = "";
};

// Tells which opcodes write a one-byte Boolean, since their expected value has to be merged with
// the filler before comparing.
bool IsTest(Instruction opcode) {
    switch (opcode) {
    case Instruction::TestEqualityInteger:
    case Instruction::TestInequalityInteger:
    case Instruction::TestLessThanInteger:
    case Instruction::TestLessThanOrEqualToInteger:
    case Instruction::TestGreaterThanInteger:
    case Instruction::TestGreaterThanOrEqualToInteger:
        return true;
    default:
        return false;
    }
}

class IntegerInstructionTest : public ExecutorTest {
protected:
    // Op(left, right) : Integer runs the opcode in the record of its kind on its two
    // parameters, the left one in a local when the instruction changes it.
    void Write(Function* function, Instruction opcode) {
        Assembler code(function);
        int32_t local = code.Slot(4);
        Operand value = Assembler::Local(local);
        // Comes before the instruction, so that bytes it does not write still hold the pattern
        // when the local is returned.
        code.Copy(Instruction::CopyInteger, code.Constant(Filler), value, CopyTarget::InitializeLocal);
        // The size stands for the kind of record, which works because the three layouts named here
        // differ in size.
        switch (GetInstructionSize(opcode)) {
        case sizeof(BinaryInstruction):
            code.Binary(opcode, code.Parameter(0), code.Parameter(1), local);
            break;
        case sizeof(CompoundAssignmentInstruction): {
            // A compound assignment changes its left operand in place, so the parameter replaces
            // the filler in the local, which is also what gets returned.
            code.Copy(Instruction::CopyInteger, code.Parameter(0), value, CopyTarget::Assign);
            auto& record = code.Emit<CompoundAssignmentInstruction>(opcode);
            record.Left = value;
            record.Right = code.Parameter(1);
            break;
        }
        case sizeof(UnaryInstruction): {
            auto& record = code.Emit<UnaryInstruction>(opcode);
            record.Value = code.Parameter(0);
            record.ResultLocal = local;
            break;
        }
        default:
            // The remaining opcodes also work in place on a single operand, so the value has to be
            // in the local first.
            code.Copy(Instruction::CopyInteger, code.Parameter(0), value, CopyTarget::Assign);
            code.OnOperand(opcode, value);
        }
        // Returns all four bytes, also for a Boolean, so the caller sees the three that should be
        // untouched.
        code.ReturnValue(Instruction::CopyInteger, value);
    }
};

TEST_F(IntegerInstructionTest, EveryOperationWrapsAndOnlyZeroDivisorsRaise) {
    // Results are kept modulo 2^32: 65536 * 65536 gives 0 and 2 to the 31st gives Min. Division
    // truncates toward zero and the remainder takes the dividend's sign, so -7 and 2 give -3 and
    // -1. Min by -1 wraps to Min with remainder 0 and raises nothing. A negative exponent gives 0,
    // even for base 0. Shift counts use their low five bits: 33 shifts by 1, -1 by 31 and 36 by 4,
    // so -64 becomes -4.
    const std::vector<Case> cases = {
        {Instruction::AddInteger, Max, 1, Min},
        {Instruction::SubtractInteger, Min, 1, Max},
        {Instruction::MultiplyInteger, 65536, 65536, 0},
        {Instruction::MultiplyInteger, -3, 7, -21},
        {Instruction::DivideInteger, 7, -2, -3},
        {Instruction::DivideInteger, -7, 2, -3},
        {Instruction::DivideInteger, Min, -1, Min},
        {Instruction::DivideInteger, 5, 0, 0, "Attempted to divide by zero"},
        {Instruction::ModuloInteger, -7, 2, -1},
        {Instruction::ModuloInteger, 7, -2, 1},
        {Instruction::ModuloInteger, 0, 5, 0},
        {Instruction::ModuloInteger, Min, -1, 0},
        {Instruction::ModuloInteger, 5, 0, 0, "Attempted to modulo by zero"},
        {Instruction::PowInteger, 2, 10, 1024},
        {Instruction::PowInteger, -2, 3, -8},
        {Instruction::PowInteger, 0, 0, 1},
        {Instruction::PowInteger, 5, -1, 0},
        {Instruction::PowInteger, 0, -1, 0},
        {Instruction::PowInteger, 2, 31, Min},
        {Instruction::PowInteger, 2, 32, 0},
        {Instruction::PowInteger, 3, 40, 689956897},
        {Instruction::NegateInteger, Min, 0, Min},
        {Instruction::NegateInteger, 5, 0, -5},
        {Instruction::IncrementInteger, Max, 0, Min},
        {Instruction::DecrementInteger, Min, 0, Max},
        {Instruction::BitwiseNotInteger, 0, 0, -1},
        {Instruction::BitshiftLeftInteger, 1, 33, 2},
        {Instruction::BitshiftLeftInteger, 1, -1, Min},
        {Instruction::BitshiftRightInteger, -8, 1, -4},
        {Instruction::BitshiftRightInteger, -1, 31, -1},
        {Instruction::BitshiftRightInteger, 5, 32, 5},
        {Instruction::BitwiseOrInteger, 12, 3, 15},
        {Instruction::BitwiseXorInteger, 12, 10, 6},
        {Instruction::BitwiseAndInteger, 12, 10, 8},
        {Instruction::AssignmentAddInteger, 5, 3, 8},
        {Instruction::AssignmentSubtractInteger, 5, 3, 2},
        {Instruction::AssignmentMultiplyInteger, 5, 3, 15},
        {Instruction::AssignmentDivideInteger, -9, 2, -4},
        {Instruction::AssignmentDivideInteger, 9, 0, 0, "Attempted to divide by zero"},
        {Instruction::AssignmentModuloInteger, -9, 2, -1},
        {Instruction::AssignmentModuloInteger, 9, 0, 0, "Attempted to modulo by zero"},
        {Instruction::AssignmentPowInteger, 2, 5, 32},
        {Instruction::AssignmentBitshiftLeftInteger, 1, 4, 16},
        {Instruction::AssignmentBitshiftRightInteger, -64, 36, -4},
        {Instruction::AssignmentBitwiseOrInteger, 8, 1, 9},
        {Instruction::AssignmentBitwiseXorInteger, 9, 1, 8},
        {Instruction::AssignmentBitwiseAndInteger, 9, 3, 1},
        {Instruction::TestEqualityInteger, 3, 3, 1},
        {Instruction::TestInequalityInteger, 3, 3, 0},
        {Instruction::TestLessThanInteger, Min, Max, 1},
        {Instruction::TestLessThanOrEqualToInteger, 2, 2, 1},
        {Instruction::TestGreaterThanInteger, 1, 2, 0},
        {Instruction::TestGreaterThanOrEqualToInteger, -1, 0, 0},
    };
    std::vector<Function*> functions;
    while (functions.size() < cases.size()) functions.push_back(Script("Op", TwoParameters(integer), integer));
    LayOut();
    // Code is written only after LayOut has run for all the functions, and Finish follows once the
    // last one is written.
    for (size_t i = 0; i < cases.size(); ++i) Write(functions[i], cases[i].opcode);
    Finish();

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::string what = "opcode " + std::to_string(static_cast<int32_t>(c.opcode)) + " on " +
                           std::to_string(c.left) + ", " + std::to_string(c.right);
        ExceptionReport report;
        int32_t result = RunInteger(functions[i], {c.left, c.right}, report);
        // An empty message means no exception is expected, so this one comparison catches a
        // missing exception as well as an unexpected one.
        EXPECT_EQ(FirstMessage(report), c.message) << what;
        if (*c.message != '\0') continue;
        // For a test the upper three bytes must still be filler: 0x55555500 | 1 gives 0x55555501
        // for true.
        EXPECT_EQ(result, IsTest(c.opcode) ? (Filler & ~0xFF) | c.expected : c.expected) << what;
    }
}

}  // namespace
}  // namespace Mivra
