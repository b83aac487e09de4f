#pragma once

#include <cstdint>

#include "script/compiler/TokenId.hpp"
#include "script/compiler/checker/CheckerContext.hpp"
#include "script/compiler/syntax/NodeList.hpp"
#include "script/compiler/syntax/SyntaxClass.hpp"
#include "script/types/CodeBuffers.hpp"
#include "script/types/LibraryRef.hpp"
#include "script/vm/Instruction.hpp"
#include "support/Array.hpp"

namespace Mivra {

class CompilationErrors;
class NodeLocation;
class DelegateType;
class ExpressionNode;
class LibraryBuilder;
class LoopScopeNode;
class MemberAccessNode;
class SyntaxNode;
class Type;
class TypeCastNode;

// Turns a syntax tree that the type checker accepted into the bytecode of the functions that
// the library builder is building, then has the builder create the library. It reads only what
// the checker recorded in the nodes (types, members, operator and cast records). Its only errors
// are of sizes, which the layout and the frame slots tell: a type or a function's frame that
// would take more than MaxValueBytes. One generator serves one compilation.
class CodeGenerator {
public:
    // Values that hold pointers (handles, delegates, any) take frame slots at multiples of this.
    static constexpr uint32_t PointerSlotAlignment = alignof(void*);

    explicit CodeGenerator(CompilationErrors* errors) : Errors(errors) {}
    CodeGenerator(const CodeGenerator&) = delete;
    CodeGenerator& operator=(const CodeGenerator&) = delete;

    // Lays out the builder's types and frames, generates every function of the tree and creates
    // the library; a null library when a type or a frame was too large.
    LibraryRef Generate(SyntaxNode** root, LibraryBuilder& builder);
    // Generate without creating the library: the tree is no longer needed once this returns.
    // Each function's code is built for the executor as soon as it is finished.
    void GenerateCode(SyntaxNode** root, LibraryBuilder& builder);

    // A new frame slot of the function after every slot so far: at its RequiredStackSize (rounded
    // up to the alignment), which then grows past the slot by the size rounded up to 4 bytes.
    static Operand AllocateTemporary(Function* function, uint32_t size, uint32_t alignment = 1);
    // A new slot for a value of the type. Plain values need no alignment (the executor reads them
    // byte for byte); values that hold pointers are used in place and start at their alignment.
    static Operand AllocateSlot(Function* function, const Type* type);

    // Whether the cast puts a literal into an any, which is then a constant made once.
    static bool ConvertsLiteralToAny(const TypeCastNode& cast);

private:
    // One of the passes over the tree: Walk or RunPropertyWritePass. Each dispatches the node in
    // the slot, when it holds one, to its handler of the node's class, or else walks the node's
    // children in the same pass.
    using Pass = void (CodeGenerator::*)(SyntaxNode** slot, CheckerContext& context);
    // Walks the children of the node, of the class, in the pass, in walk order.
    void WalkChildrenIn(Pass pass, SyntaxNode& node, const SyntaxClass& nodeClass, CheckerContext& context);

    // What declarations need besides code: a function's return space, which its frame holds
    // before its locals, and the natives of enum values and sent events.
    void ReserveReturnSpace(SyntaxNode** slot, CheckerContext& context);
    void BindEnumValue(SyntaxNode** slot, CheckerContext& context);
    void BindSentEvent(SyntaxNode** slot, CheckerContext& context);

    // Declarations, functions, locals and values.
    void GenerateClass(SyntaxNode** slot, CheckerContext& context);
    void GenerateFunction(SyntaxNode** slot, CheckerContext& context);
    void GenerateParameter(SyntaxNode** slot, CheckerContext& context);
    void GenerateLocalVariable(SyntaxNode** slot, CheckerContext& context);
    void GenerateLocalVariableReference(SyntaxNode** slot, CheckerContext& context);
    void GenerateMemberVariable(SyntaxNode** slot, CheckerContext& context);
    void GenerateValue(SyntaxNode** slot, CheckerContext& context);
    void GenerateTypeId(SyntaxNode** slot, CheckerContext& context);

    // Statements.
    void GenerateScope(SyntaxNode** slot, CheckerContext& context);
    void GenerateTimeout(SyntaxNode** slot, CheckerContext& context);
    void GenerateIf(SyntaxNode** slot, CheckerContext& context);
    void GenerateWhile(SyntaxNode** slot, CheckerContext& context);
    void GenerateDoWhile(SyntaxNode** slot, CheckerContext& context);
    void GenerateLoop(SyntaxNode** slot, CheckerContext& context);
    void GenerateFor(SyntaxNode** slot, CheckerContext& context);
    void GenerateBreak(SyntaxNode** slot, CheckerContext& context);
    void GenerateContinue(SyntaxNode** slot, CheckerContext& context);
    void GenerateReturn(SyntaxNode** slot, CheckerContext& context);
    void GenerateThrow(SyntaxNode** slot, CheckerContext& context);
    void GenerateDelete(SyntaxNode** slot, CheckerContext& context);
    void GenerateDebugBreak(SyntaxNode** slot, CheckerContext& context);

    // Expressions.
    void GenerateBinaryOperator(SyntaxNode** slot, CheckerContext& context);
    void GenerateUnaryOperator(SyntaxNode** slot, CheckerContext& context);
    void GenerateTypeCast(SyntaxNode** slot, CheckerContext& context);
    void GenerateMemberAccess(SyntaxNode** slot, CheckerContext& context);
    void GeneratePropertyDelegate(SyntaxNode** slot, CheckerContext& context);
    void GenerateFunctionCall(SyntaxNode** slot, CheckerContext& context);
    void GenerateInitializer(SyntaxNode** slot, CheckerContext& context);
    void GenerateCreationCall(SyntaxNode** slot, CheckerContext& context);
    void GenerateCreationInitializer(SyntaxNode** slot, CheckerContext& context);
    void GenerateStringInterpolant(SyntaxNode** slot, CheckerContext& context);
    void GenerateUnnamedOperand(SyntaxNode** slot, CheckerContext& context);
    // The setter call after a property was written, in the property-write pass.
    void CallPropertySetter(SyntaxNode** slot, CheckerContext& context);

    // The function that receives every instruction emitted now: the innermost of the walk.
    static Function* Current(const CheckerContext& context) { return *context.Functions.Back(); }
    // The buffers of the function that is emitted next, inside those being emitted now.
    CodeBuffers& NextBuffers(const CheckerContext& context);
    // Ends the code of the function, whose frame is final now, and builds it for the executor
    // while it is still in the cache: the callee ResultLocals from firstCalleeResult on are its
    // own, and get its frame's end. A frame too large is an error at the location.
    void FinishFunction(Function& function, CodeBuffers& buffers, uint32_t firstCalleeResult,
                        const NodeLocation& location);
    // The main pass, which generates the code.
    void Walk(SyntaxNode** slot, CheckerContext& context);
    // Walks every entry of the list in the main pass, those appended meanwhile included.
    template <typename T>
    void WalkList(NodeList<T>& list, CheckerContext& context) {
        for (uint32_t i = 0; i < list.Size(); ++i) Walk(list.Slot(i), context);
    }
    // Where a destination that a parent asks an expression to write its value to lies.
    enum class DestinationKind {
        // Storage of this frame that nothing in the expression reads: the return slot, a new local.
        Unread,
        // A local variable that the expression may read.
        Read,
        // A parameter of the frame that the function's last PrepForFunctionCall pushed, which
        // begins where this frame ends.
        Callee,
    };
    // How an expression writes its value.
    enum class ResultWrite {
        // Once, through the ResultLocal of its last instruction, after reading every operand.
        ResultLocal,
        // Once, by the copy out of a finished callee.
        CopyFromReturn,
        // First the left operand, then, unless that decides, the right one.
        TwoCopies,
    };
    // Walks the expression in the slot and asks it to compute its value straight into the local at
    // destination when it computes a plain value of the given type into a slot of its own; whether
    // it did.
    bool WalkInto(SyntaxNode** slot, const Type* type, const Operand& destination, DestinationKind kind,
                  CheckerContext& context);
    // The slot that receives the value that the node computes: the destination its parent offered,
    // when the way the node writes suits the destination's kind, or a new slot for a value of the
    // type.
    Operand ResultSlot(const ExpressionNode& node, const Type* type, Function* function, ResultWrite write);
    Operand ResultSlot(const ExpressionNode& node, Function* function, ResultWrite write);
    bool TakesDestination(const ExpressionNode& node, ResultWrite write) const;
    // Sets the record's ResultLocal to the node's slot; one in the callee is completed once the
    // frame sizes are final.
    void SetResultLocal(int32_t& resultLocal, const ExpressionNode& node, Function* function);
    // Calls the setters of the properties that the expression in the slot wrote.
    void RunPropertyWritePass(SyntaxNode** slot, CheckerContext& context);
    // A while, for or loop statement: an optional condition tested before each iteration and an
    // optional iterator after the body.
    void GenerateTopTestedLoop(LoopScopeNode& loop, Child<ExpressionNode>* condition, Child<ExpressionNode>* iterator,
                               CheckerContext& context);
    // The statements of a loop, whose iterations have scopes when scoped, then the continues'
    // jumps to what follows them.
    void WalkLoopBody(LoopScopeNode& loop, bool scoped, CheckerContext& context);
    // Points every break of the loop at the code emitted next.
    void LandBreaks(LoopScopeNode& loop, Function* function);
    // Whether the loop's iterations get a scope of their own.
    bool OpenIterationScopes(const LoopScopeNode& loop);
    // Closes what a break or continue leaves on its way up to its target loop.
    void CloseScopesUpTo(const SyntaxNode& jump, int32_t loopCount, Function* function) const;
    // Emits the jump of a break or continue, to be landed by its loop.
    template <typename Jump>
    void EmitLoopJump(Jump& node, int32_t loopCount, Function* function);
    // The field of a member access.
    void GenerateFieldAccess(MemberAccessNode& node, CheckerContext& context);

    // Emitting.
    // One copy of a value of the type; the copy instruction follows from the type.
    static void EmitCopy(Function* function, CopyTarget target, const Type* type, const Operand& source,
                         const Operand& destination, const NodeLocation& location);
    // A handle to the value of the type at source, written to destination; nothing for a type
    // that has no handles (delegates, any) or for none.
    void EmitToHandle(Function* function, Type* type, const Operand& source, const Operand& destination,
                      const NodeLocation& location);
    // A delegate of the target on the object; an object that is a value gets a handle first.
    Operand EmitInstanceDelegate(Function* function, Function* target, Type* thisType, Operand thisOperand,
                                 bool dispatchVirtually, const NodeLocation& location);
    // A delegate of the target on an object whose handle is in thisOperand already.
    static Operand EmitInstanceDelegate(Function* function, Function* target, const Operand& thisOperand,
                                        bool dispatchVirtually, const NodeLocation& location);
    static Operand EmitStaticDelegate(Function* function, Function* target);
    // Pushes the frame of the delegate's function and copies the delegate's this into it, or the
    // handle at thisSource when one is given.
    static void EmitPrepForFunctionCall(Function* function, const DelegateType* signature, const Operand& delegate,
                                        const NodeLocation& location, const Operand* thisSource = nullptr);
    // Runs the prepared frame; when a result node is given, the returned value goes to the slot
    // that becomes the node's operand.
    void EmitFunctionCall(Function* function, const DelegateType* signature, ExpressionNode* result,
                          const NodeLocation& location);
    // Pushes the frame of a property accessor named by the member access: on the access's object,
    // or static.
    void EmitPrepForAccessor(Function* function, Function* accessor, const MemberAccessNode& access);

    CompilationErrors* Errors;
    // The builder of the library being generated.
    LibraryBuilder* Builder = nullptr;
    // A destination that a parent offers the expression it walks. The expression says itself
    // whether it took it: its operand then names the destination's frame, which for a parameter
    // of the callee is not the frame its instructions run in, so no operand is compared with the
    // destination to find out.
    struct OfferedDestination {
        const ExpressionNode* Node = nullptr;
        Operand Place;
        DestinationKind Kind = DestinationKind::Unread;
        bool Taken = false;
    };
    OfferedDestination Offer;
    // Calls whose frame is pushed and whose arguments are being generated; while there are none,
    // the next call's frame begins where the current function's frame ends.
    int32_t PreparedCalls = 0;
    // The code offsets of the ResultLocals that hold an offset in a callee's frame, to which the
    // calling function's frame size is added once it is final: those of the functions being
    // emitted, the innermost's last.
    Vorn::Array<uint32_t> CalleeResults;
    // Whether the iterations of each loop whose body is being walked have scopes of their own,
    // the innermost loop's last.
    Vorn::Array<bool> LoopBodyScopes;
    // The buffers lent to the function emitted at each depth: a class's pre-constructor is
    // emitted around the functions of the class.
    Vorn::OwningArray<CodeBuffers> BuffersByDepth;
};

}  // namespace Mivra
