/*
 * Lowers checked expression nodes to instruction records appended to the current function, and
 * decides where each intermediate value lives. A handler walks its children, takes their operands,
 * emits its own record and then publishes an operand for its parent, often without a copy when an
 * existing place will do. Property writes take two steps: the access supplies a slot, the operator
 * fills or changes it, and a later pass calls the setter with the slot's final value. Calls
 * prepare a frame, fill its parameters and then jump; the PreparedCalls counter, shared by nested
 * calls, tells whether arguments may be computed directly into that frame.
 */
#include "script/compiler/codegen/CodeGenerator.hpp"

#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/codegen/ConstantArea.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/Property.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/ValueLayout.hpp"

// The expressions. Every expression node leaves the place of its value in its AccessOperand,
// which its parent reads after walking it; children are walked first, in the order each
// handler gives.

namespace Mivra {

namespace {

// Bit of IoUsage that the generator adds to a property access that is written: its slot
// receives the value, and the property-write pass hands it to the setter.
constexpr int32_t PropertyWritten = 4;

// The cast is unchecked, so a handler must be reached only for slots that hold its own node type.
// The reference is to the node, not to the slot.
template <typename Node>
Node& NodeIn(SyntaxNode** slot) {
    return *static_cast<Node*>(*slot);
}

bool HasBit(int32_t modes, int32_t bit) { return (modes & bit) != 0; }

// "~>" calls the member of the static type; "." dispatches a virtual member on the object's type.
bool DispatchesVirtually(const MemberAccessNode& access) {
    return access.Operator != TokenId::NonVirtualAccess;
}

// Exchanges two child slots' nodes.
void Exchange(Child<ExpressionNode>& a, Child<ExpressionNode>& b) {
    // The first node is kept in a plain pointer because the next assignment overwrites its slot.
    ExpressionNode* first = a;
    a = b.Get();
    b = first;
}

}  // namespace

// Four forms are told apart in order: plain assignment, operators that write their left operand,
// the two short-circuit operators, and operators that compute a new value. The order matters,
// because an assignment has to be caught before the general test for writing.
void CodeGenerator::GenerateBinaryOperator(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<BinaryOperatorNode>(slot);
    const OperatorCode& row = node.Code;
    Function* function = Current(context);
    // The tree itself is changed before either operand is walked, so below, left means the operand
    // that the opcode takes first, and it is also evaluated first. Walking the same node again
    // would exchange them back.
    if (row.OperandsSwapped) Exchange(node.LeftOperand, node.RightOperand);
    Child<ExpressionNode>& left = node.LeftOperand;
    if (node.Operator == TokenId::Assignment) {
        // The target goes first because its walk settles the destination and may add
        // PropertyWritten, which is tested just below.
        Walk(node.LeftOperand.Slot(), context);
        // A property's new value goes to a fresh slot; a local variable may be read by the value.
        bool toProperty = HasBit(left->IoUsage, PropertyWritten);
        bool toVariable = left->GetDerivedType() == TypeId<LocalVariableReferenceNode>();
        bool written = false;
        // WalkInto reports whether the value already landed in the target. In x = x + 1 the value
        // reads the place it is written to, so a local is announced as Read, while nothing can yet
        // read a property's fresh slot.
        if (toProperty || toVariable)
            written = WalkInto(node.RightOperand.Slot(), left->ResultType, left->AccessOperand,
                               toProperty ? DestinationKind::Unread : DestinationKind::Read, context);
        else
            Walk(node.RightOperand.Slot(), context);
        // The target's type names the copy: a null assigned to a delegate copies as a delegate.
        CopyTarget target = toProperty ? CopyTarget::InitializeLocal : CopyTarget::Assign;
        // A property's slot holds nothing yet and is initialized; another target already holds a
        // value, which Assign replaces.
        if (!written)
            EmitCopy(function, target, left->ResultType, node.RightOperand->AccessOperand, left->AccessOperand,
                     node.Location);
    } else if (HasBit(row.Io, ExpressionNode::Write)) {
        // A property that is both read and written has its getter called by this walk, and the
        // result slot becomes the left operand. If the getter gives 5, then += 2 turns that slot
        // into 7, and the setter receives 7 at the end.
        Walk(node.LeftOperand.Slot(), context);
        Walk(node.RightOperand.Slot(), context);
        auto* record = function->EmitInstruction<CompoundAssignmentInstruction>(static_cast<Instruction>(row.Opcode),
                                                                                node.Location);
        record->Left = left->AccessOperand;
        record->Right = node.RightOperand->AccessOperand;
        // The value of the expression is the target's own place, so no result slot is needed.
        node.AccessOperand = left->AccessOperand;
    } else if (node.Operator == TokenId::LogicalAnd || node.Operator == TokenId::LogicalOr) {
        // The right operand runs only when the left one does not decide.
        node.AccessOperand = ResultSlot(node, function, ResultWrite::TwoCopies);
        Walk(node.LeftOperand.Slot(), context);
        // The left value is stored as the result before the test, so it is already in place when
        // the jump skips the right operand.
        EmitCopy(function, CopyTarget::InitializeLocal, node.ResultType, left->AccessOperand, node.AccessOperand,
                 node.Location);
        // The offset is taken before the jump is emitted and so names the jump record itself.
        // CodeAt uses it to find the record again once the right operand's length is known.
        auto shortCut = function->CodeSize();
        Instruction test =
            node.Operator == TokenId::LogicalAnd ? Instruction::IfFalseRelativeGoTo : Instruction::IfTrueRelativeGoTo;
        function->EmitInstruction<UnaryInstruction>(test, node.Location)->Value = left->AccessOperand;
        Walk(node.RightOperand.Slot(), context);
        // The result slot was initialized by the first copy, so this one assigns over it.
        EmitCopy(function, CopyTarget::Assign, node.ResultType, node.RightOperand->AccessOperand, node.AccessOperand,
                 node.Location);
        // The distance counts from the start of the jump record: a jump at offset 96 with code
        // ending at 176 gets 80, and so lands just past the second copy.
        function->CodeAt<UnaryInstruction>(shortCut)->JumpOffset = static_cast<int32_t>(function->CodeSize() - shortCut);
    } else {
        node.AccessOperand = ResultSlot(node, function, ResultWrite::ResultLocal);
        Walk(node.LeftOperand.Slot(), context);
        Walk(node.RightOperand.Slot(), context);
        auto* record =
            function->EmitInstruction<BinaryInstruction>(static_cast<Instruction>(row.Opcode), node.Location);
        record->Left = left->AccessOperand;
        record->Right = node.RightOperand->AccessOperand;
        SetResultLocal(record->ResultLocal, node, function);
        // The size is that of the operands, not of the result: comparing two 8-byte values records
        // 8, although the outcome is a boolean.
        record->Size = static_cast<int32_t>(left->ResultType->GetCopyableSize());
    }
    // This comes after the operation in every form, since the setter must receive the final value
    // of the slot.
    RunPropertyWritePass(node.LeftOperand.Slot(), context);
}

// The operand is walked once, and its place serves both for reading and, with a writing operator,
// for the change.
void CodeGenerator::GenerateUnaryOperator(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<UnaryOperatorNode>(slot);
    const OperatorCode& row = node.Code;
    Function* function = Current(context);
    Walk(node.Operand.Slot(), context);
    const Operand& operand = node.Operand->AccessOperand;
    if (node.Operator == TokenId::Positive) {
        // A plus sign changes nothing, so the node shares its operand's place and no instruction
        // is emitted.
        node.AccessOperand = operand;
    } else if (HasBit(row.Io, ExpressionNode::Write)) {
        // The opcode changes the operand in place, and the expression's value is that same place,
        // read after the change. For a property it is the getter's result slot, which the setter
        // then receives.
        function->EmitInstruction<OperandInstruction>(static_cast<Instruction>(row.Opcode), node.Location)->Value =
            operand;
        node.AccessOperand = operand;
    } else {
        node.AccessOperand = ResultSlot(node, function, ResultWrite::ResultLocal);
        auto* record = function->EmitInstruction<UnaryInstruction>(static_cast<Instruction>(row.Opcode), node.Location);
        record->Value = operand;
        SetResultLocal(record->ResultLocal, node, function);
    }
    RunPropertyWritePass(node.Operand.Slot(), context);
}

// GenerateTypeCast uses this to turn a literal into a constant any, and the statement generator
// uses it to decide whether a loop iteration needs a scope. The two must agree: a cast counted as
// a literal here must not register a value at run time. A null literal is excluded and is
// converted by an instruction.
bool CodeGenerator::ConvertsLiteralToAny(const TypeCastNode& cast) {
    const ExpressionNode* value = cast.Operand;
    return cast.Code.Kind == CastKind::ToAny && value->GetDerivedType() == TypeId<ValueNode>() &&
           !IsSame(value->ResultType, Core::GetNullType());
}

void CodeGenerator::GenerateTypeCast(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<TypeCastNode>(slot);
    const CastCode& cast = node.Code;
    Function* function = Current(context);
    Walk(node.Operand.Slot(), context);
    const Operand& operand = node.Operand->AccessOperand;
    switch (cast.Kind) {
    // These casts only change the static type. A null cast to a delegate therefore still lies in
    // the null's own place, which is why later copies are named by the target's type instead of
    // the operand's.
    case CastKind::Raw:
    case CastKind::NullToDelegate:
        node.AccessOperand = operand;
        break;
    case CastKind::Primitive: {
        node.AccessOperand = ResultSlot(node, function, ResultWrite::ResultLocal);
        auto* record =
            function->EmitInstruction<UnaryInstruction>(static_cast<Instruction>(cast.Opcode), node.Location);
        record->Value = operand;
        SetResultLocal(record->ResultLocal, node, function);
        break;
    }
    case CastKind::Downcast:
    case CastKind::FromAny:
    case CastKind::ToAny: {
        // The any is built at compile time from the literal and its own type, so it needs neither
        // a slot nor an instruction. The operand must really be a constant; otherwise the
        // conversion below runs.
        if (ConvertsLiteralToAny(node) && operand.Kind == OperandKind::Constant) {
            node.AccessOperand = AnyConstant(function, operand, node.Operand->ResultType);
            break;
        }
        node.AccessOperand = AllocateSlot(function, node.ResultType);
        // The three conversions share one record layout and differ only in opcode and in which
        // type is recorded.
        Instruction opcode = cast.Kind == CastKind::Downcast ? Instruction::ConvertDowncast
                             : cast.Kind == CastKind::FromAny ? Instruction::ConvertFromAny
                                                              : Instruction::ConvertToAny;
        auto* record = function->EmitInstruction<ConversionInstruction>(opcode, node.Location);
        record->Value = operand;
        record->ResultLocal = node.AccessOperand.Offset;
        // Into an any the value's own type goes along; out of one, the type it must have.
        record->ConversionType = cast.Kind == CastKind::ToAny ? node.Operand->ResultType : node.ResultType;
        break;
    }
    }
}

// The object is evaluated once, here. What follows depends on the member: a field only yields an
// operand, a property may call its getter, and a function becomes a delegate.
void CodeGenerator::GenerateMemberAccess(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<MemberAccessNode>(slot);
    Function* function = Current(context);
    Walk(node.LeftOperand.Slot(), context);
    switch (node.MemberType) {
    case MemberAccessNode::FieldMember:
        GenerateFieldAccess(node, context);
        break;
    case MemberAccessNode::GetterSetterMember:
        // Reading is tested first, so a property that is both read and written also comes here.
        // Its getter's result slot then serves as the value to change and to hand to the setter.
        if (HasBit(node.IoUsage, ExpressionNode::Read)) {
            Function* getter = node.AccessedProperty->Get;
            EmitPrepForAccessor(function, getter, node);
            // A getter takes no arguments, so the call follows its preparation directly.
            EmitFunctionCall(function, getter->FunctionType, &node, node.Location);
        } else if (HasBit(node.IoUsage, ExpressionNode::Write)) {
            // Nothing is read, so the getter is not called. The flag tells GenerateBinaryOperator
            // that the operand is a fresh slot to initialize.
            node.IoUsage |= PropertyWritten;
            node.AccessOperand = AllocateSlot(function, node.AccessedProperty->PropertyType);
        }
        break;
    case MemberAccessNode::FunctionMembers: {
        Function* chosen = node.AccessedFunction;
        // Without a chosen function nothing is emitted and the operand is left as it was.
        if (chosen == nullptr) break;
        if (chosen->This != nullptr)
            node.AccessOperand = EmitInstanceDelegate(function, chosen, node.LeftOperand->ResultType,
                                                      node.LeftOperand->AccessOperand, DispatchesVirtually(node),
                                                      node.Location);
        else
            node.AccessOperand = EmitStaticDelegate(function, chosen);
        break;
    }
    default:
        // A member of an any is not looked up: the operand stays unset, which the executor refuses.
        break;
    }
}

// A field reached through a handle is a Field operand on a local that holds the handle; a field
// of a value is part of the value's own storage.
void CodeGenerator::GenerateFieldAccess(MemberAccessNode& node, CheckerContext& context) {
    Function* function = Current(context);
    const ExpressionNode& object = *node.LeftOperand;
    Operand objectOperand = object.AccessOperand;
    int32_t fieldOffset = node.AccessedField()->Offset;
    // Three cases follow: the object is behind a handle, is a value inside another object, or is a
    // value in directly addressed storage.
    if (Type::IsHandleType(object.ResultType)) {
        // A Field operand can go through a handle in a local only. In a.b.c, where b is itself a
        // handle, b is first copied to a slot and c is then reached through that slot.
        if (objectOperand.Kind == OperandKind::Field) {
            Operand handle = AllocateSlot(function, object.ResultType);
            EmitCopy(function, CopyTarget::InitializeLocal, object.ResultType, objectOperand, handle, node.Location);
            objectOperand = handle;
        }
        node.AccessOperand = {OperandKind::Field, objectOperand.Offset, fieldOffset};
    } else if (objectOperand.Kind == OperandKind::Field) {
        // The value lies inside the object that the same local handle refers to, so only the
        // offsets add up: a value at 16 with a field at 8 gives field offset 24.
        node.AccessOperand = {OperandKind::Field, objectOperand.Offset, objectOperand.FieldOffset + fieldOffset};
    } else {
        // The field keeps the kind of its value and moves the offset: a value at 40 with a field
        // at 8 gives 48.
        node.AccessOperand = {objectOperand.Kind, objectOperand.Offset + fieldOffset, 0};
    }
}

// Makes the accessor's delegate and prepares its frame, but does not call it; the caller supplies
// any argument and emits the call. The object's operand comes from the earlier walk of the access,
// so a getter and setter pair does not evaluate the object twice.
void CodeGenerator::EmitPrepForAccessor(Function* function, Function* accessor, const MemberAccessNode& access) {
    const ExpressionNode* object = access.LeftOperand;
    Operand delegate = accessor->This == nullptr
                           ? EmitStaticDelegate(function, accessor)
                           : EmitInstanceDelegate(function, accessor, object->ResultType, object->AccessOperand,
                                                  DispatchesVirtually(access), access.Location);
    EmitPrepForFunctionCall(function, accessor->FunctionType, delegate, access.Location);
}

// Runs after the operator has put the new value into the access's operand. It walks nothing again
// and only passes that value on.
void CodeGenerator::CallPropertySetter(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<MemberAccessNode>(slot);
    // Fields, functions and properties that are only read have no setter to call.
    if (node.MemberType != MemberAccessNode::GetterSetterMember || !HasBit(node.IoUsage, ExpressionNode::Write))
        return;
    Function* function = Current(context);
    Function* setter = node.AccessedProperty->Set;
    EmitPrepForAccessor(function, setter, node);
    // The type must match how the slot was made: a getter's result has the access's type, a fresh
    // slot has the property's.
    const Type* valueType =
        HasBit(node.IoUsage, ExpressionNode::Read) ? node.ResultType : node.AccessedProperty->PropertyType;
    // The offset counts within the setter's frame, not the current one. The copy as
    // InitializeParameter makes that distinction, so the frame must have been prepared first.
    Operand parameter{OperandKind::Local, setter->FunctionType->Parameters[0]->StackOffset, 0};
    EmitCopy(function, CopyTarget::InitializeParameter, valueType, node.AccessOperand, parameter, node.Location);
    // The bare call takes over no result, as an assignment has no use for one from the setter.
    function->EmitInstruction<BareInstruction>(Instruction::FunctionCall, node.Location);
}

// Binds a property's accessors to an object without reading or writing the property.
void CodeGenerator::GeneratePropertyDelegate(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<PropertyDelegateOperatorNode>(slot);
    Function* function = Current(context);
    auto& access = static_cast<MemberAccessNode&>(*node.Operand);
    // Only the object is walked. Walking the access itself could call the getter.
    Walk(access.LeftOperand.Slot(), context);
    Operand bound = AllocateTemporary(function, HandleSize, PointerSlotAlignment);
    // The record needs a handle even when the object is a value, so the object is converted
    // instead of copied.
    if (access.LeftOperand != nullptr)
        EmitToHandle(function, access.LeftOperand->ResultType, access.LeftOperand->AccessOperand, bound, node.Location);
    else
        // A static property binds its accessors to a null handle.
        EmitCopy(function, CopyTarget::InitializeLocal, Core::GetNullType(), NullConstant(function), bound,
                 node.Location);
    node.AccessOperand = AllocateTemporary(function, HandleSize, PointerSlotAlignment);
    auto* record = function->EmitInstruction<PropertyDelegateInstruction>(Instruction::PropertyDelegate, node.Location);
    // Despite the field's name, this is the type of the resulting delegate object, not of the
    // property's value.
    record->PropertyType = static_cast<BoundType*>(node.ResultType);
    record->ResultLocal = node.AccessOperand.Offset;
    record->ThisLocal = bound.Offset;
    record->Getter = node.AccessedProperty->Get;
    record->Setter = node.AccessedProperty->Set;
}

// The callee is evaluated first, then its frame is prepared, the arguments are placed in order,
// and the call is emitted. Object creation joins this path, with the constructor as the callee.
void CodeGenerator::GenerateFunctionCall(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<FunctionCallNode>(slot);
    Function* function = Current(context);
    Walk(node.LeftOperand.Slot(), context);
    Operand delegate = node.LeftOperand->AccessOperand;
    const DelegateType* signature = KindCast<DelegateType>(node.LeftOperand->ResultType);
    // A constructor runs on the created object, never on an override, and gives no result: the
    // call's value is the object.
    Operand thisHandle;
    const Operand* thisSource = nullptr;
    bool wantsResult = true;
    if (auto* creation = NodeCast<CreationCallNode>(node.LeftOperand.Get())) {
        // The operand is set before the constructor is looked at, so an object without one still
        // has a value and the call simply ends here.
        node.AccessOperand = creation->AccessOperand;
        Function* constructor = creation->ChosenConstructor;
        if (constructor == nullptr) return;
        // For a new object this is the slot of the result itself; for a value on the stack it is a
        // separate handle to the storage.
        thisHandle = {OperandKind::Local, creation->HandleSlot, 0};
        // The delegate of a new object's constructor holds the object until the scope ends, as every
        // instance delegate does. A handle to a value on the stack counts nothing: such a delegate
        // would hold nothing, so the function comes from a constant and the handle goes straight
        // into the callee.
        if (creation->Mode == CreationCallNode::New) {
            delegate = EmitInstanceDelegate(function, constructor, thisHandle, false, node.Location);
        } else {
            delegate = DelegateConstant(function, constructor);
            thisSource = &thisHandle;
        }
        signature = constructor->FunctionType;
        wantsResult = false;
    }
    // Only a callee that the checker resolved to a signature can be called.
    if (signature == nullptr) return;
    // The callee's frame is pushed right after this one unless another call's arguments are being
    // generated: then values can be computed straight into its parameters.
    bool frameFollows = PreparedCalls == 0;
    EmitPrepForFunctionCall(function, signature, delegate, node.Location, thisSource);
    // Raised only after this call has read the count, so that calls inside its arguments see it
    // above zero. In f(g(1)), f may fill its parameters directly, while the 1 for g is walked
    // first and then copied.
    ++PreparedCalls;
    // One index serves both lists, so the signature must have a parameter for each argument.
    for (uint32_t i = 0; i < node.Arguments.Size(); ++i) {
        const DelegateParameter& parameter = *signature->Parameters[i];
        Operand destination{OperandKind::Local, parameter.StackOffset, 0};
        SyntaxNode** argument = node.Arguments.Slot(i);
        if (!frameFollows)
            Walk(argument, context);
        else if (WalkInto(argument, parameter.ParameterType, destination, DestinationKind::Callee, context))
            continue;
        // The parameter's type names the copy: a null passed for a delegate copies as a delegate.
        EmitCopy(function, CopyTarget::InitializeParameter, parameter.ParameterType, node.Arguments[i]->AccessOperand,
                 destination, node.Location);
    }
    // Each raise needs this matching drop, or later calls would never compute arguments in place.
    // The early returns above come before the raise.
    --PreparedCalls;
    // A null node tells the call to leave its result alone, since a constructor's call already has
    // the object as its value.
    EmitFunctionCall(function, signature, wantsResult ? &node : nullptr, node.Location);
}

// Supplies only the delegate of the constructor to run; the enclosing call node reads it as its
// callee and makes the call.
void CodeGenerator::GenerateInitializer(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<InitializerNode>(slot);
    Function* function = Current(context);
    Function* constructor = node.ChosenConstructor;
    if (constructor == nullptr) return;
    if (constructor->This != nullptr) {
        // The constructor runs on the object under construction, so its delegate binds the current
        // function's own This, without virtual dispatch.
        Variable* self = function->This;
        Operand object{OperandKind::Local, self->StackOffset, 0};
        node.AccessOperand =
            EmitInstanceDelegate(function, constructor, self->ResultType, object, false, node.Location);
    } else {
        node.AccessOperand = EmitStaticDelegate(function, constructor);
    }
}

// Makes the object or its storage but does not run a constructor. HandleSlot is left behind for
// GenerateFunctionCall, which passes it as the constructor's object.
void CodeGenerator::GenerateCreationCall(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<CreationCallNode>(slot);
    Function* function = Current(context);
    auto* created = static_cast<BoundType*>(node.CreatedType);
    node.AccessOperand = AllocateSlot(function, node.ResultType);
    // With New, the result slot holds the handle, and that same slot serves the constructor.
    if (node.Mode == CreationCallNode::New) {
        auto* record = function->EmitInstruction<CreateInstruction>(Instruction::NewObject, node.Location);
        record->ObjectType = created;
        record->ResultLocal = node.AccessOperand.Offset;
        node.HandleSlot = node.AccessOperand.Offset;
    } else {
        // Here the result slot is the object's own storage. The constructor still expects a
        // handle, so LocalObject puts one that refers to the storage into a temporary.
        Operand handle = AllocateTemporary(function, HandleSize, PointerSlotAlignment);
        auto* record = function->EmitInstruction<LocalObjectInstruction>(Instruction::LocalObject, node.Location);
        record->ObjectType = created;
        record->ResultLocal = handle.Offset;
        record->StorageLocal = node.AccessOperand.Offset;
        node.HandleSlot = handle.Offset;
    }
}

// The object is created, with its constructor call if it has one, before the initializer
// statements run. The whole expression then yields the same place, not a copy.
void CodeGenerator::GenerateCreationInitializer(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<CreationInitializerNode>(slot);
    Walk(node.LeftOperand.Slot(), context);
    WalkList(node.InitializerStatements, context);
    node.AccessOperand = node.LeftOperand->AccessOperand;
}

// An empty list of elements still opens and closes the builder, so a result is produced in that
// case too.
void CodeGenerator::GenerateStringInterpolant(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<StringInterpolantNode>(slot);
    Function* function = Current(context);
    function->EmitInstruction<BareInstruction>(Instruction::BeginStringBuilder, node.Location);
    for (uint32_t i = 0; i < node.Elements.Size(); ++i) {
        // Each element is computed and appended before the next is walked, so a later element's
        // side effects cannot change what an earlier one added.
        Walk(node.Elements.Slot(i), context);
        ExpressionNode* element = node.Elements[i];
        auto* record =
            function->EmitInstruction<StringBuilderInstruction>(Instruction::AddToStringBuilder, element->Location);
        // The operand only names a place; the type tells the builder what kind of value lies
        // there.
        record->ValueType = element->ResultType;
        record->Value = element->AccessOperand;
    }
    node.AccessOperand = AllocateSlot(function, node.ResultType);
    function->EmitInstruction<ValueInstruction>(Instruction::EndStringBuilder, node.Location)->ResultLocal =
        node.AccessOperand.Offset;
}

void CodeGenerator::GenerateUnnamedOperand(SyntaxNode** slot, CheckerContext&) {
    auto& node = NodeIn<UnnamedOperandNode>(slot);
    // Emits no code and shares the target's place, so the target must have been walked before this
    // node.
    node.AccessOperand = node.Target->AccessOperand;
}

}  // namespace Mivra
