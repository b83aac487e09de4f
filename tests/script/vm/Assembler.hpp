#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Instruction.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {

// Writes a script function record by record, as the code generator would. The function's frame
// layout must be computed (LibraryBuilder::ComputeFunctionSizes) before its code is written;
// slots for locals are added after it. Creating the library then builds the executable code.
class Assembler {
public:
    // A place in the code that jumps go to; it may be bound after the jumps that use it.
    class Label {
    public:
        Label() = default;
        Label(const Label&) = delete;
        Label& operator=(const Label&) = delete;

    private:
        friend class Assembler;
        int32_t offset = -1;
        // The jumps waiting for the offset: the code offset of their distance field and their
        // own offset. Records move as the code grows: they are found again by offset.
        std::vector<std::pair<uint32_t, int32_t>> jumps;
    };

    explicit Assembler(Function* function) : function(function) {}

    // A new frame slot after every slot so far.
    int32_t Slot(uint32_t size, uint32_t alignment = 4) {
        uint32_t offset = (function->RequiredStackSize + alignment - 1) & ~(alignment - 1);
        function->RequiredStackSize = offset + size;
        return static_cast<int32_t>(offset);
    }
    int32_t HandleSlot() { return Slot(HandleSize, alignof(Handle)); }
    int32_t DelegateSlot() { return Slot(DelegateSize, alignof(Delegate)); }

    static Operand Local(int32_t offset) { return {OperandKind::Local, offset, 0}; }
    static Operand Field(int32_t handleLocal, int32_t fieldOffset) {
        return {OperandKind::Field, handleLocal, fieldOffset};
    }
    static Operand ReturnSlot() { return Local(0); }
    Operand Parameter(uint32_t index) const { return Local(function->FunctionType->Parameters[index]->StackOffset); }
    Operand This() const { return Local(function->FunctionType->ThisStackOffset); }
    // A value in the function's constant area.
    template <typename T>
    Operand Constant(const T& value) {
        uint32_t offset = 0;
        std::memcpy(function->MakeCode().ConstantPages.Allocate(sizeof(T), nullptr, nullptr, &offset), &value, sizeof(T));
        return {OperandKind::Constant, static_cast<int32_t>(offset), 0};
    }

    // The offset that the next record will have.
    int32_t Here() const { return static_cast<int32_t>(function->CodeSize()); }
    // Records emitted from now on come from this source line.
    void AtLine(int32_t line) { location.PrimaryLine = location.StartLine = location.EndLine = line; }
    // Records emitted from now on come from code named so.
    void InScope(const Vorn::String& className, const Vorn::String& functionName) {
        location.NameScope(Vorn::String("Test"), className, functionName);
    }

    template <typename Record>
    Record& Emit(Instruction opcode) {
        return *function->EmitInstruction<Record>(opcode, location);
    }

    void Bare(Instruction opcode) { Emit<BareInstruction>(opcode); }
    void Copy(Instruction opcode, Operand source, Operand destination, CopyTarget target, int32_t size = 0) {
        auto& record = Emit<CopyInstruction>(opcode);
        record.Source = source;
        record.Destination = destination;
        record.Size = size;
        record.Target = target;
    }
    void Binary(Instruction opcode, Operand left, Operand right, int32_t result, int32_t size = 4) {
        auto& record = Emit<BinaryInstruction>(opcode);
        record.Left = left;
        record.Right = right;
        record.ResultLocal = result;
        record.Size = size;
    }
    // Copies the value into the return slot and returns.
    void ReturnValue(Instruction copy, Operand value) {
        Copy(copy, value, ReturnSlot(), CopyTarget::InitializeReturn);
        Bare(Instruction::Return);
    }
    void OnOperand(Instruction opcode, Operand value) { Emit<OperandInstruction>(opcode).Value = value; }
    void BeginTimeout(int32_t seconds) { Emit<ValueInstruction>(Instruction::BeginTimeout).Seconds = seconds; }

    void Bind(Label& label) {
        label.offset = Here();
        for (auto [distance, from] : label.jumps) *function->CodeAt<int32_t>(distance) = label.offset - from;
        label.jumps.clear();
    }
    void GoTo(Label& label) { Jump(label, Emit<ValueInstruction>(Instruction::RelativeGoTo).JumpOffset); }
    void IfFalse(Operand condition, Label& label) { If(Instruction::IfFalseRelativeGoTo, condition, label); }
    void IfTrue(Operand condition, Label& label) { If(Instruction::IfTrueRelativeGoTo, condition, label); }

    // The delegate slot of a new static delegate of the callee.
    int32_t StaticDelegate(Function* callee) {
        int32_t slot = DelegateSlot();
        auto& record = Emit<CreateInstruction>(Instruction::CreateStaticDelegate);
        record.CalledFunction = callee;
        record.ResultLocal = slot;
        return slot;
    }
    // The delegate slot of a new delegate of the callee on the object whose handle object names.
    int32_t InstanceDelegate(Function* callee, Operand object, bool dispatchVirtually = true) {
        int32_t slot = DelegateSlot();
        auto& record = Emit<InstanceDelegateInstruction>(Instruction::CreateInstanceDelegate);
        record.CalledFunction = callee;
        record.ResultLocal = slot;
        record.This = object;
        record.DispatchVirtually = dispatchVirtually ? 1 : 0;
        return slot;
    }

    // One argument of a call: its value and the copy instruction of its type.
    struct Argument {
        Instruction copy;
        Operand value;
    };

    // The call sequence of the delegate in the slot, laid out for signature's parameters: the
    // callee's frame, its this handle, the arguments, the call; then the result, when
    // resultCopy is given, copied out of the callee into result.
    void CallDelegate(int32_t delegateSlot, const Function* signature, std::initializer_list<Argument> arguments,
                      Instruction resultCopy = Instruction::InvalidInstruction, int32_t result = 0) {
        auto& prepare = Emit<UnaryInstruction>(Instruction::PrepForFunctionCall);
        prepare.Value = Local(delegateSlot);
        prepare.ThisCopySkip = static_cast<int32_t>(sizeof(UnaryInstruction) + sizeof(CopyInstruction));
        // Whether the callee takes this is known only when the call runs: a static function
        // skips the copy.
        const DelegateType* type = signature->FunctionType;
        Copy(Instruction::CopyHandle, Local(delegateSlot + static_cast<int32_t>(DelegateThisOffset)),
             Local(type->ThisStackOffset), CopyTarget::InitializeParameter);
        uint32_t index = 0;
        for (const Argument& argument : arguments)
            Copy(argument.copy, argument.value, Local(type->Parameters[index++]->StackOffset),
                 CopyTarget::InitializeParameter);
        Bare(Instruction::FunctionCall);
        if (resultCopy != Instruction::InvalidInstruction)
            Copy(resultCopy, ReturnSlot(), Local(result), CopyTarget::InitializeFromReturn);
    }

    void CallStatic(Function* callee, std::initializer_list<Argument> arguments,
                    Instruction resultCopy = Instruction::InvalidInstruction, int32_t result = 0) {
        CallDelegate(StaticDelegate(callee), callee, arguments, resultCopy, result);
    }

private:
    void Jump(Label& label, int32_t& distance) {
        int32_t from = Here() - static_cast<int32_t>(sizeof(ValueInstruction));
        Resolve(label, distance, from);
    }
    void If(Instruction opcode, Operand condition, Label& label) {
        auto& record = Emit<UnaryInstruction>(opcode);
        record.Value = condition;
        Resolve(label, record.JumpOffset, Here() - static_cast<int32_t>(sizeof(UnaryInstruction)));
    }
    void Resolve(Label& label, int32_t& distance, int32_t from) {
        if (label.offset >= 0)
            distance = label.offset - from;
        else
            label.jumps.emplace_back(
                static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&distance) - function->CodeAt<unsigned char>(0)), from);
    }

    Function* function;
    NodeLocation location;
};

}  // namespace Mivra
