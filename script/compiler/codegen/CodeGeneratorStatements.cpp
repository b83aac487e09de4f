#include "script/compiler/codegen/CodeGenerator.hpp"

#include "script/compiler/checker/NodeCast.hpp"
#include "script/compiler/syntax/SyntaxClassDispatch.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Property.hpp"
#include "script/types/Variable.hpp"

// The statements: scopes, time-outs, branches, loops, jumps and the statements that end a
// function. Jump distances are measured from the jump record's own offset; a jump whose target
// is not emitted yet keeps its record and offset until the target is known.

namespace Mivra {

namespace {

template <typename Node>
Node& NodeIn(SyntaxNode** slot) {
    return *static_cast<Node*>(*slot);
}

void EmitBare(Function* function, Instruction opcode, const NodeLocation& location) {
    function->EmitInstruction<BareInstruction>(opcode, location);
}

// A BeginScope or EndScope of a loop whose iterations have scopes.
void EmitScopeInstruction(Function* function, Instruction opcode, bool scoped, const NodeLocation& location) {
    if (scoped) EmitBare(function, opcode, location);
}

// A jump whose distance is filled in once its target is emitted.
int32_t Here(const Function* function) { return static_cast<int32_t>(function->CodeSize()); }

// A jump whose distance is filled in once its target is emitted: the record's offset and where
// in the record its distance lies.
struct PendingJump {
    int32_t Offset = 0;
    uint32_t DistanceField = 0;

    void PointAt(Function* function, int32_t target) const {
        *function->CodeAt<int32_t>(static_cast<uint32_t>(Offset) + DistanceField) = target - Offset;
    }
    // Points the jump at the record that the function emits next.
    void Land(Function* function) const { PointAt(function, Here(function)); }
};

PendingJump EmitGoTo(Function* function, const NodeLocation& location) {
    int32_t offset = Here(function);
    function->EmitInstruction<ValueInstruction>(Instruction::RelativeGoTo, location);
    return {offset, offsetof(ValueInstruction, JumpOffset)};
}

void EmitGoToOffset(Function* function, int32_t target, const NodeLocation& location) {
    EmitGoTo(function, location).PointAt(function, target);
}

PendingJump EmitConditionalGoTo(Function* function, Instruction opcode, const Operand& condition,
                                const NodeLocation& location) {
    int32_t offset = Here(function);
    function->EmitInstruction<UnaryInstruction>(opcode, location)->Value = condition;
    return {offset, offsetof(UnaryInstruction, JumpOffset)};
}

// A jump to the next record: it does nothing but stand on the loop's line, where the scope
// instructions of a loop with scopes stand, so that a loop without them passes its line at the
// same moments: stepping and breakpoints stop there alike.
void EmitLineStop(Function* function, const NodeLocation& location) { EmitGoTo(function, location).Land(function); }

// Whether the node's code lies wholly on the line.
bool LiesOnLine(const SyntaxNode& node, int32_t line) {
    return node.Location.StartLine == line && node.Location.EndLine == line;
}

template <typename Jump>
void LandJumps(const Vorn::Array<Jump*>& jumps, Function* function) {
    for (Jump* jump : jumps) PendingJump{jump->JumpOffset, offsetof(ValueInstruction, JumpOffset)}.Land(function);
}

bool IsInstanceFunction(const Function* function) { return function != nullptr && function->This != nullptr; }

// Whether the code made for the node itself, not counting its children, may register a handle,
// delegate or any in the innermost scope. Names and constants, literals put into anys included,
// are only read in place; a call registers the result it takes over; a delegate is made at run
// time for every instance function used as a value or called, accessors and the constructors of
// new objects included. The answer errs on the side of yes.
bool RegistersValues(SyntaxNode* node) {
    // The class's lineage answers every class test of the node at once.
    const SyntaxClass& nodeClass = node->GetSyntaxClass();
    if (nodeClass.IsA<CreationCallNode>() || nodeClass.IsA<StringInterpolantNode>()) return true;
    if (nodeClass.IsA<FunctionCallNode>()) return static_cast<FunctionCallNode*>(node)->ResultType->IsNotValueType();
    if (nodeClass.IsA<MemberAccessNode>()) {
        auto* access = static_cast<MemberAccessNode*>(node);
        if (access->MemberType == MemberAccessNode::FunctionMembers && access->AccessedFunction != nullptr)
            return IsInstanceFunction(access->AccessedFunction);
        if (access->MemberType == MemberAccessNode::GetterSetterMember)
            return access->ResultType->IsNotValueType() || IsInstanceFunction(access->AccessedProperty->Get) ||
                   IsInstanceFunction(access->AccessedProperty->Set);
        if (access->MemberType != MemberAccessNode::FieldMember) return true;
    }
    if (nodeClass.IsA<TypeCastNode>() && CodeGenerator::ConvertsLiteralToAny(*static_cast<TypeCastNode*>(node)))
        return false;
    if (nodeClass.IsA<LocalVariableNode>() &&
        static_cast<LocalVariableNode*>(node)->CreatedVariable->ResultType->IsNotValueType())
        return true;
    return nodeClass.IsA<ExpressionNode>() && !nodeClass.IsA<ValueNode>() &&
           static_cast<ExpressionNode*>(node)->ResultType->IsNotValueType();
}

// Whether code made for the node or below it may register values in the innermost scope. The
// nodes are looked at in walk order until one may; by recursion, as the parser bounds how deeply
// a tree nests.
bool MayRegisterValues(SyntaxNode* node) {
    if (RegistersValues(node)) return true;
    bool found = false;
    auto search = [&found](SyntaxNode* child) { found = found || MayRegisterValues(child); };
    ForEachChild(*node, node->GetSyntaxClass(), search);
    return found;
}

}  // namespace

// Closes what a break or continue leaves on its way from the node up to its target loop: the
// time-out and scope of every timeout block, the scope of every scope block and of every loop it
// leaves on the way (for a break out of several loops), innermost first. The target loop's own
// scope stays: a break lands on the instruction that closes it, a continue stays inside it.
void CodeGenerator::CloseScopesUpTo(const SyntaxNode& jump, int32_t loopCount, Function* function) const {
    // The loops above the jump are those whose bodies are being walked, innermost first.
    uint32_t loopsLeft = LoopBodyScopes.Size();
    for (const SyntaxNode* node = jump.Parent; node != nullptr; node = node->Parent) {
        if (NodeCast<LoopScopeNode>(node) != nullptr) {
            if (--loopCount == 0) return;
            if (*LoopBodyScopes[--loopsLeft]) EmitBare(function, Instruction::EndScope, jump.Location);
        } else if (NodeCast<TimeoutNode>(node) != nullptr) {
            EmitBare(function, Instruction::EndTimeout, jump.Location);
            EmitBare(function, Instruction::EndScope, jump.Location);
        } else if (node->GetDerivedType() == TypeId<ScopeNode>()) {
            EmitBare(function, Instruction::EndScope, jump.Location);
        }
    }
}

template <typename Jump>
void CodeGenerator::EmitLoopJump(Jump& node, int32_t loopCount, Function* function) {
    CloseScopesUpTo(node, loopCount, function);
    node.JumpOffset = Here(function);
    function->EmitInstruction<ValueInstruction>(Instruction::RelativeGoTo, node.Location);
}

// An iteration that keeps only plain values needs no scope: its two scope instructions per
// iteration would open and close an empty record.
bool CodeGenerator::OpenIterationScopes(const LoopScopeNode& loop) {
    return MayRegisterValues(const_cast<LoopScopeNode*>(&loop));
}

void CodeGenerator::WalkLoopBody(LoopScopeNode& loop, bool scoped, CheckerContext& context) {
    LoopBodyScopes.PushBack(scoped);
    WalkList(loop.Statements, context);
    LoopBodyScopes.PopBack();
    LandJumps(loop.Continues, Current(context));
}

void CodeGenerator::LandBreaks(LoopScopeNode& loop, Function* function) { LandJumps(loop.Breaks, function); }

void CodeGenerator::GenerateScope(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<ScopeNode>(slot);
    Function* function = Current(context);
    EmitBare(function, Instruction::BeginScope, node.Location);
    WalkList(node.Statements, context);
    EmitBare(function, Instruction::EndScope, node.Location);
}

void CodeGenerator::GenerateTimeout(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<TimeoutNode>(slot);
    Function* function = Current(context);
    EmitBare(function, Instruction::BeginScope, node.Location);
    function->EmitInstruction<ValueInstruction>(Instruction::BeginTimeout, node.Location)->Seconds = node.Seconds;
    WalkList(node.Statements, context);
    EmitBare(function, Instruction::EndTimeout, node.Location);
    EmitBare(function, Instruction::EndScope, node.Location);
}

void CodeGenerator::GenerateIf(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<IfRootNode>(slot);
    Function* function = Current(context);
    Vorn::Array<PendingJump> toEnd;
    for (uint32_t i = 0; i < node.IfParts.Size(); ++i) {
        IfNode* part = node.IfParts[i];
        if (part == nullptr) continue;
        if (part->Condition == nullptr) {
            WalkList(part->Statements, context);
            break;
        }
        Walk(part->Condition.Slot(), context);
        PendingJump toNextPart =
            EmitConditionalGoTo(function, Instruction::IfFalseRelativeGoTo, part->Condition->AccessOperand,
                                part->Location);
        WalkList(part->Statements, context);
        if (i + 1 < node.IfParts.Size()) toEnd.PushBack(EmitGoTo(function, part->Location));
        toNextPart.Land(function);
    }
    for (const PendingJump& jump : toEnd) jump.Land(function);
}

// A loop that tests its condition, when it has one, before each iteration. The test follows the
// body, so that an iteration ends with one conditional jump back: the loop is entered by a jump to
// the test. The scope of each iteration closes before the test and the next one opens after it;
// leaving through the condition or a break runs the final EndScope. Continues land after the
// body: on the iterator when there is one.
//
// Without scopes, the loop's line is still passed where the scope instructions would pass it:
// on entry, between an iterator and a condition that do not lie on that line, and after a break.
void CodeGenerator::GenerateTopTestedLoop(LoopScopeNode& loop, Child<ExpressionNode>* condition,
                                          Child<ExpressionNode>* iterator, CheckerContext& context) {
    Function* function = Current(context);
    bool scoped = OpenIterationScopes(loop);
    int32_t line = loop.Location.StartLine;
    EmitScopeInstruction(function, Instruction::BeginScope, scoped, loop.Location);
    PendingJump toTest{};
    if (condition != nullptr)
        toTest = EmitGoTo(function, loop.Location);
    else if (!scoped)
        EmitLineStop(function, loop.Location);
    int32_t body = Here(function);
    WalkLoopBody(loop, scoped, context);
    if (iterator != nullptr) Walk(iterator->Slot(), context);
    EmitScopeInstruction(function, Instruction::EndScope, scoped, loop.Location);
    EmitScopeInstruction(function, Instruction::BeginScope, scoped, loop.Location);
    if (condition != nullptr) {
        toTest.Land(function);
        bool testOffLine = !LiesOnLine(**condition, line) || (iterator != nullptr && !LiesOnLine(**iterator, line));
        if (!scoped && testOffLine) EmitLineStop(function, loop.Location);
        Walk(condition->Slot(), context);
        PendingJump repeat = EmitConditionalGoTo(function, Instruction::IfTrueRelativeGoTo,
                                                 (*condition)->AccessOperand, loop.Location);
        repeat.PointAt(function, body);
    } else {
        EmitGoToOffset(function, body, loop.Location);
    }
    LandBreaks(loop, function);
    if (scoped)
        EmitBare(function, Instruction::EndScope, loop.Location);
    else if (loop.Breaks.Size() != 0)
        EmitLineStop(function, loop.Location);
}

void CodeGenerator::GenerateWhile(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<WhileNode>(slot);
    GenerateTopTestedLoop(node, &node.Condition, nullptr, context);
}

void CodeGenerator::GenerateLoop(SyntaxNode** slot, CheckerContext& context) {
    GenerateTopTestedLoop(NodeIn<LoopNode>(slot), nullptr, nullptr, context);
}

// The range and loop variables live outside the iteration scope.
void CodeGenerator::GenerateFor(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<ForNode>(slot);
    Walk(node.RangeVariable.Slot(), context);
    if (node.ValueVariable != nullptr)
        Walk(node.ValueVariable.Slot(), context);
    else
        Walk(node.Initialization.Slot(), context);
    GenerateTopTestedLoop(node, &node.Condition, &node.Iterator, context);
}

// The fall-through exit has closed its scope already and skips the final EndScope that breaks
// run. Without scopes, the loop's line is passed on entry and after a break all the same.
void CodeGenerator::GenerateDoWhile(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<DoWhileNode>(slot);
    Function* function = Current(context);
    bool scoped = OpenIterationScopes(node);
    if (!scoped) EmitLineStop(function, node.Location);
    int32_t top = Here(function);
    EmitScopeInstruction(function, Instruction::BeginScope, scoped, node.Location);
    WalkLoopBody(node, scoped, context);
    Walk(node.Condition.Slot(), context);
    EmitScopeInstruction(function, Instruction::EndScope, scoped, node.Location);
    PendingJump repeat =
        EmitConditionalGoTo(function, Instruction::IfTrueRelativeGoTo, node.Condition->AccessOperand, node.Location);
    repeat.PointAt(function, top);
    if (!scoped) {
        LandBreaks(node, function);
        if (node.Breaks.Size() != 0) EmitLineStop(function, node.Location);
        return;
    }
    PendingJump exit = EmitGoTo(function, node.Location);
    LandBreaks(node, function);
    EmitBare(function, Instruction::EndScope, node.Location);
    exit.Land(function);
}

void CodeGenerator::GenerateBreak(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<BreakNode>(slot);
    EmitLoopJump(node, node.ScopeCount, Current(context));
}

void CodeGenerator::GenerateContinue(SyntaxNode** slot, CheckerContext& context) {
    EmitLoopJump(NodeIn<ContinueNode>(slot), 1, Current(context));
}

// The copy takes the function's return type, which a null returned as a delegate needs.
void CodeGenerator::GenerateReturn(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<ReturnNode>(slot);
    Function* function = Current(context);
    if (node.ReturnValue != nullptr) {
        Type* returnType = function->FunctionType->Return;
        Operand returnSlot{OperandKind::Local, 0, 0};
        if (!WalkInto(node.ReturnValue.Slot(), returnType, returnSlot, DestinationKind::Unread, context))
            EmitCopy(function, CopyTarget::InitializeReturn, returnType, node.ReturnValue->AccessOperand, returnSlot,
                     node.Location);
    }
    EmitBare(function, Instruction::Return, node.Location);
}

void CodeGenerator::GenerateThrow(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<ThrowNode>(slot);
    Walk(node.Exception.Slot(), context);
    auto* record = Current(context)->EmitInstruction<OperandInstruction>(Instruction::ThrowException, node.Location);
    record->Value = node.Exception->AccessOperand;
}

void CodeGenerator::GenerateDelete(SyntaxNode** slot, CheckerContext& context) {
    auto& node = NodeIn<DeleteNode>(slot);
    Walk(node.DeletedObject.Slot(), context);
    auto* record = Current(context)->EmitInstruction<OperandInstruction>(Instruction::DeleteObject, node.Location);
    record->Value = node.DeletedObject->AccessOperand;
}

void CodeGenerator::GenerateDebugBreak(SyntaxNode** slot, CheckerContext& context) {
    EmitBare(Current(context), Instruction::InternalDebugBreakpoint, (*slot)->Location);
}

}  // namespace Mivra
