/*
 * Pins the numeric values of the Opcode enum by comparing chosen members with literal numbers. The
 * other operator tests compute expected opcodes from the first number of a block or take them from
 * the enum, so a shifted member would otherwise be hard to trace. The cases are a plain table that
 * one loop walks.
 */
#include <gtest/gtest.h>

#include "script/compiler/operators/Opcode.hpp"

namespace Mivra {
namespace {

// The numbers that the instruction set fixes: the ends of every block, and samples inside.
TEST(OpcodeTest, FamilyBlocksAndNamedOpcodesHaveTheirNumbers) {
    // Number is written out as a literal and not derived from a neighbour, so that an insertion in
    // the enum cannot move both sides together.
    struct Case {
        Opcode Code;
        int32_t Number;
    };
    // Both ends of a block together pin its length: CopyInteger at 34 and
    // TestGreaterThanOrEqualToInteger at 55 leave room for 22 operations, and CopyInteger2 follows
    // at 56. The last row checks that InstructionCount is 407, one past AnyDynamicMemberSet at
    // 406, so an opcode appended at the end has to change this table too.
    const Case cases[] = {
        {Opcode::InvalidInstruction, 0},
        {Opcode::InternalDebugBreakpoint, 1},
        {Opcode::DeleteObject, 22},
        {Opcode::BitwiseNotInteger, 23},
        {Opcode::AssignmentBitwiseAndInteger, 33},
        {Opcode::CopyInteger, 34},
        {Opcode::TestGreaterThanOrEqualToInteger, 55},
        {Opcode::CopyInteger2, 56},
        {Opcode::TestGreaterThanOrEqualToInteger2, 77},
        {Opcode::ScalarMultiplyInteger2, 78},
        {Opcode::AssignmentScalarPowInteger2, 85},
        {Opcode::CopyInteger3, 86},
        {Opcode::AssignmentScalarPowInteger3, 115},
        {Opcode::CopyInteger4, 116},
        {Opcode::AssignmentScalarPowInteger4, 145},
        {Opcode::BitwiseNotInteger2, 146},
        {Opcode::AssignmentBitwiseAndInteger2, 156},
        {Opcode::BitwiseNotInteger3, 157},
        {Opcode::BitwiseNotInteger4, 168},
        {Opcode::AssignmentBitwiseAndInteger4, 178},
        {Opcode::CopyReal, 179},
        {Opcode::TestGreaterThanOrEqualToReal, 200},
        {Opcode::CopyReal2, 201},
        {Opcode::AssignmentScalarPowReal2, 230},
        {Opcode::CopyReal3, 231},
        {Opcode::CopyReal4, 261},
        {Opcode::AssignmentScalarPowReal4, 290},
        {Opcode::CopyDoubleReal, 291},
        {Opcode::TestGreaterThanOrEqualToDoubleReal, 312},
        {Opcode::BitwiseNotDoubleInteger, 313},
        {Opcode::AssignmentBitwiseAndDoubleInteger, 323},
        {Opcode::CopyDoubleInteger, 324},
        {Opcode::TestGreaterThanOrEqualToDoubleInteger, 345},
        {Opcode::TestInequalityBoolean, 346},
        {Opcode::TestEqualityValue, 355},
        {Opcode::CopyBoolean, 356},
        {Opcode::CopyValue, 360},
        {Opcode::LogicalNotBoolean, 361},
        {Opcode::ConvertIntegerToReal, 362},
        {Opcode::ConvertBooleanToReal, 367},
        {Opcode::ConvertInteger2ToReal2, 368},
        {Opcode::ConvertBoolean2ToReal2, 373},
        {Opcode::ConvertInteger3ToReal3, 374},
        {Opcode::ConvertBoolean4ToReal4, 385},
        {Opcode::ConvertBoolean2ToBoolean, 386},
        {Opcode::ConvertBoolean16ToBoolean, 400},
        {Opcode::ConvertStringToStringRangeExtended, 401},
        {Opcode::ConvertDowncast, 402},
        {Opcode::ConvertToAny, 403},
        {Opcode::ConvertFromAny, 404},
        {Opcode::AnyDynamicMemberGet, 405},
        {Opcode::AnyDynamicMemberSet, 406},
        {static_cast<Opcode>(InstructionCount), 407},
    };
    // EXPECT_EQ lets the loop go on, so one inserted member shows up as a run of mismatches; the
    // first of them marks the block where the shift begins.
    for (const Case& c : cases) EXPECT_EQ(static_cast<int32_t>(c.Code), c.Number);
}

}  // namespace
}  // namespace Mivra
