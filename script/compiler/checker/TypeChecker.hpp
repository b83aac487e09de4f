#pragma once

#include <cstdint>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/checker/CheckerContext.hpp"
#include "script/compiler/operators/BinaryOperatorCache.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/types/DelegateParameter.hpp"
#include "support/Array.hpp"
#include "support/HashMap.hpp"
#include "support/String.hpp"

namespace Mivra {

class Call;
class Core;
class DelegateType;
class EventHandler;
class ExceptionReport;
class Library;
class LibraryBuilder;
class Module;
class OperatorTables;
class Type;
struct Attribute;
struct Variable;
struct MemberLookup;

// The semantic stage of the compiler. Seven passes over the syntax tree of a project, one after
// the other, turn its declarations into the types and members of the library being built,
// resolve every written type, give every expression its type and access modes, choose the
// function of every call and insert the implicit casts that calls, initial values, returns,
// conditions and operators need. The passes:
//   1. classes and enums become types; template classes are taken out of the tree;
//   2. every template instance written anywhere is made, script templates by cloning;
//   3. base types, sent events and member variables;
//   4. functions, constructors, destructors, property accessors and their parameters;
//   5. every node's location learns its library, class and function names;
//   6. function bodies: statements and expressions;
//   7. every expression is used only in the ways it allows, reported when pass 6 is over.
// Pass 6 names the nodes of each function body (pass 5) as it reaches them, and pass 7 looks at
// each class as soon as pass 6 is done with it.
// Between them value types that contain themselves, classes that derive from themselves and
// types nested too deep are refused, the types are announced as "TypeParsed", and fields get
// their accessors. Each stage stops at the first error unless the sink is tolerant; pass 2
// always runs to its end.
class TypeChecker {
public:
    // A template whose instances need ever more instances of it would be followed without end.
    // Script template instances whose members name further instances nest at most this deep,
    // the instances of one compilation are at most this many, and their names at most this long.
    static constexpr int32_t MaxTemplateDepth = 32;
    static constexpr int32_t MaxTemplateInstances = 4096;
    static constexpr int32_t MaxTemplateInstanceNameLength = 1024;

    explicit TypeChecker(CompilationErrors* errors);
    TypeChecker(const TypeChecker&) = delete;
    TypeChecker& operator=(const TypeChecker&) = delete;
    // Deletes the template class nodes, which the tree no longer holds.
    ~TypeChecker();

    // Checks the whole tree against the module's libraries, making the script's types and
    // members through the builder. "TypeParsed" goes to the project's listeners; the project may
    // be null. The outcome is the sink's WasError.
    void Check(RootNode* root, LibraryBuilder& builder, EventHandler* project, const Module& module);

    // The type the syntax type names; [ErrorType], with an error raised, when it names none.
    Type* ResolveSyntaxType(SyntaxType* type, const NodeLocation& location);
    BoundType* ResolveNamedType(BoundSyntaxType* type, const NodeLocation& location);
    // True when the expression in the slot may take the target type without a written cast;
    // when that takes code, an implicit cast node takes the expression's place in the slot.
    bool InsertImplicitCast(SyntaxNode** slot, Type* target);

private:
    // The driver.
    void CollectExternalTypes();
    bool RunWalk(SyntaxWalker& walker);
    void AnnounceTypes();
    void CheckCompositions();
    void RaiseError(const SyntaxNode* node, ErrorCode code, ...);

    // Declarations (passes 1, 3, 4 and 5).
    void CollectClass(SyntaxNode** slot, CheckerContext& context);
    void CollectEnum(SyntaxNode** slot, CheckerContext& context);
    void CreateClassType(ClassNode* node);
    void SetupClassBases(SyntaxNode** slot, CheckerContext& context);
    void SetupSendsEvent(SyntaxNode** slot, CheckerContext& context);
    void CheckEnumBase(SyntaxNode** slot, CheckerContext& context);
    void SetupMemberVariable(SyntaxNode** slot, CheckerContext& context);
    void EnterClass(SyntaxNode** slot, CheckerContext& context);
    void SetupFunction(SyntaxNode** slot, CheckerContext& context);
    void SetupConstructor(SyntaxNode** slot, CheckerContext& context);
    void SetupDestructor(SyntaxNode** slot, CheckerContext& context);
    void SetupPropertyAccessors(SyntaxNode** slot, CheckerContext& context);
    void CheckOverrides();
    // The functions marked Override, checked once every class's functions are made.
    Vorn::Array<const FunctionNode*> OverridingFunctions;
    void DefineFunction(GenericFunctionNode* node, CheckerContext& context, const Vorn::String& name, uint32_t options,
                        Type* returnType);
    void DefineParameter(ParameterNode* node, Type* type, Function* function);
    // The signature DefineFunction builds, kept so that each function reuses its block; the
    // builder copies what it keeps.
    Vorn::Array<DelegateParameter> SignatureParameters;
    // Gives the location the library, and the class and function its node lies in, when not
    // null. The nodes of one class and function that come from the source of the last node named
    // take its named source without comparing names.
    // The class and function of the last node named, and the source its nodes take.
    const BoundType* NamedOwner = nullptr;
    const Function* NamedFunction = nullptr;
    TokenSourceRenaming SourceNaming;
    void NameLocation(NodeLocation& location, const BoundType* owner, const Function* function) {
        if (owner != NamedOwner || function != NamedFunction || !location.Rename(SourceNaming))
            NameFirstOfRun(location, owner, function);
    }
    // Names a location that does not come from the source of the last node named, or that lies
    // in another class or function, and has the nodes that follow take its named source.
    void NameFirstOfRun(NodeLocation& location, const BoundType* owner, const Function* function);
    // NameLocation for a node of the body being named: CheckFunction named the function's own
    // node first, so the class and function of the last node named are those of the body.
    void NameBodyLocation(NodeLocation& location) {
        if (!location.Rename(SourceNaming)) NameFirstOfRun(location, NamedOwner, NamedFunction);
    }
    // Names the node and every node below it but function nodes and what lies below them, which
    // are named once their class has been checked, while its nodes are at hand.
    void NameDeclarationLocations(SyntaxNode* node, const BoundType* owner);
    // The full location, named as it will be: in the body being checked, whose nodes are not
    // named yet, with the names the body's nodes will take. Errors raised in bodies point there.
    CodeLocation Locate(const NodeLocation& location) const;
    // The class and the function whose body is being checked; null outside bodies.
    const BoundType* CheckedOwner = nullptr;
    const GenericFunctionNode* CheckedBody = nullptr;
    void CheckDuplicateTypeName(const Vorn::String& name, const NodeLocation& location);
    void CheckDuplicateMember(BoundType* owner, const Vorn::String& name, const NodeLocation& location, bool isStatic);
    void ApplyAttributes(SyntaxNode* owner, const NodeList<AttributeNode>& attributes, Vorn::Array<Attribute>& target);

    // Template instances (pass 2), node by node from the root, each before its children; a
    // class beyond its attributes, and a function's statements, only when the parser read
    // template arguments in them.
    void CollectAllTemplateInstances();
    void CollectClassTemplateInstances(ClassNode* node);
    void CollectTemplateInstances(SyntaxNode* node);
    bool ResolveTemplateInstances(uint32_t first, const NodeLocation& location);
    bool InstantiateScriptTemplate(ClassNode* templateClass, BoundSyntaxType* instance, const Vorn::String& name,
                                   const NodeLocation& location);
    bool InstantiateNativeTemplate(BoundSyntaxType* instance, const Vorn::String& name, const NodeLocation& location);
    // Counts one more instance of the name; false, with the error raised, beyond a limit.
    bool CountTemplateInstance(const Vorn::String& name, const NodeLocation& location);
    bool SubstituteTemplateInNode(SyntaxNode* node, const ClassNode* templateClass, const BoundSyntaxType* instance);
    bool SubstituteTemplateInSyntaxType(SyntaxType* type, const ClassNode* templateClass,
                                        const BoundSyntaxType* instance, const NodeLocation& location);
    bool SubstituteTemplateTypes(const Vorn::Array<SyntaxType**>& slots, const ClassNode* templateClass,
                                 const BoundSyntaxType* instance, const NodeLocation& location);

    // The locals the code being checked can see: a name is defined in the innermost scope that
    // is being checked and forgotten when that scope has been checked.
    class VisibleScope {
    public:
        VisibleScope(TypeChecker& checker, const ScopeNode* scope) : checker(checker), scope(scope) {}
        VisibleScope(const VisibleScope&) = delete;
        VisibleScope& operator=(const VisibleScope&) = delete;
        ~VisibleScope() { checker.ForgetLocals(scope); }

    private:
        TypeChecker& checker;
        const ScopeNode* scope;
    };
    void ShowLocal(const Vorn::String& name, Variable* variable, const ScopeNode* scope);
    void ForgetLocals(const ScopeNode* scope);
    Variable* FindVisibleLocal(const Vorn::String& name) const;
    // The static name of "this", which the local of "this" is shown with.
    const Vorn::String* ThisName = nullptr;

    // Pass 6 checks each node by its class, a node of a class it has no check for by checking
    // its children, and stops at the first error unless the sink is tolerant. The slots of the
    // children are taken before any is checked, so a check that fills a slot or appends to a
    // list does not add to what is checked there.
    bool CheckBodies();
    void CheckNode(SyntaxNode** slot, CheckerContext& context);
    void CheckChildren(SyntaxNode* node, const SyntaxClass& nodeClass, CheckerContext& context);
    // Every entry of the list, those appended while it is checked included.
    template <typename T>
    void CheckList(NodeList<T>& list, CheckerContext& context) {
        for (uint32_t i = 0; i < list.Size(); ++i) CheckNode(list.Slot(i), context);
    }
    // The slots of the children being checked by CheckChildren, those of the innermost node
    // last; a node's slots are dropped once they are checked.
    Vorn::Array<SyntaxNode**> ChildSlots;

    // Statements (pass 6).
    void CheckFunction(SyntaxNode** slot, CheckerContext& context);
    void CheckBody(GenericFunctionNode* node, CheckerContext& context);
    void CheckStatements(ScopeNode* scope, CheckerContext& context);
    void DefineLocalVariable(SyntaxNode** slot, CheckerContext& context);
    bool WalkInitialValue(VariableNode* node, CheckerContext& context);
    bool ConvertInitialValue(VariableNode* node, Type* declared);
    void CheckMemberVariable(SyntaxNode** slot, CheckerContext& context);
    void CheckReturn(SyntaxNode** slot, CheckerContext& context);
    void CheckThrow(SyntaxNode** slot, CheckerContext& context);
    void CheckDelete(SyntaxNode** slot, CheckerContext& context);
    void CheckBreak(SyntaxNode** slot, CheckerContext& context);
    void CheckContinue(SyntaxNode** slot, CheckerContext& context);
    void CheckWhile(SyntaxNode** slot, CheckerContext& context);
    void CheckFor(SyntaxNode** slot, CheckerContext& context);
    void CheckConditionalLoop(ConditionalLoopNode* loop, CheckerContext& context);
    void CheckScope(SyntaxNode** slot, CheckerContext& context);
    void CheckIfRoot(SyntaxNode** slot, CheckerContext& context);
    void CheckIf(SyntaxNode** slot, CheckerContext& context);
    bool CheckCondition(SyntaxNode* owner, Child<ExpressionNode>& condition, CheckerContext& context);

    // Expressions (pass 6).
    void CheckValue(SyntaxNode** slot, CheckerContext& context);
    void CheckStringInterpolant(SyntaxNode** slot, CheckerContext& context);
    void CheckInitializer(SyntaxNode** slot, CheckerContext& context);
    void CheckUnnamedOperand(SyntaxNode** slot, CheckerContext& context);
    void CheckTypeId(SyntaxNode** slot, CheckerContext& context);
    void CheckTypeCast(SyntaxNode** slot, CheckerContext& context);
    void CheckUnaryOperator(SyntaxNode** slot, CheckerContext& context);
    void CheckBinaryOperator(SyntaxNode** slot, CheckerContext& context);
    void CheckPropertyDelegate(SyntaxNode** slot, CheckerContext& context);
    void CheckCreationCall(SyntaxNode** slot, CheckerContext& context);
    void CheckCreationInitializer(SyntaxNode** slot, CheckerContext& context);
    void CheckLocalVariableReference(SyntaxNode** slot, CheckerContext& context);
    void CheckMemberAccess(SyntaxNode** slot, CheckerContext& context);
    void CheckTypeMemberAccess(SyntaxNode** slot, CheckerContext& context);
    void CheckIndexer(SyntaxNode** slot, CheckerContext& context);
    void ResolveMember(MemberAccessNode* node, const MemberLookup& lookup);
    Property* FindExtensionGetterSetter(const MemberLookup& lookup, const Vorn::String& name) const;
    const Vorn::Array<Function*>* FindExtensionFunctions(const MemberLookup& lookup, const Vorn::String& name) const;

    // Access (pass 7). It needs only what pass 6 left in a class or enum, which nothing after
    // changes, so each is looked at as soon as pass 6 has been through it. What it finds is
    // reported once pass 6 is over, as a walk of its own would.
    //
    // Pass 6 names the nodes of a function's body (pass 5) as it reaches them, and keeps the
    // expressions it checks and the implicit casts it adds. A class none of whose expressions
    // is used in a way it does not allow then needs no walk of its own. A class that has one,
    // or whose check raised an error and so may have left nodes unchecked, is walked: its
    // function nodes are named, each before its children, and every expression's access is
    // looked at after its children. A tolerant sink's errors leave no trace to tell, so with
    // one every class is walked and pass 6 names nothing.
    struct AccessError {
        const ExpressionNode* Node;
        ErrorCode Code;
    };
    Vorn::Array<AccessError> AccessErrors;
    // False with a tolerant sink.
    bool NameWhileChecking = false;
    // The function whose body nodes pass 6 names as it reaches them; null outside bodies.
    const GenericFunctionNode* NamedBody = nullptr;
    // The expressions checked and the casts added in the class being checked.
    Vorn::Array<const ExpressionNode*> CheckedExpressions;
    void CheckClass(SyntaxNode** slot, CheckerContext& context);
    void CheckEnum(SyntaxNode** slot, CheckerContext& context);
    bool IsMisused(const ExpressionNode* node) const;
    // Names the node and every node below it as nodes of the function.
    void NameFunctionLocations(SyntaxNode* node, const Function* function);
    // The function is the one the node lies in; null outside functions.
    void FinishCheckedNodes(SyntaxNode* node, const BoundType* owner, const GenericFunctionNode* function);
    void CollectAccessError(const ExpressionNode* node);
    void ReportAccessErrors();

    // Calls (pass 6).
    void CheckFunctionCall(SyntaxNode** slot, CheckerContext& context);
    void CheckCreationArguments(FunctionCallNode* call, CreationCallNode* creation);
    void CheckBaseInitializerCall(FunctionCallNode* call, InitializerNode* initializer, CheckerContext& context);
    bool ResolveOverload(const Vorn::Array<Function*>& overloads, Function*& chosen, FunctionCallNode* call);
    bool MatchDelegateCall(DelegateType* type, FunctionCallNode* call);
    bool MatchSignature(const DelegateType* type, const FunctionCallNode* call, int32_t pass) const;
    void ApplyArgumentCasts(const DelegateType* type, FunctionCallNode* call);
    void ReportUnresolvedOverloads(const NodeLocation& location, const Vorn::Array<Function*>& overloads,
                                   const FunctionCallNode* call);
    void ReportUnmatchedDelegate(const NodeLocation& location, const DelegateType* type, const FunctionCallNode* call);

    // Not owned.
    CompilationErrors* Errors;
    RootNode* Root = nullptr;
    LibraryBuilder* Builder = nullptr;
    EventHandler* Project = nullptr;
    const Module* CompiledModule = nullptr;
    // The library being built, then the module's libraries in order: where extension members
    // are looked for.
    Vorn::Array<Library*> SearchList;
    BinaryOperatorCache BinaryOperators;
    // The Core library and the operator tables, which the checks ask at almost every node.
    const Core* CoreLibrary = nullptr;
    const OperatorTables* Operators = nullptr;
    // Every type of the module's libraries by name.
    Vorn::HashMap<Vorn::String, BoundType*> ExternalTypes;
    // The types that written names were resolved to. Names of one text read from the source
    // share their String, so a name met again is found without comparing text.
    Vorn::HashMap<Vorn::String, BoundType*> ResolvedNames;
    // The script classes that declare template parameters, by name; the first of a name keeps it.
    Vorn::HashMap<Vorn::String, ClassNode*> TemplateClasses;
    // Every template class taken out of the tree, which the checker deletes.
    Vorn::Array<ClassNode*> OwnedTemplateClasses;
    // Every type made for a class or enum of the tree, template instances included, in order.
    Vorn::Array<BoundType*> CreatedTypes;
    // The visible locals in order of definition, with the scope each lies in; the names are
    // those of the declaring nodes, or the static name of "this". Names never repeat, as a local
    // may not hide another. A function sees few locals at once, and a name is most often one
    // defined lately, so they are searched from the last one back.
    struct VisibleLocal {
        // The name's hash, kept where the search reads it.
        uint32_t Hash;
        const Vorn::String* Name;
        Variable* Local;
        const ScopeNode* Scope;
    };
    Vorn::Array<VisibleLocal> VisibleLocals;
    // The slots of the syntax types being looked at for template instances: those of a node,
    // and above them those of the types they hold, dropped when they have been looked at.
    Vorn::Array<SyntaxType**> TypeSlots;
    // How many script template instances are being made inside each other.
    int32_t TemplateDepth = 0;
    // The template instances made so far.
    int32_t TemplateInstanceCount = 0;
    // Set once a template instance went beyond a limit: nothing more is instantiated.
    bool TemplateLimitExceeded = false;

    SyntaxWalker ClassCollector;
    SyntaxWalker BaseSetup;
    SyntaxWalker MemberSetup;
};

// The native of the enum-value and event-name getters that the checker makes; the code
// generator gives each its real native before anything can call it. It does nothing.
void UnboundAccessor(Call& call, ExceptionReport& report);

// The field release hook of script classes: releases the handles, the this handles of the
// delegates and the any values that the type's own fields hold in the object.
void ReleaseObjectHandles(BoundType* type, void* object);

// A declaration's comment lines without their leading blanks, joined by line ends.
Vorn::String GetDocumentationText(const SyntaxNode* node);

}  // namespace Mivra
