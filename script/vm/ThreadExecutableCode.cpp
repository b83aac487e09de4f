#include "script/vm/ExecuteScriptFunction.hpp"

#include <cstddef>
#include <type_traits>

#include "script/types/Function.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/HandlerLabels.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/PagedArena.hpp"

// Threading: the choice of the executor's handler for each record of a function's code, made
// once when the code is complete.

namespace Mivra {

#if MIVRA_THREADED_DISPATCH
namespace Executor {
namespace {

// The kind of record of each opcode, as far as choosing a shape needs it.
enum class RecordKind : uint8_t { Other, WithOneOperand, WithTwoOperands, Copy };

template <typename Record>
constexpr RecordKind KindOfRecord() {
    if constexpr (std::is_same_v<Record, CopyInstruction>) return RecordKind::Copy;
    if constexpr (std::is_same_v<Record, BinaryInstruction> || std::is_same_v<Record, CompoundAssignmentInstruction>)
        return RecordKind::WithTwoOperands;
    if constexpr (std::is_same_v<Record, UnaryInstruction> || std::is_same_v<Record, OperandInstruction>)
        return RecordKind::WithOneOperand;
    return RecordKind::Other;
}

constexpr RecordKind RecordKinds[] = {
#define MIVRA_RECORD_KIND(Name, Record) KindOfRecord<Record>(),
#define MIVRA_FAMILY_RECORD_KIND(Operation, Type, Record) KindOfRecord<Record>(),
    MIVRA_INSTRUCTIONS(MIVRA_RECORD_KIND, MIVRA_FAMILY_RECORD_KIND)
#undef MIVRA_RECORD_KIND
#undef MIVRA_FAMILY_RECORD_KIND
};

// How an operand lies: 'L' a Local, 'C' a Constant on the first constant page, 'G' otherwise.
char PlaceOf(const Operand& operand, bool hasConstants) {
    if (operand.Kind == OperandKind::Local) return 'L';
    if (operand.Kind == OperandKind::Constant && hasConstants &&
        static_cast<uint32_t>(operand.Offset) < Vorn::PagedArena::PageSize)
        return 'C';
    return 'G';
}

// The shape of the record, from where its operands lie and, for a copy, its target.
Shape ShapeOf(const unsigned char* record, RecordKind kind, bool hasConstants) {
    if (kind == RecordKind::Other) return Shape::General;
    char first = PlaceOf(*reinterpret_cast<const Operand*>(record + sizeof(int32_t)), hasConstants);
    if (kind == RecordKind::WithOneOperand)
        return first == 'L' ? Shape::LocalLocal : first == 'C' ? Shape::ConstantLocal : Shape::General;
    const auto& twoOperands = *reinterpret_cast<const CompoundAssignmentInstruction*>(record);
    char second = PlaceOf(twoOperands.Right, hasConstants);
    if (kind == RecordKind::WithTwoOperands) {
        if (first == 'L' && second == 'L') return Shape::LocalLocal;
        if (first == 'L' && second == 'C') return Shape::LocalConstant;
        return Shape::General;
    }
    if (second != 'L' || first == 'G') return Shape::General;
    switch (reinterpret_cast<const CopyInstruction*>(record)->Target) {
    case CopyTarget::Assign:
    case CopyTarget::InitializeLocal:
    case CopyTarget::InitializeReturn:
        return first == 'L' ? Shape::LocalLocal : Shape::ConstantLocal;
    case CopyTarget::InitializeParameter:
        return first == 'L' ? Shape::LocalToCallee : Shape::ConstantToCallee;
    case CopyTarget::InitializeFromReturn:
        return first == 'L' ? Shape::ReturnToLocal : Shape::General;
    }
    return Shape::General;
}

// What the choice of a record's handler looks at beyond its shape, by opcode, as bits.
enum ChoiceTrait : uint8_t {
    // A comparison that may run with the conditional jump after it.
    FusesJump = 1,
    // The first operation of a pair that runs as one (MIVRA_PAIRED_VECTOR_OPERATIONS).
    StartsPair = 2,
    // A counter's step that may run with the fused comparison after it.
    StepsCounter = 4,
    // An opcode whose handler depends on the records around it in its own way.
    ChosenByOpcode = 8,
    // An opcode whose handler depends on anything but its opcode: the others take the handler
    // of their opcode, whatever their shape.
    ShapeMatters = 16,
};

// The labels of the executor, with the handlers by shape indexed by opcode, shape and jump.
struct HandlerTable {
    static constexpr size_t ShapeCount = static_cast<size_t>(Shape::ReturnToLocal) + 1;
    static constexpr size_t JumpCount = static_cast<size_t>(FusedJump::IfTrue) + 1;
    // The fixed copies move whole 4-byte words, up to this many bytes.
    static constexpr int32_t LargestSizedCopy = 32;

    HandlerTable() {
        FillHandlerLabels(labels);
        for (size_t i = 0; i < labels.ShapedCount; ++i) {
            const ShapedLabel& shaped = labels.Shaped[i];
            Shaped[static_cast<size_t>(shaped.Opcode)][static_cast<size_t>(shaped.RecordShape)]
                  [static_cast<size_t>(shaped.Jump)] = shaped.Label;
            if (shaped.Jump != FusedJump::None) Traits[static_cast<size_t>(shaped.Opcode)] |= FusesJump;
        }
        for (size_t i = 0; i < labels.SizedCopyCount; ++i) {
            const SizedCopyLabel& copy = labels.SizedCopies[i];
            SizedCopies[copy.Size / 4][static_cast<size_t>(copy.RecordShape)] = copy.Label;
        }
        for (size_t i = 0; i < labels.PairedCount; ++i) Traits[static_cast<size_t>(labels.Paired[i].First)] |= StartsPair;
        for (size_t i = 0; i < labels.SteppedCount; ++i) Traits[static_cast<size_t>(labels.Stepped[i].Step)] |= StepsCounter;
        for (Instruction opcode : {Instruction::CreateInstanceDelegate, Instruction::EndScope, Instruction::Return,
                                   Instruction::PrepForFunctionCall})
            Traits[static_cast<size_t>(opcode)] |= ChosenByOpcode;
        for (size_t opcode = 0; opcode < static_cast<size_t>(InstructionCount); ++opcode) {
            bool shaped = false;
            for (const auto& byShape : Shaped[opcode])
                for (const void* label : byShape) shaped = shaped || label != nullptr;
            // Copies may take a fixed copy by their byte count.
            if (shaped || Traits[opcode] != 0 || RecordKinds[opcode] == RecordKind::Copy) Traits[opcode] |= ShapeMatters;
        }
    }

    // The label that runs the step whose handler is given, then the fused comparison of the handler
    // after it; null when there is none.
    const void* SteppedBefore(const void* step, const void* fused) const {
        for (size_t i = 0; i < labels.SteppedCount; ++i) {
            const SteppedLabel& stepped = labels.Stepped[i];
            if (stepped.Fused == fused && Shaped[static_cast<size_t>(stepped.Step)][static_cast<size_t>(Shape::LocalLocal)][0] == step)
                return stepped.Label;
        }
        return nullptr;
    }

    // The fixed copy of the bytes in the shape; null for a byte count without one.
    const void* SizedCopy(int32_t size, Shape shape) const {
        if (size <= 0 || size > LargestSizedCopy || size % 4 != 0) return nullptr;
        return SizedCopies[size / 4][static_cast<size_t>(shape)];
    }

    // The label of a static call whose first argument the record writes; null for a record of
    // another opcode or shape.
    const void* StaticCallAfter(const unsigned char* record, bool hasConstants) const {
        auto opcode = static_cast<Instruction>(Load<int32_t>(record));
        Shape shape = ShapeOf(record, RecordKind::WithTwoOperands, hasConstants);
        for (size_t i = 0; i < labels.StaticCallCount; ++i)
            if (labels.StaticCalls[i].Opcode == opcode && labels.StaticCalls[i].RecordShape == shape)
                return labels.StaticCalls[i].Label;
        return nullptr;
    }

    // The label of the operation of the record at first, which StartsPair, that runs with the
    // record at second after it; null for any other pair.
    const void* PairedWith(const unsigned char* first, const unsigned char* second) const {
        for (size_t i = 0; i < labels.PairedCount; ++i)
            if (static_cast<int32_t>(labels.Paired[i].First) == Load<int32_t>(first) &&
                static_cast<int32_t>(labels.Paired[i].Second) == Load<int32_t>(second))
                return labels.Paired[i].Label;
        return nullptr;
    }

    HandlerLabels labels;
    const void* Shaped[InstructionCount][ShapeCount][JumpCount] = {};
    // The fixed copies by byte count over 4 and shape.
    const void* SizedCopies[LargestSizedCopy / 4 + 1][ShapeCount] = {};
    // The ChoiceTrait bits of each opcode.
    uint8_t Traits[InstructionCount] = {};
};

// Whether the records at offset start a method call whose this the callee can borrow from the
// call's delegate: a CreateInstanceDelegate, the PrepForFunctionCall of the delegate it makes and
// the copy of that delegate's this into the callee, one after the other.
bool StartsMethodCall(const unsigned char* code, const Vorn::Array<uint32_t>& offsets, uint32_t index) {
    constexpr uint32_t prepOffset = sizeof(InstanceDelegateInstruction);
    constexpr uint32_t copyOffset = prepOffset + sizeof(UnaryInstruction);
    if (index + 2 >= offsets.Size() || *offsets[index + 1] != *offsets[index] + prepOffset ||
        *offsets[index + 2] != *offsets[index] + copyOffset)
        return false;
    const unsigned char* start = code + *offsets[index];
    const auto& create = *reinterpret_cast<const InstanceDelegateInstruction*>(start);
    const auto& prepare = *reinterpret_cast<const UnaryInstruction*>(start + prepOffset);
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(start + copyOffset);
    return create.Opcode == static_cast<int32_t>(Instruction::CreateInstanceDelegate) &&
           prepare.Opcode == static_cast<int32_t>(Instruction::PrepForFunctionCall) &&
           prepare.Value.Kind == OperandKind::Local && prepare.Value.Offset == create.ResultLocal &&
           prepare.ThisCopySkip == static_cast<int32_t>(sizeof(UnaryInstruction) + sizeof(CopyInstruction)) &&
           copy.Opcode == static_cast<int32_t>(Instruction::CopyHandle) && copy.Target == CopyTarget::InitializeParameter &&
           copy.Source.Kind == OperandKind::Local &&
           copy.Source.Offset == create.ResultLocal + static_cast<int32_t>(DelegateThisOffset) &&
           copy.Destination.Kind == OperandKind::Local;
}

// The bytes of a copy of a plain value; 0 for any other opcode.
constexpr int32_t PlainCopyBytes(int32_t opcode) {
    switch (static_cast<Instruction>(opcode)) {
    case Instruction::CopyBoolean: return 1;
    case Instruction::CopyInteger:
    case Instruction::CopyReal: return 4;
    case Instruction::CopyInteger2:
    case Instruction::CopyReal2:
    case Instruction::CopyDoubleInteger:
    case Instruction::CopyDoubleReal: return 8;
    case Instruction::CopyInteger3:
    case Instruction::CopyReal3: return 12;
    case Instruction::CopyInteger4:
    case Instruction::CopyReal4: return 16;
    default: return 0;
    }
}

// The bytes that a copy of a plain value moves; 0 for a copy of a counted value.
int32_t CopiedBytes(const unsigned char* record) {
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(record);
    return copy.Opcode == static_cast<int32_t>(Instruction::CopyValue) ? copy.Size : PlainCopyBytes(copy.Opcode);
}

// Whether the record of the index is a plain copy of an argument from the frame or the first
// constant page into the callee, followed at once by another record.
bool CopiesPlainArgument(const Function& function, uint32_t index) {
    const Vorn::Array<uint32_t>& offsets = function.Code->InstructionOffsets;
    if (index + 1 >= offsets.Size() || *offsets[index + 1] != *offsets[index] + sizeof(CopyInstruction)) return false;
    const unsigned char* record = function.Code->ExecutableCode.begin() + *offsets[index];
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(record);
    int32_t plainBytes = CopiedBytes(record);
    return plainBytes > 0 && copy.Size == plainBytes && copy.Target == CopyTarget::InitializeParameter &&
           PlaceOf(copy.Source, function.Code->ConstantPages.PageCount() != 0) != 'G' && copy.Destination.Kind == OperandKind::Local;
}

// Whether the records of the function from the index on are plain copies of arguments from the
// frame or the first constant page into the callee, one after the other up to a FunctionCall.
bool CopiesArgumentsUpToCall(const Function& function, uint32_t index) {
    const unsigned char* code = function.Code->ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.Code->InstructionOffsets;
    for (uint32_t i = index; i < offsets.Size(); ++i) {
        if (Load<int32_t>(code + *offsets[i]) == static_cast<int32_t>(Instruction::FunctionCall)) return true;
        if (!CopiesPlainArgument(function, i)) return false;
    }
    return false;
}

// Whether the method call that starts at the record of the index (StartsMethodCall) goes on with
// copies of plain arguments from the frame or the first constant page into the callee, and then
// its FunctionCall, one after the other, and calls a native function with a thunk.
bool IsThunkCall(const Function& function, uint32_t index) {
    const Vorn::Array<uint32_t>& offsets = function.Code->InstructionOffsets;
    const auto& create = *reinterpret_cast<const InstanceDelegateInstruction*>(function.Code->ExecutableCode.begin() + *offsets[index]);
    Function* called = create.CalledFunction;
    if (called == nullptr || called->Thunk == nullptr) return false;
    uint32_t arguments = index + 3;
    return arguments < offsets.Size() && *offsets[arguments] == *offsets[index + 2] + sizeof(CopyInstruction) &&
           CopiesArgumentsUpToCall(function, arguments);
}


// The fused label of the static call whose PrepForFunctionCall of a first-page constant delegate
// has the index: the delegate calls a static script function, and the records after the copy of
// this that such a callee skips are plain argument copies, or an operation of
// MIVRA_STATIC_CALL_OPERATIONS and then such copies, up to the FunctionCall. Null for any other
// call.
const void* StaticCallOf(const Function& function, uint32_t index, const HandlerTable& table) {
    const unsigned char* code = function.Code->ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.Code->InstructionOffsets;
    const auto& prepare = *reinterpret_cast<const UnaryInstruction*>(code + *offsets[index]);
    const Function* called =
        reinterpret_cast<const Delegate*>(function.Code->ConstantPages.At(0) + prepare.Value.Offset)->CalledFunction;
    if (called == nullptr || called->This != nullptr || called->BoundFunction != ExecuteScriptFunction) return nullptr;
    uint32_t arguments = *offsets[index] + static_cast<uint32_t>(prepare.ThisCopySkip);
    uint32_t first = index + 1;
    while (first < offsets.Size() && *offsets[first] < arguments) ++first;
    if (first == offsets.Size() || *offsets[first] != arguments) return nullptr;
    if (CopiesArgumentsUpToCall(function, first)) return table.labels.StaticCall;
    const unsigned char* record = code + arguments;
    int32_t opcode = Load<int32_t>(record);
    if (static_cast<uint32_t>(opcode) >= static_cast<uint32_t>(InstructionCount) ||
        RecordKinds[opcode] != RecordKind::WithTwoOperands || first + 1 == offsets.Size() ||
        *offsets[first + 1] != arguments + sizeof(BinaryInstruction))
        return nullptr;
    const void* fused = table.StaticCallAfter(record, function.Code->ConstantPages.PageCount() != 0);
    return fused != nullptr && CopiesArgumentsUpToCall(function, first + 1) ? fused : nullptr;
}

// The record right after the FunctionCall of the thunk call that starts at the record of the
// index (IsThunkCall); null when the code ends there.
const unsigned char* RecordAfterThunkCall(const Function& function, uint32_t index) {
    const unsigned char* code = function.Code->ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.Code->InstructionOffsets;
    for (uint32_t i = index + 3; i + 1 < offsets.Size(); ++i)
        if (Load<int32_t>(code + *offsets[i]) == static_cast<int32_t>(Instruction::FunctionCall))
            return *offsets[i + 1] == *offsets[i] + sizeof(BareInstruction) ? code + *offsets[i + 1] : nullptr;
    return nullptr;
}

// Whether the thunk call that the record starts may borrow this from its Local
// (CallThunkBorrowingThis).
bool BorrowsThis(const InstanceDelegateInstruction& create) {
    const Function* called = create.CalledFunction;
    return create.This.Kind == OperandKind::Local && called->ThunkBorrowsThis && called->This != nullptr &&
           (create.DispatchVirtually == 0 || called->IsVirtual == 0);
}

// The most bytes that a record other than a copy writes to one place of the frame.
inline constexpr int32_t LargestWrittenValue = 128;

// Whether bytes at the offset of the frame overlap the handle in the Local at local.
bool OverlapsHandle(int32_t offset, int32_t size, int32_t local) {
    return offset < local + static_cast<int32_t>(sizeof(Handle)) && local < offset + size;
}

// Whether the record writes nothing in the frame but outside the handle in the Local at local,
// as far as its kind tells; false for a record of a kind whose writes are not known here.
bool LeavesLocalAlone(const unsigned char* record, int32_t local) {
    int32_t opcode = Load<int32_t>(record);
    switch (static_cast<Instruction>(opcode)) {
    case Instruction::FunctionCall:
    case Instruction::PrepForFunctionCall:
    case Instruction::RelativeGoTo:
    case Instruction::IfFalseRelativeGoTo:
    case Instruction::IfTrueRelativeGoTo: return true;
    case Instruction::CreateInstanceDelegate:
        return !OverlapsHandle(reinterpret_cast<const InstanceDelegateInstruction*>(record)->ResultLocal, sizeof(Delegate), local);
    default: break;
    }
    if (static_cast<uint32_t>(opcode) >= static_cast<uint32_t>(InstructionCount)) return false;
    uint32_t size = InstructionSizes[opcode];
    switch (RecordKinds[opcode]) {
    case RecordKind::Copy: {
        const auto& copy = *reinterpret_cast<const CopyInstruction*>(record);
        return copy.Target == CopyTarget::InitializeParameter || copy.Destination.Kind != OperandKind::Local ||
               !OverlapsHandle(copy.Destination.Offset, copy.Size, local);
    }
    case RecordKind::WithTwoOperands:
        if (size == sizeof(BinaryInstruction))
            return !OverlapsHandle(reinterpret_cast<const BinaryInstruction*>(record)->ResultLocal, LargestWrittenValue, local);
        return reinterpret_cast<const CompoundAssignmentInstruction*>(record)->Left.Kind != OperandKind::Local ||
               !OverlapsHandle(reinterpret_cast<const CompoundAssignmentInstruction*>(record)->Left.Offset, LargestWrittenValue, local);
    case RecordKind::WithOneOperand:
        if (size == sizeof(UnaryInstruction))
            return !OverlapsHandle(reinterpret_cast<const UnaryInstruction*>(record)->ResultLocal, LargestWrittenValue, local);
        return reinterpret_cast<const OperandInstruction*>(record)->Value.Kind != OperandKind::Local ||
               !OverlapsHandle(reinterpret_cast<const OperandInstruction*>(record)->Value.Offset, LargestWrittenValue, local);
    case RecordKind::Other: return false;
    }
    return false;
}

// The offset of the FunctionCall of the method call that starts at the record of the index
// (StartsMethodCall), when the records between the copy of this and that FunctionCall are of
// kinds whose writes to the frame are known (LeavesLocalAlone) and none of them writes the
// handle in the Local at local; 0 otherwise. Calls among those records are passed over from
// their preparation to their FunctionCall.
uint32_t CallLeavingLocalAlone(const Function& function, uint32_t index, int32_t local) {
    const unsigned char* code = function.Code->ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.Code->InstructionOffsets;
    uint32_t inner = 0;
    for (uint32_t i = index + 3; i < offsets.Size(); ++i) {
        const unsigned char* record = code + *offsets[i];
        if (!LeavesLocalAlone(record, local)) return 0;
        int32_t opcode = Load<int32_t>(record);
        if (opcode == static_cast<int32_t>(Instruction::PrepForFunctionCall)) ++inner;
        if (opcode != static_cast<int32_t>(Instruction::FunctionCall)) continue;
        if (inner == 0) return *offsets[i];
        --inner;
    }
    return 0;
}

// Whether the record copies a plain value, of the size that it holds, out of a finished callee
// into a Local (CopyPlainFromReturn).
bool IsPlainCopyFromReturn(const unsigned char* record) {
    const auto& copy = *reinterpret_cast<const CopyInstruction*>(record);
    int32_t bytes = PlainCopyBytes(copy.Opcode);
    bool plain = copy.Opcode == static_cast<int32_t>(Instruction::CopyValue) ? copy.Size > 0 : bytes != 0 && copy.Size == bytes;
    return plain && copy.Target == CopyTarget::InitializeFromReturn && copy.Source.Kind == OperandKind::Local &&
           copy.Destination.Kind == OperandKind::Local;
}

// The jump that the record at next makes on the Boolean that the comparison writes to result;
// FusedJump::None when the record there is not such a jump.
FusedJump JumpOnResult(const unsigned char* next, int32_t result) {
    const auto& jump = *reinterpret_cast<const UnaryInstruction*>(next);
    if (jump.Value.Kind != OperandKind::Local || jump.Value.Offset != result) return FusedJump::None;
    if (jump.Opcode == static_cast<int32_t>(Instruction::IfFalseRelativeGoTo)) return FusedJump::IfFalse;
    if (jump.Opcode == static_cast<int32_t>(Instruction::IfTrueRelativeGoTo)) return FusedJump::IfTrue;
    return FusedJump::None;
}

// The handler of the record of the index, of an opcode that is ChosenByOpcode, in the shape, whose
// handler so far is given; followed tells whether another record follows it at once. The
// FunctionCalls of thunk calls whose frame the call's start pushes go to pushedThunkCalls.
const void* ChooseByOpcode(const Function& function, uint32_t index, Shape shape, bool followed,
                           const HandlerTable& table, const void* handler, Vorn::Array<uint32_t>& pushedThunkCalls) {
    const unsigned char* code = function.Code->ExecutableCode.begin();
    const Vorn::Array<uint32_t>& offsets = function.Code->InstructionOffsets;
    const unsigned char* record = code + *offsets[index];
    switch (static_cast<Instruction>(Load<int32_t>(record))) {
    case Instruction::CreateInstanceDelegate: {
        if (!StartsMethodCall(code, offsets, index)) return handler;
        handler = table.labels.MethodCall;
        const auto& create = *reinterpret_cast<const InstanceDelegateInstruction*>(record);
        if (create.CalledFunction != nullptr && create.CalledFunction->Thunk != nullptr) {
            bool borrows = BorrowsThis(create);
            if (uint32_t call = CallLeavingLocalAlone(function, index, borrows ? create.This.Offset : INT32_MIN / 2)) {
                pushedThunkCalls.PushBack(call);
                if (borrows)
                    handler = CopiesPlainArgument(function, index + 3) ? table.labels.BorrowingThunkCallStartThenCopy
                                                                       : table.labels.BorrowingThunkCallStart;
            }
        }
        if (IsThunkCall(function, index)) {
            const unsigned char* after = RecordAfterThunkCall(function, index);
            bool thenCopy = after != nullptr && IsPlainCopyFromReturn(after);
            if (BorrowsThis(create))
                return thenCopy ? table.labels.BorrowingThunkCallThenCopy : table.labels.BorrowingThunkCall;
            return thenCopy ? table.labels.ThunkCallThenCopy : table.labels.ThunkCall;
        }
        return handler;
    }
    case Instruction::EndScope: {
        bool renews = followed && Load<int32_t>(code + *offsets[index + 1]) == static_cast<int32_t>(Instruction::BeginScope);
        return renews ? table.labels.RenewScope : handler;
    }
    case Instruction::Return: return table.labels.Return;
    case Instruction::PrepForFunctionCall: {
        const void* fused = shape == Shape::ConstantLocal ? StaticCallOf(function, index, table) : nullptr;
        return fused != nullptr ? fused : handler;
    }
    default: return handler;
    }
}

}  // namespace
}  // namespace Executor
#endif

// Words inside records and beyond the code dispatch on the opcode they hold, as a jump there
// would before; the end mark is an InvalidInstruction record. The handler of each word is
// followed by the slow dispatch, which the executor takes instead while debug events are on.
void ThreadExecutableCode(Function& function) {
#if MIVRA_THREADED_DISPATCH
    using namespace Executor;
    static const HandlerTable table;
    const unsigned char* code = function.Code->ExecutableCode.begin();
    uint32_t size = function.Code->ExecutableCode.Size();
    Vorn::Array<const void*>& handlers = function.Code->Handlers;
    // Each entry is written once, in order, with no zero fill before: the tables are the largest
    // arrays of a library.
    const uint32_t words = size / sizeof(int32_t) + 1;
    handlers.Clear();
    const void** entries = handlers.OpenGap(handlers.begin(), 2 * words);
    // Read once: the stores below could otherwise be taken to change them.
    const void* const byRecordOpcode = table.labels.ByRecordOpcode;
    const void* const slowDispatch = table.labels.SlowDispatch;
#pragma GCC unroll 8
    for (uint32_t word = 0; word + 1 < words; ++word) {
        entries[2 * word] = byRecordOpcode;
        entries[2 * word + 1] = slowDispatch;
    }
    entries[2 * words - 2] = table.labels.ByOpcode[static_cast<int32_t>(Instruction::InvalidInstruction)];
    entries[2 * words - 1] = slowDispatch;
    handlers.SetCount(2 * words);
    bool hasConstants = function.Code->ConstantPages.PageCount() != 0;
    const Vorn::Array<uint32_t>& offsets = function.Code->InstructionOffsets;
    const uint32_t* offsetAt = offsets.begin();
    const uint32_t recordCount = offsets.Size();
    // The FunctionCalls of thunk calls whose frame the call's start pushes.
    Vorn::Array<uint32_t> pushedThunkCalls;
    // The counter steps followed at once by another record.
    Vorn::Array<uint32_t> steps;
    for (uint32_t i = 0; i < recordCount; ++i) {
        const uint32_t offset = offsetAt[i];
        const unsigned char* record = code + offset;
        const int32_t opcode = Load<int32_t>(record);
        if (static_cast<uint32_t>(opcode) >= static_cast<uint32_t>(InstructionCount)) continue;
        const void*& entry = entries[offset / sizeof(int32_t) * 2];
        const uint8_t traits = table.Traits[opcode];
        if ((traits & ShapeMatters) == 0) {
            entry = table.labels.ByOpcode[opcode];
            continue;
        }
        RecordKind kind = RecordKinds[opcode];
        Shape shape = ShapeOf(record, kind, hasConstants);
        const auto& shaped = table.Shaped[opcode][static_cast<size_t>(shape)];
        const void* handler = shaped[0];
        if (handler == nullptr) {
            handler = table.labels.ByOpcode[opcode];
            if (kind == RecordKind::Copy)
                if (const void* copy = table.SizedCopy(CopiedBytes(record), shape)) handler = copy;
        }
        if ((traits & ~ShapeMatters) != 0) {
            uint32_t next = offset + InstructionSizes[opcode];
            bool followed = i + 1 < recordCount && offsetAt[i + 1] == next;
            if ((traits & FusesJump) != 0 && kind == RecordKind::WithTwoOperands && followed) {
                FusedJump jump = JumpOnResult(code + next, reinterpret_cast<const BinaryInstruction*>(record)->ResultLocal);
                if (const void* fused = shaped[static_cast<size_t>(jump)]; jump != FusedJump::None && fused != nullptr)
                    handler = fused;
            }
            if ((traits & StartsPair) != 0 && followed)
                if (const void* paired = table.PairedWith(record, code + next)) handler = paired;
            if ((traits & ChosenByOpcode) != 0)
                handler = ChooseByOpcode(function, i, shape, followed, table, handler, pushedThunkCalls);
            if ((traits & StepsCounter) != 0 && followed) steps.PushBack(i);
        }
        entry = handler;
    }
    for (uint32_t call : pushedThunkCalls) *handlers[call / sizeof(int32_t) * 2] = table.labels.PushedThunkCall;
    // A counter's step before a fused comparison runs with it, now that the comparison's handler is known.
    for (uint32_t i : steps) {
        const void*& handler = *handlers[*offsets[i] / sizeof(int32_t) * 2];
        if (const void* stepped = table.SteppedBefore(handler, *handlers[*offsets[i + 1] / sizeof(int32_t) * 2]))
            handler = stepped;
    }
#else
    (void)function;
#endif
}

}  // namespace Mivra
