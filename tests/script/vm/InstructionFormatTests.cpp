/*
 * Checks how instruction records are stored in a function: their bytes, offsets, source locations
 * and constants. Each test declares its functions, calls LayOut, emits records through an
 * Assembler and then finishes the code, after which the stored bytes and offsets are compared with
 * what was emitted. One test builds code in lent CodeBuffers and holds it against a function built
 * without them. The last one executes its function to show that constants are found beyond the
 * first page.
 */
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "ExecutorFixture.hpp"
#include "script/types/CodeBuffers.hpp"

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
    // Skips the four opcode bytes and compares the rest with as many zeros, which covers all
    // operands and the result at once.
    EXPECT_EQ(std::vector<unsigned char>(bytes + sizeof(int32_t), bytes + sizeof(binary)),
              std::vector<unsigned char>(sizeof(binary) - sizeof(int32_t), 0))
        << "every field after the opcode starts as 0";
    // Copied now because the next record may make the code grow and move, which would leave the
    // reference dangling.
    const BinaryInstruction emitted = binary;
    code.AtLine(4);
    code.Bare(Instruction::Return);
    // A BinaryInstruction takes 36 bytes and the bare Return 4, so the records start at 0 and 36
    // and end at 40.
    EXPECT_EQ(function->CodeSize(), 40u);
    EXPECT_EQ(std::vector<uint32_t>(function->Code->InstructionOffsets.begin(), function->Code->InstructionOffsets.end()),
              (std::vector<uint32_t>{0, 36}));
    Finish();

    ASSERT_EQ(function->Code->ExecutableCode.Size(), 40u);
    EXPECT_EQ(std::memcmp(function->Code->ExecutableCode.begin(), &emitted, sizeof(emitted)), 0);
    EXPECT_EQ(function->GetCodeLocation(36)->PrimaryLine, 4);
    EXPECT_FALSE(function->GetCodeLocation(4).has_value());
}

// A function's records may come from code of several names, as a constructor's from its class's
// field initialisers: each record keeps its own, also where a name comes back after another.
TEST_F(InstructionFormatTest, RecordsFromCodeOfSeveralNamesKeepEachTheirOwn) {
    Function* function = Script("Mixed");
    LayOut();
    Assembler code(function);
    const std::vector<std::pair<const char*, int32_t>> places = {
        {"First", 3}, {"First", 4}, {"Second", 4}, {"First", 4}, {"Third", 5}, {"Second", 6}};
    std::vector<int32_t> offsets;
    for (const auto& [name, line] : places) {
        code.InScope(Vorn::String(name), Vorn::String("Run"));
        code.AtLine(line);
        // Read before the record is emitted, so it is the offset at which that record will start.
        offsets.push_back(code.Here());
        code.Bare(Instruction::Return);
    }
    Finish();

    for (size_t i = 0; i < places.size(); ++i) {
        const std::optional<CodeLocation> location = function->GetCodeLocation(offsets[i]);
        ASSERT_TRUE(location.has_value()) << i;
        EXPECT_STREQ(location->ClassName.Data(), places[i].first) << i;
        EXPECT_EQ(location->PrimaryLine, places[i].second) << i;
        EXPECT_STREQ(location->LibraryName.Data(), "Test") << i;
    }
}

TEST_F(InstructionFormatTest, RecordsKeepTheirOffsetsAndFieldsAsTheCodeGrows) {
    Function* function = Script("Long");
    LayOut();
    Assembler code(function);
    // Far more than the code's first block: it moves several times while records are emitted.
    constexpr int32_t count = 200;
    for (int32_t i = 0; i < count; ++i) {
        auto& record = code.Emit<BinaryInstruction>(Instruction::AddInteger);
        // Written before the next Emit, which may move the block this reference points into.
        record.ResultLocal = i;
        code.Emit<UnaryInstruction>(Instruction::NegateInteger).ResultLocal = -i;
    }
    code.Bare(Instruction::Return);
    constexpr uint32_t pair = sizeof(BinaryInstruction) + sizeof(UnaryInstruction);
    ASSERT_EQ(function->CodeSize(), count * pair + sizeof(BareInstruction));
    Finish();

    ASSERT_EQ(function->Code->ExecutableCode.Size(), count * pair + sizeof(BareInstruction));
    // Two records per round and the closing Return: 2 * 200 + 1 = 401 offsets.
    ASSERT_EQ(function->Code->InstructionOffsets.Size(), 2u * count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        // Round i starts at i * pair with its binary record, and the unary one follows directly.
        // Opposite signs of i in the two results would reveal records that were swapped or
        // overwritten during a move.
        const auto& binary = *function->CodeAt<BinaryInstruction>(i * pair);
        const auto& unary = *function->CodeAt<UnaryInstruction>(i * pair + sizeof(BinaryInstruction));
        ASSERT_EQ(*function->Code->InstructionOffsets[2 * i], i * pair);
        ASSERT_EQ(binary.Opcode, static_cast<int32_t>(Instruction::AddInteger));
        ASSERT_EQ(binary.ResultLocal, static_cast<int32_t>(i));
        ASSERT_EQ(unary.Opcode, static_cast<int32_t>(Instruction::NegateInteger));
        ASSERT_EQ(unary.ResultLocal, -static_cast<int32_t>(i));
    }
}

// Two records per line from the first line to the last.
void EmitLines(Function* function, int32_t first, int32_t last) {
    // A new Assembler carries on at the end of the function's code, which lets a caller emit one
    // function in several parts.
    Assembler code(function);
    for (int32_t line = first; line <= last; ++line) {
        code.AtLine(line);
        code.Emit<BinaryInstruction>(Instruction::AddInteger).ResultLocal = line;
        code.Emit<UnaryInstruction>(Instruction::NegateInteger).ResultLocal = -line;
    }
}

// Sixty lines and a Return: more than the first blocks of the code, offsets and location runs.
constexpr int32_t LineCount = 60;

void EmitReturn(Function* function) { Assembler(function).Bare(Instruction::Return); }

// Compares code bytes, offsets, location runs and lines with the reference. The size assertion
// returns from this helper before memcmp could read past a shorter block, but the calling test
// goes on.
void ExpectSameCode(const Function& function, const Function& reference) {
    ASSERT_EQ(function.Code->ExecutableCode.Size(), reference.Code->ExecutableCode.Size());
    EXPECT_EQ(std::memcmp(function.Code->ExecutableCode.begin(), reference.Code->ExecutableCode.begin(),
                          reference.Code->ExecutableCode.Size()),
              0);
    EXPECT_EQ(std::vector<uint32_t>(function.Code->InstructionOffsets.begin(), function.Code->InstructionOffsets.end()),
              std::vector<uint32_t>(reference.Code->InstructionOffsets.begin(), reference.Code->InstructionOffsets.end()));
    EXPECT_EQ(function.Code->LocationRuns.Size(), reference.Code->LocationRuns.Size());
    for (uint32_t offset : reference.Code->InstructionOffsets)
        EXPECT_EQ(function.GetCodeLocation(static_cast<int32_t>(offset))->PrimaryLine,
                  reference.GetCodeLocation(static_cast<int32_t>(offset))->PrimaryLine);
    // A finished function keeps blocks of just its size, the end mark's room included.
    EXPECT_EQ(function.Code->ExecutableCode.Capacity(), function.CodeSize() + sizeof(int32_t));
    // Equal size and capacity mean that nothing of the larger room used while emitting stays with
    // the function.
    EXPECT_EQ(function.Code->InstructionOffsets.Capacity(), function.Code->InstructionOffsets.Size());
    EXPECT_EQ(function.Code->LocationRuns.Capacity(), function.Code->LocationRuns.Size());
}

TEST_F(InstructionFormatTest, FunctionsEmittedInLentBuffersGetTheSameCodeOffsetsAndLocations) {
    Function* reference = Script("Reference");
    Function* outer = Script("Outer");
    Function* inner = Script("Inner");
    Function* next = Script("Next");
    LayOut();
    EmitLines(reference, 1, LineCount);
    EmitReturn(reference);
    reference->FinishCode();

    // The inner function is emitted, in buffers of its own, halfway through the outer one.
    CodeBuffers outerBuffers;
    // Two sets are needed because the outer function is still open in the first while the inner
    // one is being emitted.
    CodeBuffers innerBuffers;
    BorrowCodeBuffers(*outer, outerBuffers);
    EmitLines(outer, 1, LineCount / 2);
    BorrowCodeBuffers(*inner, innerBuffers);
    EmitLines(inner, 1, LineCount);
    EmitReturn(inner);
    // Must get the same buffers that were lent to this function; afterwards they are empty and can
    // be lent again.
    FinishCode(*inner, innerBuffers);
    EmitLines(outer, LineCount / 2 + 1, LineCount);
    EmitReturn(outer);
    FinishCode(*outer, outerBuffers);
    ExpectSameCode(*inner, *reference);
    ExpectSameCode(*outer, *reference);

    // The buffers come back empty with the room they grew to, in which the next function grows.
    EXPECT_EQ(innerBuffers.Code.Size(), 0u);
    EXPECT_EQ(innerBuffers.Offsets.Size(), 0u);
    EXPECT_EQ(innerBuffers.Runs.Size(), 0u);
    ASSERT_GE(innerBuffers.Code.Capacity(), reference->CodeSize());
    // Remembers where the block lies, to tell reuse of it from a new block of the same size.
    const unsigned char* room = innerBuffers.Code.begin();
    BorrowCodeBuffers(*next, innerBuffers);
    EmitLines(next, 1, LineCount);
    EmitReturn(next);
    // Checked before FinishCode, while the code still sits in the lent block. An equal address
    // after sixty lines means the block was neither replaced nor moved.
    EXPECT_EQ(next->CodeAt<unsigned char>(0), room);
    FinishCode(*next, innerBuffers);
    ExpectSameCode(*next, *reference);
    Finish();
}

TEST_F(InstructionFormatTest, ConstantsAreFoundOnEveryPageOfTheConstantArea) {
    Function* sum = Script("Sum", {}, integer);
    LayOut();
    Assembler code(sum);
    // Constants of 4 bytes fill the first 512-byte page up to offset 504; offset 700 is byte 188
    // of the second page.
    std::vector<Operand> constants;
    // Multiples of 11 make all 200 values different, so reading a wrong offset gives a wrong sum.
    for (int32_t i = 0; i < 200; ++i) constants.push_back(code.Constant(i * 11));
    ASSERT_EQ(constants[126].Offset, 504);
    // Constant 127 starts the second page at 512, so constant 174 lies 47 * 4 = 188 bytes further
    // on, at 700.
    ASSERT_EQ(constants[174].Offset, 700);
    int32_t total = code.Slot(4);
    code.Binary(Instruction::AddInteger, constants[126], constants[174], total);
    code.ReturnValue(Instruction::CopyInteger, Assembler::Local(total));
    Finish();

    ExceptionReport report;
    // The operands are 126 * 11 = 1386 and 174 * 11 = 1914, one from each page, and their sum is
    // 3300.
    EXPECT_EQ(RunInteger(sum, {}, report), (126 + 174) * 11);
    EXPECT_FALSE(report.HasPendingException());
}

}  // namespace
}  // namespace Mivra
