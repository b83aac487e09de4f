#include "script/compiler/codegen/CodeGenerator.hpp"
#include "script/compiler/codegen/ConstantArea.hpp"
#include "script/compiler/syntax/ExpressionNodes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/vm/ValueLayout.hpp"

// The instruction sequences that several node handlers share: copies, handles to values,
// delegates and the call sequence.

namespace Mivra {

namespace {

// The copy instruction of the type's values; InvalidInstruction for a type that has none.
Instruction CopyInstructionOf(const Type* type) {
    const Core& core = Core::GetInstance();
    // The core types themselves, as most copies name them, without comparing identities.
    if (type == core.IntegerType) return Instruction::CopyInteger;
    if (type == core.RealType) return Instruction::CopyReal;
    if (type == core.BooleanType) return Instruction::CopyBoolean;
    if (Type::IsHandleType(type)) return Instruction::CopyHandle;
    if (Type::IsDelegateType(type)) return Instruction::CopyDelegate;
    if (Type::IsValueType(type)) {
        // Another value type is the same as a core one when it has its name. Handles, delegates
        // and anys are never the same as one.
        if (IsSame(type, core.IntegerType)) return Instruction::CopyInteger;
        if (IsSame(type, core.RealType)) return Instruction::CopyReal;
        if (IsSame(type, core.BooleanType)) return Instruction::CopyBoolean;
        return Instruction::CopyValue;
    }
    if (Type::IsAnyType(type)) return Instruction::CopyAny;
    return Instruction::InvalidInstruction;
}

// A delegate's this handle follows its function.
Operand ThisOfDelegate(Operand delegate) {
    if (delegate.Kind == OperandKind::Field)
        delegate.FieldOffset += static_cast<int32_t>(DelegateThisOffset);
    else
        delegate.Offset += static_cast<int32_t>(DelegateThisOffset);
    return delegate;
}

Operand NewDelegateSlot(Function* function, const Function* target) {
    return CodeGenerator::AllocateSlot(function, target->FunctionType);
}

}  // namespace

void CodeGenerator::EmitCopy(Function* function, CopyTarget target, const Type* type, const Operand& source,
                             const Operand& destination, const NodeLocation& location) {
    auto* record = function->EmitInstruction<CopyInstruction>(CopyInstructionOf(type), location);
    record->Source = source;
    record->Destination = destination;
    record->Size = static_cast<int32_t>(type->GetCopyableSize());
    record->Target = target;
}

void CodeGenerator::EmitToHandle(Function* function, Type* type, const Operand& source, const Operand& destination,
                                 const NodeLocation& location) {
    if (type == nullptr) return;
    if (Type::IsHandleType(type)) {
        EmitCopy(function, CopyTarget::InitializeLocal, type, source, destination, location);
        return;
    }
    if (!Type::IsValueType(type)) return;
    auto* valueType = static_cast<BoundType*>(type);
    IndirectionType* reference = Builder->GetIndirectionType(valueType);
    Operand handle = AllocateSlot(function, reference);
    // A constant has no storage that a handle may refer to: the value is copied to a slot, which
    // is filled before anything uses the handle.
    Operand value = source.Kind == OperandKind::Constant ? AllocateSlot(function, valueType) : source;
    auto* record = function->EmitInstruction<ConversionInstruction>(Instruction::ToHandle, location);
    record->Value = value;
    record->ResultLocal = handle.Offset;
    record->ConversionType = valueType;
    if (source.Kind == OperandKind::Constant)
        EmitCopy(function, CopyTarget::InitializeLocal, valueType, source, value, location);
    EmitCopy(function, CopyTarget::InitializeLocal, reference, handle, destination, location);
}

Operand CodeGenerator::EmitInstanceDelegate(Function* function, Function* target, Type* thisType, Operand thisOperand,
                                            bool dispatchVirtually, const NodeLocation& location) {
    if (!Type::IsHandleType(thisType)) {
        Operand handle = AllocateTemporary(function, HandleSize, PointerSlotAlignment);
        EmitToHandle(function, thisType, thisOperand, handle, location);
        thisOperand = handle;
    }
    return EmitInstanceDelegate(function, target, thisOperand, dispatchVirtually, location);
}

Operand CodeGenerator::EmitInstanceDelegate(Function* function, Function* target, const Operand& thisOperand,
                                            bool dispatchVirtually, const NodeLocation& location) {
    Operand delegate = NewDelegateSlot(function, target);
    auto* record =
        function->EmitInstruction<InstanceDelegateInstruction>(Instruction::CreateInstanceDelegate, location);
    record->CalledFunction = target;
    record->ResultLocal = delegate.Offset;
    record->This = thisOperand;
    record->DispatchVirtually = dispatchVirtually ? 1 : 0;
    return delegate;
}

// A static function's delegate is the same on every run: a constant, which needs no instruction
// and nothing for a scope to release.
Operand CodeGenerator::EmitStaticDelegate(Function* function, Function* target) {
    return DelegateConstant(function, target);
}

void CodeGenerator::EmitPrepForFunctionCall(Function* function, const DelegateType* signature, const Operand& delegate,
                                            const NodeLocation& location, const Operand* thisSource) {
    uint32_t start = function->CodeSize();
    function->EmitInstruction<UnaryInstruction>(Instruction::PrepForFunctionCall, location)->Value = delegate;
    Operand thisSlot{OperandKind::Local, signature->ThisStackOffset, 0};
    EmitCopy(function, CopyTarget::InitializeParameter, Core::GetNullType(),
             thisSource != nullptr ? *thisSource : ThisOfDelegate(delegate), thisSlot, location);
    function->CodeAt<UnaryInstruction>(start)->ThisCopySkip = static_cast<int32_t>(function->CodeSize() - start);
}

void CodeGenerator::EmitFunctionCall(Function* function, const DelegateType* signature, ExpressionNode* result,
                                     const NodeLocation& location) {
    function->EmitInstruction<BareInstruction>(Instruction::FunctionCall, location);
    if (result == nullptr) return;
    result->AccessOperand = ResultSlot(*result, signature->Return, function, ResultWrite::CopyFromReturn);
    // Nothing comes back from a Void function.
    if (IsSame(signature->Return, Core::GetVoidType())) return;
    Operand returned{OperandKind::Local, 0, 0};
    EmitCopy(function, CopyTarget::InitializeFromReturn, signature->Return, returned, result->AccessOperand, location);
}

}  // namespace Mivra
