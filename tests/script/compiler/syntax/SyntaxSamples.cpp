/*
 * Builds the syntax trees and types that the tests work on and turns trees back into text for
 * comparison. Small builders allocate nodes and attach their arguments as children, and two tables
 * pair a text with a factory that combines those builders. NodeSamples, TypeSamples and MakeSample
 * give access to the tables; a factory builds a new object at each call and the caller must free
 * it. Children are owned by the node they are attached to, so a node must not be given to two
 * owners, though some lists and fields refer to a node that is owned elsewhere.
 */
#include "SyntaxSamples.hpp"

#include <gtest/gtest.h>

namespace Mivra::SyntaxSamples {

const Tokens& GetTokens() {
    // Built once, on the first call, and kept for the rest of the program. The values are matched
    // to the members of Tokens by position, so a new token has to be inserted at the same place in
    // both.
    static const Tokens tokens{
        MakeToken(TokenId::Positive, "+"),
        MakeToken(TokenId::Negative, "-"),
        MakeToken(TokenId::PropertyDelegate, "@"),
        MakeToken(TokenId::Access, "."),
        MakeToken(TokenId::NonVirtualAccess, "~>"),
        MakeToken(TokenId::Assignment, "="),
        MakeToken(TokenId::UpperIdentifier, "Static"),
        MakeToken(TokenId::UpperIdentifier, "Died"),
        MakeToken(TokenId::UpperIdentifier, "T"),
        MakeToken(TokenId::Base, "base"),
        MakeToken(TokenId::LowerIdentifier, "a"),
        MakeToken(TokenId::LowerIdentifier, "b"),
        MakeToken(TokenId::IntegerLiteral, "2"),
    };
    return tokens;
}

TokenCopy MakeToken(TokenId id, const char* text) {
    TokenCopy token;
    token.Id = id;
    token.Text = Vorn::String(text);
    return token;
}

// The token id is IntegerLiteral whatever the text is; string pieces are therefore built directly
// with MakeToken in the interpolation sample.
ValueNode* Literal(const char* text) { return new ValueNode(MakeToken(TokenId::IntegerLiteral, text)); }

// Only the name is set. No variable with that name has to exist in the sample.
LocalVariableReferenceNode* Reference(const char* name) {
    return new LocalVariableReferenceNode(MakeToken(TokenId::LowerIdentifier, name));
}

BoundSyntaxType* Named(const char* name) { return new BoundSyntaxType(Vorn::String(name)); }

// Takes over the argument types, so each call needs newly made ones. Calls can be nested:
// Template("Array", {Named("Integer")}) can itself be an argument of a HashMap.
BoundSyntaxType* Template(const char* name, std::initializer_list<SyntaxType*> arguments) {
    BoundSyntaxType* type = Named(name);
    for (SyntaxType* argument : arguments) type->TemplateArguments.PushBack(argument);
    return type;
}

// Only the id of the token is used, not its text. Both operands become children of the new node.
BinaryOperatorNode* Binary(const TokenCopy& operatorToken, ExpressionNode* left, ExpressionNode* right) {
    auto* node = new BinaryOperatorNode();
    node->Operator = operatorToken.Id;
    node->LeftOperand = left;
    node->RightOperand = right;
    return node;
}

MemberAccessNode* Access(ExpressionNode* object, const char* name) {
    auto* node = new MemberAccessNode();
    node->LeftOperand = object;
    // The operator is the plain "." here; a sample that needs "~>" overwrites it after the call.
    node->Operator = GetTokens().access.Id;
    node->Name = Vorn::String(name);
    return node;
}

// The callee may be null, as in Attribute, where the type name is stored on the attribute and not
// in the call.
FunctionCallNode* Call(ExpressionNode* callee, std::initializer_list<ExpressionNode*> arguments) {
    auto* node = new FunctionCallNode();
    node->LeftOperand = callee;
    for (ExpressionNode* argument : arguments) node->Arguments.PushBack(argument);
    return node;
}

AttributeNode* Attribute() {
    auto* node = new AttributeNode();
    node->TypeName = GetTokens().staticAttribute.Text;
    // An attribute holds its arguments in a call without a callee, which gives the sample a child
    // node below the attribute whose parent link can be checked.
    node->TypeInstantiation = Call(nullptr, {Literal("1")});
    return node;
}

// The index is stored as given and is not derived from a parameter list, so the caller has to pass
// the position it wants. The type is Real for every sample parameter.
ParameterNode* Parameter(const char* name, int32_t index) {
    auto* node = new ParameterNode();
    node->Name = Vorn::String(name);
    node->ParameterIndex = index;
    node->ResultSyntaxType = Named("Real");
    return node;
}

// Builds the same initializers in two forms. MemberInitializers and AddInitializers hold them as
// written, X with 1 and an added 2, while InitializerStatements holds the operations they stand
// for: an assignment to X and a call of Add.
CreationInitializerNode* CreationWithInitializers(const char* className) {
    auto* creation = new CreationCallNode();
    creation->Mode = CreationCallNode::New;
    creation->CreatedSyntaxType = Named(className);
    auto* node = new CreationInitializerNode();
    // The creation is owned here, as callee of a call without arguments. The Target fields below
    // only refer to it.
    node->LeftOperand = Call(creation, {});

    auto* member = new CreationMemberInitializerNode();
    member->MemberName = MakeToken(TokenId::UpperIdentifier, "X");
    member->Value = Literal("1");
    node->MemberInitializers.PushBack(member);
    auto* add = new CreationAddInitializerNode();
    add->Arguments.PushBack(Literal("2"));
    node->AddInitializers.PushBack(add);

    // Each statement gets its own unnamed operand, because an operand can have one parent only;
    // both point at the same creation. The literals are made anew for the same reason: reusing
    // member->Value would give one node two owners.
    auto* assigned = new UnnamedOperandNode();
    assigned->Target = creation;
    node->InitializerStatements.PushBack(Binary(GetTokens().assignment, Access(assigned, "X"), Literal("1")));
    auto* added = new UnnamedOperandNode();
    added->Target = creation;
    // Statement 1, after the assignment at index 0. The clone tests fetch the two by these indexes
    // and cast them to a binary operator and a call, so the order matters.
    node->InitializerStatements.PushBack(Call(Access(added, "Add"), {Literal("2")}));
    return node;
}

namespace {

// Returns the pointer it was given with its own type, so a scope can be created, filled and
// returned in one expression. It fills Statements only: a break or continue passed in must also be
// added to the loop's Breaks or Continues by the caller.
template <typename Scope>
Scope* WithStatements(Scope* scope, std::initializer_list<StatementNode*> statements) {
    for (StatementNode* statement : statements) scope->Statements.PushBack(statement);
    return scope;
}

// Gives the loop a condition and a body of one break. The break is owned by Statements and listed
// again in Breaks, so the sample covers an internal reference that a clone has to redirect.
template <typename Loop>
Loop* ConditionalLoop(Loop* loop) {
    loop->Condition = Reference("running");
    auto* exit = new BreakNode();
    WithStatements(loop, {exit});
    loop->Breaks.PushBack(exit);
    return loop;
}

// Fills the slots shared by ForNode and ForEachNode: condition, value and range variables,
// initialization, iterator and a body of one statement. The variables get no declared type, and
// the range variable gets no initial value.
ForNode* FillFor(ForNode* loop) {
    WithStatements(loop, {Reference("step")});
    loop->Condition = Reference("going");
    auto* variable = new LocalVariableNode();
    variable->Name = Vorn::String("i");
    variable->InitialValue = Literal("0");
    loop->ValueVariable = variable;
    auto* range = new LocalVariableNode();
    range->Name = Vorn::String("[itemRange]");
    loop->RangeVariable = range;
    loop->Initialization = Reference("start");
    loop->Iterator = Reference("next");
    return loop;
}

// Makes a function with one parameter, one attribute and a body that returns a literal, so that
// types, children and statements all occur below it. Property uses it for accessors as well.
FunctionNode* Function(const char* name) {
    auto* function = new FunctionNode();
    function->Name = Vorn::String(name);
    function->ReturnType = Named("Boolean");
    function->Parameters.PushBack(Parameter("dt", 0));
    function->Attributes.PushBack(Attribute());
    auto* result = new ReturnNode();
    result->ReturnValue = Literal("1");
    WithStatements(function, {result});
    return function;
}

MemberVariableNode* Property(const char* name) {
    auto* property = new MemberVariableNode();
    property->Name = Vorn::String(name);
    property->ResultSyntaxType = Named("Integer");
    property->InitialValue = Literal("100");
    property->Attributes.PushBack(Attribute());
    property->IsGetterSetter = true;
    // The accessor names are fixed text and are not built from the name argument; the samples pass
    // "Health", which they match.
    property->Get = Function("[GetHealth]");
    property->Set = Function("[SetHealth]");
    return property;
}

// Makes a class with one member of each kind. AllMembers lists the same nodes again in the order
// event, variable, constructor, destructor, function, and the clone test reads indexes 0 to 4 in
// that order.
ClassNode* Class(const char* name) {
    auto* node = new ClassNode();
    node->Name = Vorn::String(name);
    node->Attributes.PushBack(Attribute());
    node->Inheritance.PushBack(Named("Entity"));
    node->TemplateArguments.PushBack(GetTokens().templateParameter.Text);
    auto* sends = new SendsEventNode();
    sends->Name = GetTokens().diedEvent.Text;
    sends->EventType = Named("EventData");
    // The inner PushBack hands back the node it stored, so one node enters both the list for its
    // kind and AllMembers without a second variable.
    node->AllMembers.PushBack(node->SendsEvents.PushBack(sends));
    node->AllMembers.PushBack(node->Variables.PushBack(Property("Health")));
    auto* constructor = new ConstructorNode();
    constructor->Parameters.PushBack(Parameter("health", 0));
    node->AllMembers.PushBack(node->Constructors.PushBack(constructor));
    // The destructor has a single slot instead of a list, so it has to be assigned first and is
    // then added to AllMembers from that slot.
    node->Destructor = new DestructorNode();
    node->AllMembers.PushBack(node->Destructor);
    node->AllMembers.PushBack(node->Functions.PushBack(Function("Update")));
    return node;
}

EnumNode* Enum(const char* name) {
    auto* node = new EnumNode();
    node->Name = Vorn::String(name);
    node->Inheritance = Named("Integer");
    auto* value = new EnumValueNode();
    value->Name = Vorn::String("Red");
    // The literal text "2" and the number 2 are set separately, since nothing here parses one into
    // the other. They have to be changed together.
    value->Value = GetTokens().enumLiteral.Text;
    value->IntegerValue = 2;
    node->Values.PushBack(value);
    node->Attributes.PushBack(Attribute());
    return node;
}

// The text is the key for MakeSample and the label in test traces. The entries are functions, not
// finished nodes, so nothing is allocated until a test asks for it, and the explicit return type
// gives all of them the same signature.
const NodeSample nodeSamples[] = {
    {"RootNode",
     []() -> SyntaxNode* {
         auto* root = new RootNode();
         // TypesInOrder records the class and then the enum, each also held in its own list. The
         // clone test expects this order.
         root->TypesInOrder.PushBack(root->Classes.PushBack(Class("Player")));
         root->TypesInOrder.PushBack(root->Enums.PushBack(Enum("Color")));
         return root;
     }},
    {"AttributeNode", []() -> SyntaxNode* { return Attribute(); }},
    {"Class Player", []() -> SyntaxNode* { return Class("Player"); }},
    {"Color", []() -> SyntaxNode* { return Enum("Color"); }},
    {"Red = 2",
     []() -> SyntaxNode* {
         // Unlike the value inside Enum, this one has no literal text, only the number.
         auto* value = new EnumValueNode();
         value->Name = Vorn::String("Red");
         value->IntegerValue = 2;
         return value;
     }},
    {"SendsEventNode",
     []() -> SyntaxNode* {
         auto* sends = new SendsEventNode();
         sends->Name = GetTokens().diedEvent.Text;
         sends->EventType = Named("EventData");
         return sends;
     }},
    {"count",
     []() -> SyntaxNode* {
         auto* variable = new LocalVariableNode();
         variable->Name = Vorn::String("count");
         variable->ResultSyntaxType = Named("Integer");
         variable->InitialValue = Literal("1");
         variable->Attributes.PushBack(Attribute());
         return variable;
     }},
    {"dt",
     []() -> SyntaxNode* {
         // Uses index 1, where the parameters inside functions use 0, and adds an initial value,
         // which Parameter leaves out.
         ParameterNode* parameter = Parameter("dt", 1);
         parameter->InitialValue = Literal("0");
         return parameter;
     }},
    {"Health", []() -> SyntaxNode* { return Property("Health"); }},
    {"Function Update", []() -> SyntaxNode* { return Function("Update"); }},
    {"ConstructorNode",
     []() -> SyntaxNode* {
         auto* constructor = new ConstructorNode();
         constructor->Parameters.PushBack(Parameter("health", 0));
         constructor->Attributes.PushBack(Attribute());
         // One initializer node is reached in two ways: as the callee of the call in the body and
         // through BaseInitializer. No second node is made for the field.
         auto* base = new InitializerNode();
         base->InitializerType = GetTokens().baseKeyword.Id;
         constructor->BaseInitializer = base;
         WithStatements(constructor, {Call(base, {Reference("health")})});
         return constructor;
     }},
    {"DestructorNode", []() -> SyntaxNode* { return WithStatements(new DestructorNode(), {new DebugBreakNode()}); }},
    {"ScopeNode", []() -> SyntaxNode* { return WithStatements(new ScopeNode(), {Reference("x")}); }},
    {"TimeoutNode",
     []() -> SyntaxNode* {
         auto* timeout = WithStatements(new TimeoutNode(), {Reference("x")});
         timeout->Seconds = 2;
         return timeout;
     }},
    {"IfNode",
     []() -> SyntaxNode* {
         // WithStatements returns the IfNode itself, which lets its remaining fields be set
         // through the same pointer.
         auto* part = WithStatements(new IfNode(), {Reference("x")});
         part->IsFirstPart = true;
         part->Condition = Reference("ready");
         return part;
     }},
    {"IfRootNode",
     []() -> SyntaxNode* {
         auto* root = new IfRootNode();
         auto* first = WithStatements(new IfNode(), {Reference("x")});
         first->IsFirstPart = true;
         first->Condition = Reference("ready");
         root->IfParts.PushBack(first);
         // The second part has no condition and is not marked as first, the shape of a closing
         // else.
         root->IfParts.PushBack(WithStatements(new IfNode(), {Reference("y")}));
         return root;
     }},
    {"WhileNode", []() -> SyntaxNode* { return ConditionalLoop(new WhileNode()); }},
    {"DoWhileNode", []() -> SyntaxNode* { return ConditionalLoop(new DoWhileNode()); }},
    {"ForNode", []() -> SyntaxNode* { return FillFor(new ForNode()); }},
    {"ForEachNode",
     []() -> SyntaxNode* {
         auto* loop = new ForEachNode();
         // FillFor returns a ForNode pointer, so the result is ignored and the ForEachNode pointer
         // is kept for the fields that only this class has.
         FillFor(loop);
         auto* variable = new LocalVariableNode();
         variable->Name = Vorn::String("item");
         // These two slots are reported by PopulateNonTraversedChildren and not as visited
         // children, so fixing parent pointers leaves their parents null. This row gives the clone
         // tests their hidden children.
         loop->NonTraversedVariable = variable;
         loop->NonTraversedRange = Reference("items");
         return loop;
     }},
    {"LoopNode",
     []() -> SyntaxNode* {
         // A loop without a condition. Both jumps are statements first and are then listed as
         // continue and break of this loop, as the statement list alone does not register them.
         auto* loop = new LoopNode();
         auto* again = new ContinueNode();
         auto* exit = new BreakNode();
         WithStatements(loop, {again, exit});
         loop->Continues.PushBack(again);
         loop->Breaks.PushBack(exit);
         return loop;
     }},
    {"ReturnNode",
     []() -> SyntaxNode* {
         auto* result = new ReturnNode();
         result->ReturnValue = Literal("1");
         result->IsDebugReturn = true;
         return result;
     }},
    {"DeleteNode",
     []() -> SyntaxNode* {
         auto* deletion = new DeleteNode();
         deletion->DeletedObject = Reference("enemy");
         return deletion;
     }},
    {"ThrowNode",
     []() -> SyntaxNode* {
         auto* thrown = new ThrowNode();
         thrown->Exception = Reference("error");
         return thrown;
     }},
    {"BreakNode",
     []() -> SyntaxNode* {
         auto* exit = new BreakNode();
         exit->ScopeCount = 2;
         return exit;
     }},
    {"ContinueNode", []() -> SyntaxNode* { return new ContinueNode(); }},
    {"DebugBreakNode", []() -> SyntaxNode* { return new DebugBreakNode(); }},
    {"+", []() -> SyntaxNode* { return Binary(GetTokens().plus, Literal("1"), Reference("x")); }},
    {"-",
     []() -> SyntaxNode* {
         auto* negation = new UnaryOperatorNode();
         negation->Operator = GetTokens().minus.Id;
         negation->Operand = Literal("1");
         return negation;
     }},
    {"@",
     []() -> SyntaxNode* {
         auto* delegate = new PropertyDelegateOperatorNode();
         delegate->Operator = GetTokens().at.Id;
         delegate->Operand = Access(Reference("player"), "Health");
         return delegate;
     }},
    {"Cast to Real",
     []() -> SyntaxNode* {
         auto* cast = new TypeCastNode();
         cast->Operand = Literal("1");
         cast->Type = Named("Real");
         return cast;
     }},
    {"Implicit cast",
     []() -> SyntaxNode* {
         // Leaves Type unset, while the row above sets it to Real, so casts with and without a
         // written type are both covered.
         auto* cast = new TypeCastNode();
         cast->Operand = Literal("1");
         return cast;
     }},
    {"TypeIdNode",
     []() -> SyntaxNode* {
         auto* typeId = new TypeIdNode();
         // Fills the type and the value together, so a copy that dropped either one would differ
         // from the original.
         typeId->CompileTimeSyntaxType = Template("Array", {Named("Integer")});
         typeId->Value = Reference("x");
         return typeId;
     }},
    {"CreationCallNode",
     []() -> SyntaxNode* {
         auto* creation = new CreationCallNode();
         creation->CreatedSyntaxType = Named("Player");
         return creation;
     }},
    {"InitializerNode",
     []() -> SyntaxNode* {
         auto* initializer = new InitializerNode();
         initializer->InitializerType = GetTokens().baseKeyword.Id;
         return initializer;
     }},
    {"UnnamedOperandNode", []() -> SyntaxNode* { return new UnnamedOperandNode(); }},
    {"StringInterpolantNode",
     []() -> SyntaxNode* {
         // The quotes are split over the outer pieces: the first element is "a with only the
         // opening quote, the last is b" with only the closing one, and the expression x stands
         // between them.
         auto* text = new StringInterpolantNode();
         text->Elements.PushBack(new ValueNode(MakeToken(TokenId::StringLiteral, "\"a")));
         text->Elements.PushBack(Reference("x"));
         text->Elements.PushBack(new ValueNode(MakeToken(TokenId::StringLiteral, "b\"")));
         return text;
     }},
    {"42", []() -> SyntaxNode* { return Literal("42"); }},
    {"[Local Variable]count", []() -> SyntaxNode* { return Reference("count"); }},
    {"(...)",
     []() -> SyntaxNode* {
         FunctionCallNode* call = Call(Reference("move"), {Literal("1"), Literal("2")});
         // ArgumentNames runs parallel to Arguments, so x names the literal 1 and y the literal 2.
         // Both lists need the same length and order.
         call->IsNamed = true;
         call->ArgumentNames.PushBack(Vorn::String("x"));
         call->ArgumentNames.PushBack(Vorn::String("y"));
         return call;
     }},
    {"[...]",
     []() -> SyntaxNode* {
         auto* index = new IndexerCallNode();
         index->LeftOperand = Reference("grid");
         index->Arguments.PushBack(Literal("1"));
         index->Arguments.PushBack(Literal("2"));
         return index;
     }},
    {".Length", []() -> SyntaxNode* { return Access(Reference("name"), "Length"); }},
    {"~>Update",
     []() -> SyntaxNode* {
         // Access has already set the "." operator, so the assignment below replaces it.
         MemberAccessNode* access = Access(Reference("base"), "Update");
         access->Operator = GetTokens().nonVirtualAccess.Id;
         return access;
     }},
    {"Math.Pi",
     []() -> SyntaxNode* {
         // The left side is a type and not an expression, so the node carries a syntax type where
         // MemberAccessNode has an operand.
         auto* access = new TypeMemberAccessNode();
         access->ReferencedSyntaxType = Named("Math");
         access->Operator = GetTokens().access.Id;
         access->Name = Vorn::String("Pi");
         return access;
     }},
    {"CreationInitializerNode", []() -> SyntaxNode* { return CreationWithInitializers("Point"); }},
    {"CreationMemberInitializerNode",
     []() -> SyntaxNode* {
         auto* member = new CreationMemberInitializerNode();
         member->MemberName = MakeToken(TokenId::UpperIdentifier, "X");
         member->Value = Literal("1");
         return member;
     }},
    {"CreationAddInitializerNode",
     []() -> SyntaxNode* {
         auto* add = new CreationAddInitializerNode();
         add->Arguments.PushBack(Literal("1"));
         add->Arguments.PushBack(Literal("2"));
         return add;
     }},
};

// Here the text is an exact expectation: the clone test compares it with ToString of a copy,
// including spaces, commas and brackets.
const TypeSample typeSamples[] = {
    {"any", []() -> SyntaxType* { return new AnySyntaxType(); }},
    {"Real", []() -> SyntaxType* { return Named("Real"); }},
    {"Array[Integer]", []() -> SyntaxType* { return Template("Array", {Named("Integer")}); }},
    {"HashMap[String, Array[Integer]]",
     []() -> SyntaxType* { return Template("HashMap", {Named("String"), Template("Array", {Named("Integer")})}); }},
    {"ref Player", []() -> SyntaxType* { return new IndirectionSyntaxType(Named("Player")); }},
    {"delegate (a : Integer, b : Real) : Boolean",
     []() -> SyntaxType* {
         auto* delegate = new DelegateSyntaxType();
         // A parameter is a pair of name and type. The two pairs and the return type together have
         // to print as "(a : Integer, b : Real) : Boolean" after the keyword.
         delegate->Parameters.PushBack({GetTokens().parameterA.Text, Named("Integer")});
         delegate->Parameters.PushBack({GetTokens().parameterB.Text, Named("Real")});
         delegate->ReturnType = Named("Boolean");
         return delegate;
     }},
    {"delegate (a : ref Integer)",
     []() -> SyntaxType* {
         // ReturnType stays unset, so the expected text ends at the closing parenthesis with no
         // result type.
         auto* delegate = new DelegateSyntaxType();
         delegate->Parameters.PushBack({GetTokens().parameterA.Text, new IndirectionSyntaxType(Named("Integer"))});
         return delegate;
     }},
};

}  // namespace

// The span refers to an array with static storage, so it stays valid for the whole program.
std::span<const NodeSample> NodeSamples() { return nodeSamples; }

// Searches from the front and builds the first match; an unknown text gives null. Callers cast the
// result to a concrete node class, so a renamed key or a changed factory has to be carried over to
// them. The conversion to std::string makes the comparison look at characters and not at pointers.
SyntaxNode* MakeSample(const char* text) {
    for (const NodeSample& sample : nodeSamples)
        if (std::string(sample.text) == text) return sample.make();
    return nullptr;
}

std::span<const TypeSample> TypeSamples() { return typeSamples; }

// Copies by length, so it does not rely on a terminating zero in the source.
std::string Text(const Vorn::String& text) { return std::string(text.Data(), text.Size()); }

// Writes a subtree on one line: the node's text, its types in braces, visited children in
// parentheses and hidden ones in square brackets. A cast of the literal 1 to Real gives "Cast to
// Real { Real } ( 1 )" when the nodes print as their sample texts. Empty groups are left out, and
// a child that moved from one group to another changes the result.
std::string Dump(SyntaxNode* node) {
    std::string text = Text(node->ToString());
    Vorn::Array<SyntaxType**> types;
    node->PopulateSyntaxTypes(types);
    if (types.Size() != 0) {
        text += " {";
        // Types are not descended into; arguments nested inside a type show up only as far as its
        // own ToString prints them.
        for (SyntaxType** type : types) text += " " + Text((*type)->ToString());
        text += " }";
    }
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    if (children.Size() != 0) {
        text += " (";
        for (SyntaxNode** child : children) text += " " + Dump(*child);
        text += " )";
    }
    Vorn::Array<SyntaxNode**> hidden;
    node->PopulateNonTraversedChildren(hidden);
    if (hidden.Size() != 0) {
        text += " [";
        for (SyntaxNode** child : hidden) text += " " + Dump(*child);
        text += " ]";
    }
    return text;
}

// Walks in preorder, so found lists a node before the nodes below it, and appends without clearing
// what the caller already has. The parent argument is the one expected for this node. A wrong link
// is reported and the walk goes on. Hidden children are not visited, so their comments are not
// gathered.
void CollectComments(SyntaxNode* node, SyntaxNode* parent, std::vector<std::string>& found) {
    EXPECT_EQ(node->Parent, parent) << Text(node->ToString());
    if (node->Comments.Size() != 0) {
        std::string text = Text(node->ToString()) + ":";
        // Comments of one node share an entry: a return node with comments A and B yields its text
        // followed by ": A | B". Nodes without comments add nothing.
        for (uint32_t i = 0; i < node->Comments.Size(); ++i) text += (i == 0 ? " " : " | ") + Text(*node->Comments[i]);
        found.push_back(text);
    }
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    for (SyntaxNode** child : children) CollectComments(*child, node, found);
}

}  // namespace Mivra::SyntaxSamples
