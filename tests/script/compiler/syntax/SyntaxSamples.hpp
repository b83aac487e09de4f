#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "script/compiler/Token.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra::SyntaxSamples {

// The kinds and texts that sample nodes take, as a parser takes them from its tokens. They live
// for the whole test program.
struct Tokens {
    TokenCopy plus;
    TokenCopy minus;
    TokenCopy at;
    TokenCopy access;
    TokenCopy nonVirtualAccess;
    TokenCopy assignment;
    TokenCopy staticAttribute;
    TokenCopy diedEvent;
    TokenCopy templateParameter;
    TokenCopy baseKeyword;
    TokenCopy parameterA;
    TokenCopy parameterB;
    TokenCopy enumLiteral;
};
const Tokens& GetTokens();

TokenCopy MakeToken(TokenId id, const char* text);
// An integer literal.
ValueNode* Literal(const char* text);
LocalVariableReferenceNode* Reference(const char* name);
BoundSyntaxType* Named(const char* name);
BoundSyntaxType* Template(const char* name, std::initializer_list<SyntaxType*> arguments);
BinaryOperatorNode* Binary(const TokenCopy& operatorToken, ExpressionNode* left, ExpressionNode* right);
MemberAccessNode* Access(ExpressionNode* object, const char* name);
FunctionCallNode* Call(ExpressionNode* callee, std::initializer_list<ExpressionNode*> arguments);
AttributeNode* Attribute();
ParameterNode* Parameter(const char* name, int32_t index);
// A "new" creation of the named class with an initializer list that sets X to 1 and adds 2,
// rewritten into statements on an UnnamedOperandNode as the parser does.
CreationInitializerNode* CreationWithInitializers(const char* className);

// A hand-built node of one class, with children of every list and field the class has, and the
// text that the node prints.
struct NodeSample {
    const char* text;
    SyntaxNode* (*make)();
};
std::span<const NodeSample> NodeSamples();
// A new node of the sample with the text.
SyntaxNode* MakeSample(const char* text);

struct TypeSample {
    const char* text;
    SyntaxType* (*make)();
};
std::span<const TypeSample> TypeSamples();

std::string Text(const Vorn::String& text);
// The whole subtree as text: each node's text, its syntax types in braces, its children in
// parentheses and its non-traversed children in brackets.
std::string Dump(SyntaxNode* node);
// Each node of the subtree that holds comments, as "Node: first | second", in walk order;
// checks on the way that every node links to the node it is a child of, attributes and what
// lies below them included.
void CollectComments(SyntaxNode* node, SyntaxNode* parent, std::vector<std::string>& found);

}  // namespace Mivra::SyntaxSamples
