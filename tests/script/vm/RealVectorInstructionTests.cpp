/*
 * Checks the instructions on vectors of two to four Reals, first with tables of single
 * instructions run by RunCases, then with a function assembled by hand. The tables fix how
 * components are computed, which zero divisors raise and how vectors compare. The assembled
 * function works on the fields of a script object, which shows what the tables do not: that a
 * compound assignment writes through a handle into the object, and what state is left when it
 * raises. Its setup runs in a fixed order: declare the class and function, LayOut, emit the code,
 * Finish, then invoke.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "NumericInstructionFixture.hpp"

namespace Mivra {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// The Real one unit in the last place above x.
float Above(float x) { return std::nextafter(x, Infinity); }

using RealVectorInstructionTest = NumericInstructionTest;

// A single zero component in a vector divisor, -0.0 included, raises and makes the whole expected
// result zero, even for components that could be divided. A scalar divisor of zero raises nothing
// and gives infinities, or NaN for 0 / 0 and for modulo.
TEST_F(RealVectorInstructionTest, EveryComponentComputesAsARealAndOnlyVectorDivisorsAreTested) {
    // The rows dividing by 15 pin down the method of scalar division: multiplying by the rounded
    // reciprocal. 3 / 15 rounded once is 0.2f, but 1 / 15 rounds up as a float, and 3 times that
    // lands one unit above 0.2f. Dividing each component directly would fail these rows.
    RunCases({
        {Instruction::AddReal4, R4(1.0f, 16777216.0f, Infinity, 0.5f), R4(2.0f, 1.0f, -Infinity, 0.25f),
         R4(3.0f, 16777216.0f, NaN, 0.75f)},
        {Instruction::SubtractReal2, R2(1.0f, 0.0f), R2(3.0f, 0.0f), R2(-2.0f, 0.0f)},
        {Instruction::MultiplyReal3, R3(2.0f, -0.0f, 3.4e38f), R3(4.0f, 5.0f, 10.0f), R3(8.0f, -0.0f, Infinity)},
        {Instruction::DivideReal3, R3(1.0f, 3.0f, -1.0f), R3(4.0f, 1.5f, NaN), R3(0.25f, 2.0f, NaN)},
        {Instruction::DivideReal2, R2(1.0f, 2.0f), R2(1.0f, 0.0f), R2(0.0f, 0.0f), DivideByZero},
        {Instruction::DivideReal2, R2(1.0f, 2.0f), R2(1.0f, -0.0f), R2(0.0f, 0.0f), DivideByZero},
        {Instruction::ModuloReal2, R2(5.5f, -5.5f), R2(2.0f, 2.0f), R2(1.5f, -1.5f)},
        {Instruction::ModuloReal2, R2(1.0f, 2.0f), R2(0.0f, 1.0f), R2(0.0f, 0.0f), ModuloByZero},
        {Instruction::PowReal2, R2(2.0f, -8.0f), R2(10.0f, 1.0f / 3.0f), R2(1024.0f, NaN)},
        {Instruction::NegateReal2, R2(0.0f, -1.0f), {}, R2(-0.0f, 1.0f)},
        {Instruction::IncrementReal3, R3(-1.0f, 16777216.0f, 0.5f), {}, R3(0.0f, 16777216.0f, 1.5f)},
        {Instruction::DecrementReal4, R4(1.0f, 0.0f, -Infinity, 2.5f), {}, R4(0.0f, -1.0f, -Infinity, 1.5f)},
        {Instruction::ScalarMultiplyReal2, R2(1.5f, -2.0f), R(2.0f), R2(3.0f, -4.0f)},
        {Instruction::ScalarDivideReal3, R3(1.0f, 2.0f, 3.0f), R(2.0f), R3(0.5f, 1.0f, 1.5f)},
        {Instruction::ScalarDivideReal2, R2(3.0f, 6.0f), R(15.0f), R2(Above(0.2f), Above(0.4f))},
        {Instruction::ScalarDivideReal2, R2(1.0f, -2.0f), R(0.0f), R2(Infinity, -Infinity)},
        {Instruction::ScalarDivideReal2, R2(0.0f, 1.0f), R(0.0f), R2(NaN, Infinity)},
        {Instruction::ScalarModuloReal2, R2(5.0f, 1.0f), R(0.0f), R2(NaN, NaN)},
        {Instruction::ScalarModuloReal3, R3(5.5f, -5.5f, 7.0f), R(2.0f), R3(1.5f, -1.5f, 1.0f)},
        {Instruction::ScalarPowReal3, R3(2.0f, 3.0f, -4.0f), R(2.0f), R3(4.0f, 9.0f, 16.0f)},
        {Instruction::AssignmentAddReal2, R2(1.0f, 2.0f), R2(0.5f, -2.0f), R2(1.5f, 0.0f)},
        {Instruction::AssignmentSubtractReal3, R3(1.0f, 2.0f, 3.0f), R3(1.0f, 1.0f, 1.0f), R3(0.0f, 1.0f, 2.0f)},
        {Instruction::AssignmentMultiplyReal4, R4(1.0f, 2.0f, 3.0f, 4.0f), R4(2.0f, 2.0f, 2.0f, -0.0f),
         R4(2.0f, 4.0f, 6.0f, -0.0f)},
        {Instruction::AssignmentDivideReal4, R4(1.0f, 2.0f, 3.0f, 4.0f), R4(1.0f, 1.0f, 1.0f, 0.0f),
         R4(0.0f, 0.0f, 0.0f, 0.0f), DivideByZero},
        {Instruction::AssignmentDivideReal2, R2(1.0f, 2.0f), R2(4.0f, -8.0f), R2(0.25f, -0.25f)},
        {Instruction::AssignmentModuloReal3, R3(7.0f, -7.0f, 1.0f), R3(2.5f, 2.5f, 1.0f), R3(2.0f, -2.0f, 0.0f)},
        {Instruction::AssignmentModuloReal2, R2(1.0f, 2.0f), R2(1.0f, -0.0f), R2(0.0f, 0.0f), ModuloByZero},
        {Instruction::AssignmentPowReal2, R2(9.0f, 0.0f), R2(0.5f, -1.0f), R2(3.0f, Infinity)},
        {Instruction::AssignmentScalarMultiplyReal3, R3(1.0f, 2.0f, 3.0f), R(-1.0f), R3(-1.0f, -2.0f, -3.0f)},
        {Instruction::AssignmentScalarDivideReal2, R2(3.0f, 6.0f), R(15.0f), R2(Above(0.2f), Above(0.4f))},
        {Instruction::AssignmentScalarDivideReal4, R4(1.0f, -1.0f, 0.0f, 2.0f), R(-0.0f),
         R4(-Infinity, Infinity, NaN, -Infinity)},
        {Instruction::AssignmentScalarModuloReal4, R4(1.0f, 2.0f, 3.0f, 4.0f), R(0.0f), R4(NaN, NaN, NaN, NaN)},
        {Instruction::AssignmentScalarPowReal2, R2(4.0f, 0.0f), R(-0.5f), R2(0.5f, Infinity)},
    });
}

// Equality gives one Boolean for the whole vector, so one differing component is enough to make it
// false. The ordering tests compare component by component without tolerance: (1, 5) < (2, 5)
// gives (true, false), and a NaN makes only its own component false.
TEST_F(RealVectorInstructionTest, EqualityIsApproximateAndOrderingGivesOneBooleanPerComponent) {
    // Near 0 a difference of 5e-9 still counts as equal and 2e-8 does not, while the float next
    // above 1, about 1.2e-7 away, is already unequal. The infinite rows fit a tolerance that grows
    // with the operands: Infinity minus Infinity is NaN, which passes no comparison, whereas
    // Infinity against 5 has an infinite difference within an infinite tolerance.
    RunCases({
        {Instruction::TestEqualityReal2, R2(0.0f, 1.0f), R2(5e-9f, 1.0f), B(true)},
        {Instruction::TestEqualityReal2, R2(0.0f, 1.0f), R2(2e-8f, 1.0f), B(false)},
        {Instruction::TestEqualityReal2, R2(0.0f, 1e-9f), R2(0.0f, 0.0f), B(true)},
        {Instruction::TestEqualityReal2, R2(1.0f, 1.0f), R2(Above(1.0f), 1.0f), B(false)},
        {Instruction::TestEqualityReal2, R2(1.0f, 2.0f), R2(1.0f, Above(2.0f)), B(false)},
        {Instruction::TestEqualityReal2, R2(NaN, 1.0f), R2(NaN, 1.0f), B(false)},
        {Instruction::TestInequalityReal2, R2(NaN, 1.0f), R2(NaN, 1.0f), B(true)},
        {Instruction::TestEqualityReal2, R2(Infinity, 0.0f), R2(Infinity, 0.0f), B(false)},
        {Instruction::TestEqualityReal2, R2(Infinity, 0.0f), R2(5.0f, 0.0f), B(true)},
        {Instruction::TestEqualityReal2, R2(Infinity, 0.0f), R2(-Infinity, 0.0f), B(true)},
        {Instruction::TestEqualityReal3, R3(0.0f, -0.0f, 3.0f), R3(-0.0f, 0.0f, 3.0f), B(true)},
        {Instruction::TestInequalityReal3, R3(1.0f, 2.0f, 3.0f), R3(1.0f, 2.0f, 3.0f), B(false)},
        {Instruction::TestEqualityReal4, R4(1.0f, 2.0f, 3.0f, 4.0f), R4(1.0f, 2.0f, 3.0f, 4.5f), B(false)},
        {Instruction::TestInequalityReal4, R4(1.0f, 2.0f, 3.0f, 4.0f), R4(1.0f, 2.0f, 3.0f, 4.5f), B(true)},
        {Instruction::TestLessThanReal2, R2(1.0f, 5.0f), R2(2.0f, 5.0f), B2(true, false)},
        {Instruction::TestLessThanReal2, R2(1.0f, NaN), R2(2.0f, 0.0f), B2(true, false)},
        {Instruction::TestGreaterThanOrEqualToReal2, R2(NaN, 1.0f), R2(0.0f, 1.0f), B2(false, true)},
        {Instruction::TestLessThanOrEqualToReal3, R3(-0.0f, 2.0f, NaN), R3(0.0f, 1.0f, NaN), B3(true, false, false)},
        {Instruction::TestGreaterThanReal4, R4(1.0f, 2.0f, Infinity, -1.0f), R4(0.0f, 2.0f, 1.0f, 1.0f),
         B4(true, false, true, false)},
    });
}

TEST_F(RealVectorInstructionTest, CompoundAssignmentsChangeFieldsInPlaceAndLeaveThemOnErrors) {
    // The class is given room for two fields laid end to end: a Real3 at offset 0 and an Integer2
    // right behind it. The operands and the memcpy calls below rely on these same offsets.
    BoundType* box = ScriptClass("Box", nullptr, static_cast<int32_t>(sizeof(Real3) + sizeof(Integer2)));
    Function* update = Script("Update", OneParameter(box));
    LayOut();
    Assembler code(update);
    // A field operand names the parameter's slot, which holds the handle, and an offset inside the
    // object. The handle is therefore followed when the instruction runs, which is where a null
    // one raises.
    Operand position = Assembler::Field(code.Parameter(0).Offset, 0);
    Operand cell = Assembler::Field(code.Parameter(0).Offset, static_cast<int32_t>(sizeof(Real3)));
    // Taken just before the instruction is emitted, so it is that instruction's own position, to
    // be compared with the program counter after a failure.
    int32_t first = code.Here();
    auto& add = code.Emit<CompoundAssignmentInstruction>(Instruction::AssignmentAddReal3);
    // Left is both the first operand and the destination, so there is no separate result slot to
    // copy back from.
    add.Left = position;
    add.Right = code.Constant(Real3{1.0f, 2.0f, 3.0f});
    int32_t failing = code.Here();
    auto& divide = code.Emit<CompoundAssignmentInstruction>(Instruction::AssignmentDivideInteger2);
    divide.Left = cell;
    // The 0 in the second component is what makes the division raise, although the first component
    // has a valid divisor.
    divide.Right = code.Constant(Integer2{1, 0});
    code.Bare(Instruction::Return);
    Finish();

    Handle object = NewScriptObject(box);
    // The pointer stays usable after the calls because object keeps its own reference to the
    // script object.
    auto* fields = static_cast<unsigned char*>(object.Dereference());
    const Real3 startPosition{0.5f, 0.5f, 0.5f};
    const Integer2 startCell{6, 9};
    std::memcpy(fields, &startPosition, sizeof(Real3));
    std::memcpy(fields + sizeof(Real3), &startCell, sizeof(Integer2));
    // With the object, the addition succeeds and the division raises. With a null handle, the
    // addition already raises, so the second pass cannot touch the fields and the sums below count
    // one addition.
    for (bool null : {false, true}) {
        ExceptionReport report;
        Call call(update, &state);
        call.SetHandle(0, null ? Handle() : object);
        call.Invoke(report);
        EXPECT_EQ(FirstMessage(report),
                  null ? "Attempted to access a member of a null handle" : "Attempted to divide by zero");
        // The frame stays at the instruction that raised, not at the one after it.
        EXPECT_EQ(call.GetFrame()->ProgramCounter, null ? first : failing);
    }
    // The fields are read back from the object's own memory: 0.5 + 1, 0.5 + 2 and 0.5 + 3 show
    // that the addition made before the exception is kept, not rolled back.
    Real3 position3;
    Integer2 cell2;
    std::memcpy(&position3, fields, sizeof(Real3));
    std::memcpy(&cell2, fields + sizeof(Real3), sizeof(Integer2));
    EXPECT_TRUE(position3.X == 1.5f && position3.Y == 2.5f && position3.Z == 3.5f) << "added once, in place";
    EXPECT_TRUE(cell2.X == 6 && cell2.Y == 9) << "a refused division writes nothing";
}

}  // namespace
}  // namespace Mivra
