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
    EXPECT_EQ(binary.Opcode, static_cast<int32_t>(Instruction::AddInteger));
    const auto* bytes = reinterpret_cast<const unsigned char*>(&binary);
    EXPECT_EQ(std::vector<unsigned char>(bytes + sizeof(int32_t), bytes + sizeof(binary)),
              std::vector<unsigned char>(sizeof(binary) - sizeof(int32_t), 0))
        << "every field after the opcode starts as 0";
    const BinaryInstruction emitted = binary;
    code.AtLine(4);
    code.Bare(Instruction::Return);
    EXPECT_EQ(function->CodeSize(), 40u);
    EXPECT_EQ(std::vector<uint32_t>(function->InstructionOffsets.begin(), function->InstructionOffsets.end()),
              (std::vector<uint32_t>{0, 36}));
    Finish();

    ASSERT_EQ(function->ExecutableCode.Size(), 40u);
    EXPECT_EQ(std::memcmp(function->ExecutableCode.begin(), &emitted, sizeof(emitted)), 0);
    EXPECT_EQ(function->GetCodeLocation(36)->PrimaryLine, 4);
    EXPECT_FALSE(function->GetCodeLocation(4).has_value());
}

TEST_F(InstructionFormatTest, RecordsKeepTheirOffsetsAndFieldsAsTheCodeGrows) {
    Function* function = Script("Long");
    LayOut();
    Assembler code(function);
    // Far more than the code's first block: it moves several times while records are emitted.
    constexpr int32_t count = 200;
    for (int32_t i = 0; i < count; ++i) {
        auto& record = code.Emit<BinaryInstruction>(Instruction::AddInteger);
        record.ResultLocal = i;
        code.Emit<UnaryInstruction>(Instruction::NegateInteger).ResultLocal = -i;
    }
    code.Bare(Instruction::Return);
    constexpr uint32_t pair = sizeof(BinaryInstruction) + sizeof(UnaryInstruction);
    ASSERT_EQ(function->CodeSize(), count * pair + sizeof(BareInstruction));
    Finish();

    ASSERT_EQ(function->ExecutableCode.Size(), count * pair + sizeof(BareInstruction));
    ASSERT_EQ(function->InstructionOffsets.Size(), 2u * count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        const auto& binary = *function->CodeAt<BinaryInstruction>(i * pair);
        const auto& unary = *function->CodeAt<UnaryInstruction>(i * pair + sizeof(BinaryInstruction));
        ASSERT_EQ(*function->InstructionOffsets[2 * i], i * pair);
        ASSERT_EQ(binary.Opcode, static_cast<int32_t>(Instruction::AddInteger));
        ASSERT_EQ(binary.ResultLocal, static_cast<int32_t>(i));
        ASSERT_EQ(unary.Opcode, static_cast<int32_t>(Instruction::NegateInteger));
        ASSERT_EQ(unary.ResultLocal, -static_cast<int32_t>(i));
    }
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
