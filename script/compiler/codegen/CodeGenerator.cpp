/*
 * Generates the bytecode of declarations, local variables and simple values, and keeps the frame
 * and result-slot bookkeeping that the handlers share. GenerateCode lays out the types, stops if
 * one is too large, sizes the functions and then walks the tree. A class or function handler
 * pushes its function on the context, so that instructions emitted beneath it land there, and
 * finishes it after its children. Values travel up as a node's AccessOperand, while a parent may
 * send a destination down through Offer. Frames grow during the walk, so ResultLocals in a
 * callee's frame wait in CalleeResults until FinishFunction.
 */
#include "script/compiler/codegen/CodeGenerator.hpp"

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/codegen/ConstantArea.hpp"
#include "script/compiler/codegen/GeneratedNatives.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Property.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {

namespace {

// The alignment must be a power of two, since the mask relies on it: 10 at alignment 8 gives (10 +
// 7) & ~7 = 16. An alignment of 1 leaves the size unchanged.
uint32_t RoundUp(uint32_t size, uint32_t alignment) { return (size + alignment - 1) & ~(alignment - 1); }

// The cast is unchecked: it is right only because the walk hands a node to the handler of its own
// class.
template <typename Node>
Node& NodeIn(SyntaxNode** slot) {
    return *static_cast<Node*>(*slot);
}

// Null counts as not too large, so a type without a base can be tested directly.
bool IsTooLarge(const Type* type) { return type != nullptr && type->GetAllocatedSize() > MaxValueBytes; }

// Of the types too large that the type too large holds by value or derives from, the innermost:
// the first whose own fields and base pass the limit only together.
BoundType* InnermostTooLarge(BoundType* type) {
    for (;;) {
        BoundType* held = IsTooLarge(type->BaseType) ? type->BaseType : nullptr;
        for (const auto& entry : type->InstanceFields) {
            Type* fieldType = entry.value->PropertyType;
            // A handle field is skipped because it does not hold the value itself. A field that is
            // too large replaces the base as the next type to look into.
            if (Type::IsValueType(fieldType) && IsTooLarge(fieldType)) held = static_cast<BoundType*>(fieldType);
        }
        if (held == nullptr) return type;
        type = held;
    }
}

// The location with its start and primary positions moved to its end.
NodeLocation AtEnd(NodeLocation location) {
    location.StartLine = location.PrimaryLine = location.EndLine;
    location.StartCharacter = location.PrimaryCharacter = location.EndCharacter;
    return location;
}

}  // namespace

LibraryRef CodeGenerator::Generate(SyntaxNode** root, LibraryBuilder& builder) {
    GenerateCode(root, builder);
    // An error that was already recorded in Errors before this call also gives a null library.
    return Errors->WasError ? LibraryRef() : builder.CreateLibrary();
}

void CodeGenerator::GenerateCode(SyntaxNode** root, LibraryBuilder& builder) {
    Builder = &builder;
    for (const auto& entry : builder.TypesByName) ComputeTypeLayout(entry.value);
    for (const auto& entry : builder.TypesByName) {
        // One type that is too large ends the generation before function sizes are computed or
        // code is emitted, as both build on the layouts.
        if (!IsTooLarge(entry.value)) continue;
        BoundType* type = InnermostTooLarge(entry.value);
        Errors->Raise(type->Location, ErrorCode::TypeTooLarge, type->Name.Data(), MaxValueBytes);
        return;
    }
    builder.ComputeFunctionSizes();
    CheckerContext context;
    Walk(root, context);
}

// With RequiredStackSize 10, a size of 5 and an alignment of 8, the slot starts at 16 and the
// frame grows to 24. Slots are not given back here, so the frame only gets larger.
Operand CodeGenerator::AllocateTemporary(Function* function, uint32_t size, uint32_t alignment) {
    uint32_t offset = RoundUp(function->RequiredStackSize, alignment);
    function->RequiredStackSize = BoundedSize(offset + RoundUp(size, 4));
    return {OperandKind::Local, static_cast<int32_t>(offset), 0};
}

Operand CodeGenerator::AllocateSlot(Function* function, const Type* type) {
    return AllocateTemporary(function, type->GetCopyableSize(), type->IsNotValueType() ? PointerSlotAlignment : 1);
}

// Call this before pushing the new function on the context: the number of functions already being
// emitted is the depth. Functions at the same depth reuse the same buffers one after the other,
// while a nested one gets others and leaves the outer code untouched.
CodeBuffers& CodeGenerator::NextBuffers(const CheckerContext& context) {
    const uint32_t depth = context.Functions.Size();
    while (BuffersByDepth.Size() <= depth) BuffersByDepth.PushBack(new CodeBuffers());
    return **BuffersByDepth[depth];
}

void CodeGenerator::FinishFunction(Function& function, CodeBuffers& buffers, uint32_t firstCalleeResult,
                                   const NodeLocation& location) {
    if (function.RequiredStackSize > MaxValueBytes)
        Errors->Raise(location, ErrorCode::FrameTooLarge, function.Name.Data(), MaxValueBytes);
    // A callee's frame begins at the caller's frame end, which the state rounds up.
    constexpr uint32_t alignment = ExecutableState::FrameAlignment;
    const auto frameEnd = static_cast<int32_t>(RoundUp(function.RequiredStackSize, alignment));
    // The field already holds an offset within the callee's frame, so the frame end is added
    // rather than assigned: offset 8 with a frame end of 48 becomes 56. This must come before the
    // executable code is built from these instructions.
    for (uint32_t i = firstCalleeResult; i < CalleeResults.Size(); ++i)
        *function.CodeAt<int32_t>(*CalleeResults[i]) += frameEnd;
    // Drops only this function's entries; those of the functions around it stay until their own
    // frames are final.
    CalleeResults.SetCount(firstCalleeResult);
    FinishCode(function, buffers);
    function.BuildExecutableCode();
}

// On false the value is wherever the expression's AccessOperand says, and the caller must copy it
// to the destination itself.
bool CodeGenerator::WalkInto(SyntaxNode** slot, const Type* type, const Operand& destination, DestinationKind kind,
                             CheckerContext& context) {
    const auto* expression = static_cast<ExpressionNode*>(*slot);
    // Values are copied as plain bytes: one written straight into its destination is the same.
    if (!IsSame(expression->ResultType, type) || !Type::IsValueType(type)) {
        Walk(slot, context);
        return false;
    }
    // Offers nest, because walking the expression may offer destinations to its own children. The
    // outer one is put back afterwards, once Taken has been read.
    OfferedDestination outer = Offer;
    Offer = {expression, destination, kind, false};
    Walk(slot, context);
    bool taken = Offer.Taken;
    Offer = outer;
    return taken;
}

// A destination that the expression reads is written only after all its reads; one in the callee
// only through a ResultLocal, which is completed once frame sizes are final.
bool CodeGenerator::TakesDestination(const ExpressionNode& node, ResultWrite write) const {
    // The offer is meant for one node: an expression nested inside it does not match and gets its
    // own slot.
    if (&node != Offer.Node) return false;
    switch (Offer.Kind) {
    case DestinationKind::Unread: return true;
    // With a local x set to "left or x", two copies would store the left value in x before the
    // right operand reads x.
    case DestinationKind::Read: return write != ResultWrite::TwoCopies;
    case DestinationKind::Callee: return write == ResultWrite::ResultLocal;
    }
    return false;
}

Operand CodeGenerator::ResultSlot(const ExpressionNode& node, const Type* type, Function* function,
                                  ResultWrite write) {
    if (!TakesDestination(node, write)) return AllocateSlot(function, type);
    // Tells WalkInto that no copy is needed, so a node that calls this must really write its value
    // to the returned place.
    Offer.Taken = true;
    return Offer.Place;
}

Operand CodeGenerator::ResultSlot(const ExpressionNode& node, Function* function, ResultWrite write) {
    return ResultSlot(node, node.ResultType, function, write);
}

// The node's AccessOperand must be set already, and resultLocal must lie in the code of the given
// function. Its position is kept as an offset from the start of the code, which still finds it if
// later instructions make the code move.
void CodeGenerator::SetResultLocal(int32_t& resultLocal, const ExpressionNode& node, Function* function) {
    resultLocal = node.AccessOperand.Offset;
    if (&node == Offer.Node && Offer.Taken && Offer.Kind == DestinationKind::Callee)
        CalleeResults.PushBack(
            static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&resultLocal) - function->CodeAt<unsigned char>(0)));
}

// Must run before the function's first slot is allocated, so that the locals start after the
// returned value.
void CodeGenerator::ReserveReturnSpace(SyntaxNode** slot, CheckerContext&) {
    Function* function = NodeIn<FunctionNode>(slot).DefinedFunction;
    function->RequiredStackSize =
        BoundedSize(function->RequiredStackSize + function->FunctionType->Return->GetCopyableSize());
}

void CodeGenerator::BindEnumValue(SyntaxNode** slot, CheckerContext&) {
    auto& node = NodeIn<EnumValueNode>(slot);
    Function* getter = node.IntegerProperty->Get;
    getter->BoundFunction = EnumValueGetter;
    // The enum getters share one native function, and UserData tells them apart. A negative value
    // is stored as its 32-bit pattern: -1 becomes 4294967295.
    getter->UserData = static_cast<uint32_t>(node.IntegerValue);
}

void CodeGenerator::BindSentEvent(SyntaxNode** slot, CheckerContext&) {
    auto& node = NodeIn<SendsEventNode>(slot);
    if (node.EventProperty == nullptr) return;
    Function* getter = node.EventProperty->Get;
    getter->BoundFunction = EventNameGetter;
    AttachEventName(getter, node.Name);
}

// The pre-constructor stays the current function while the members are walked, so their initial
// values are emitted into it. The class's functions are pushed above it and use deeper buffers.
void CodeGenerator::GenerateClass(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<ClassNode>(slot);
    CodeBuffers& buffers = NextBuffers(context);
    const uint32_t firstCalleeResult = CalleeResults.Size();
    BorrowCodeBuffers(*node.PreConstructor, buffers);
    context.Functions.PushBack(node.PreConstructor);
    context.Classes.PushBack(node.Type);
    WalkChildrenIn(&CodeGenerator::Walk, node, SyntaxClassOf<ClassNode>, context);
    context.Classes.PopBack();
    // Emitted after the children, since the initial values must run before the pre-constructor
    // returns.
    node.PreConstructor->EmitInstruction<BareInstruction>(Instruction::Return, node.Location);
    FinishFunction(*node.PreConstructor, buffers, firstCalleeResult, node.Location);
    context.Functions.PopBack();
}

void CodeGenerator::GenerateFunction(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<GenericFunctionNode>(slot);
    Function* function = node.DefinedFunction;
    CodeBuffers& buffers = NextBuffers(context);
    const uint32_t firstCalleeResult = CalleeResults.Size();
    BorrowCodeBuffers(*function, buffers);
    context.Functions.PushBack(function);
    // Parameters come first: references to them in the statements read the stack offsets set here.
    WalkList(node.Parameters, context);
    WalkList(node.Statements, context);
    // A Void function may run off its end, so it gets a closing return, placed at the end of its
    // source.
    if (IsSame(function->FunctionType->Return, Core::GetVoidType()) && !node.AllPathsReturn)
        function->EmitInstruction<BareInstruction>(Instruction::Return, AtEnd(node.Location));
    FinishFunction(*function, buffers, firstCalleeResult, node.Location);
    context.Functions.PopBack();
}

// A parameter takes no new slot: its place in the frame is fixed by the signature.
void CodeGenerator::GenerateParameter(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<ParameterNode>(slot);
    const DelegateType* signature = Current(context)->FunctionType;
    node.CreatedVariable->StackOffset = signature->Parameters[static_cast<uint32_t>(node.ParameterIndex)]->StackOffset;
}

void CodeGenerator::GenerateLocalVariable(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<LocalVariableNode>(slot);
    Function* function = Current(context);
    Variable* variable = node.CreatedVariable;
    // The slot is taken before the initial value is walked, so that it can be offered as the
    // value's destination. The initial value must be present.
    Operand storage = AllocateSlot(function, variable->ResultType);
    variable->StackOffset = storage.Offset;
    if (WalkInto(node.InitialValue.Slot(), variable->ResultType, storage, DestinationKind::Unread, context)) return;
    EmitCopy(function, CopyTarget::InitializeLocal, variable->ResultType, node.InitialValue->AccessOperand, storage,
             node.Location);
}

// Emits nothing: the operand names the variable's own storage, whose StackOffset must have been
// set by its declaration or parameter.
void CodeGenerator::GenerateLocalVariableReference(SyntaxNode** slot, CheckerContext&) {
    auto& node = NodeIn<LocalVariableReferenceNode>(slot);
    node.AccessOperand = {OperandKind::Local, node.AccessedVariable->StackOffset, 0};
}

void CodeGenerator::GenerateMemberVariable(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<MemberVariableNode>(slot);
    if (node.InitialValue != nullptr && node.CreatedField != nullptr) {
        Walk(node.InitialValue.Slot(), context);
        Function* preConstructor = Current(context);
        // The field is reached through the pre-constructor's This. WalkInto is not used, as its
        // destinations are locals, so the value is copied.
        Operand field{OperandKind::Field, preConstructor->This->StackOffset, node.CreatedField->Offset};
        // The member's own type names the copy: a null given to a delegate member copies as a delegate.
        EmitCopy(preConstructor, CopyTarget::InitializeLocal, node.PropertyType, node.InitialValue->AccessOperand,
                 field, node.Location);
    }
    Walk(node.Get.Slot(), context);
    Walk(node.Set.Slot(), context);
}

// A literal becomes a constant operand and takes no frame slot here.
void CodeGenerator::GenerateValue(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<ValueNode>(slot);
    node.AccessOperand = LiteralConstant(Current(context), node.Value, *Builder);
}

void CodeGenerator::GenerateTypeId(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<TypeIdNode>(slot);
    // The value's code is generated even though the result is a constant handle to its
    // compile-time type.
    Walk(node.Value.Slot(), context);
    auto* storedType = KindCast<BoundType>(node.ResultType);
    HandleManager* pointers = HandleManagerRegistry::GetInstance().FindShared(PointerManager::Id);
    node.AccessOperand = HandleConstant(Current(context), storedType, pointers, node.CompileTimeType);
}

}  // namespace Mivra
