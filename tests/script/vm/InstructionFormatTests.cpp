#include <cstring>
#include <vector>

#include "ExecutorFixture.hpp"

namespace Mivra {
namespace {

using InstructionFormatTest = ExecutorTest;

TEST_F(InstructionFormatTest, RecordsAreZeroFilledAndLaidEndToEndWithTheirLocations) {
    Function* function = Script("Records");
    LayOut();
    Assembler code(function);
    code.AtLine(3);
    auto& binary = code.Emit<BinaryInstruction>(Instruction::AddInteger);
    code.AtLine(4);
    code.Bare(Instruction::Return);
    EXPECT_EQ(function->CodeSize, 40u);
    EXPECT_EQ(std::vector<uint32_t>(function->InstructionOffsets.begin(), function->InstructionOffsets.end()),
              (std::vector<uint32_t>{0, 36}));
    EXPECT_EQ(binary.Opcode, static_cast<int32_t>(Instruction::AddInteger));
    const auto* bytes = reinterpret_cast<const unsigned char*>(&binary);
    EXPECT_EQ(std::vector<unsigned char>(bytes + sizeof(int32_t), bytes + sizeof(binary)),
              std::vector<unsigned char>(sizeof(binary) - sizeof(int32_t), 0))
        << "every field after the opcode starts as 0";
    // The code pages are freed once the executable code is built.
    const BinaryInstruction emitted = binary;
    Finish();

    ASSERT_EQ(function->ExecutableCode.Size(), 40u);
    EXPECT_EQ(std::memcmp(function->ExecutableCode.begin(), &emitted, sizeof(emitted)), 0);
    EXPECT_EQ(function->GetCodeLocation(36)->PrimaryLine, 4);
    EXPECT_FALSE(function->GetCodeLocation(4).has_value());
}

TEST_F(InstructionFormatTest, ARecordThatWouldFillThePageExactlyStartsANewOneButKeepsItsOffset) {
    Function* function = Script("Pages");
    LayOut();
    Assembler code(function);
    // 3 records of 36 bytes and 4 of 32 use 236 bytes of the first 256-byte page.
    for (int i = 0; i < 3; ++i) code.Emit<BinaryInstruction>(Instruction::AddInteger);
    for (int i = 0; i < 4; ++i) code.Emit<InstanceDelegateInstruction>(Instruction::CreateInstanceDelegate);
    ASSERT_EQ(code.Here(), 236);
    code.Emit<UnaryInstruction>(Instruction::NegateInteger);
    EXPECT_EQ(function->CodePages.PageCount(), 2u) << "256 - 236 is not more than 20";
    EXPECT_EQ(*function->InstructionOffsets.Back(), 236u);
    Finish();

    ASSERT_EQ(function->ExecutableCode.Size(), 256u);
    int32_t opcode;
    std::memcpy(&opcode, function->ExecutableCode.begin() + 236, sizeof(opcode));
    EXPECT_EQ(opcode, static_cast<int32_t>(Instruction::NegateInteger));
}

TEST_F(InstructionFormatTest, ConstantsAreFoundOnEveryPageOfTheConstantArea) {
    Function* sum = Script("Sum", {}, integer);
    LayOut();
    Assembler code(sum);
    // Constants of 4 bytes fill the first 512-byte page up to offset 504; offset 700 is byte 188
    // of the second page.
    std::vector<Operand> constants;
    for (int32_t i = 0; i < 200; ++i) constants.push_back(code.Constant(i * 11));
    ASSERT_EQ(constants[126].Offset, 504);
    ASSERT_EQ(constants[174].Offset, 700);
    int32_t total = code.Slot(4);
    code.Binary(Instruction::AddInteger, constants[126], constants[174], total);
    code.ReturnValue(Instruction::CopyInteger, Assembler::Local(total));
    Finish();

    ExceptionReport report;
    EXPECT_EQ(RunInteger(sum, {}, report), (126 + 174) * 11);
    EXPECT_FALSE(report.HasPendingException());
}

}  // namespace
}  // namespace Mivra
