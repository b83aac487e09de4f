#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Token.hpp"
#include "script/compiler/parser/TokenSet.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

// A node or syntax type that a production is still building: it is deleted with everything it
// owns unless the production hands it out.
template <typename T>
using Owned = std::unique_ptr<T>;

// What a parse fills in: the root that the caller made, and in expression mode the one
// expression read (also the only statement of the made-up main function), or null.
struct TreeRecord {
    RootNode* Root = nullptr;
    ExpressionNode* Expression = nullptr;
};

// Whether some attribute of the list has the name.
bool ContainsAttribute(const NodeList<AttributeNode>& attributes, const Vorn::String& name);

// Turns the tokens of a whole project into a syntax tree by recursive descent with backtracking:
// every production either consumes its tokens and returns a new node, or puts the position back
// and returns nothing. Errors go to the sink; outside tolerant mode the first one unwinds the
// parse. Nodes copy what they keep of their tokens, so the array may be freed once parsed.
class Parser {
public:
    // Expressions, statements and types nested deeper than this (counting each operator of a
    // chain as one level) end the parse with an error rather than exhausting the native stack.
    static constexpr int32_t MaxNestingDepth = 256;

    explicit Parser(CompilationErrors* errors) : Errors(errors) {}
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    ~Parser() { DestroyPendingAttributes(); }

    // The one entry point. The tokens end with an End token. In program mode the classes and
    // enums go to the root; in expression mode one expression is read into a made-up class.
    void ParseTokens(const Vorn::Array<Token>& tokens, TreeRecord& tree, bool expressionMode);

private:
    class SavedPosition;
    class NestingGuard;

    // Token cursor and matching.
    // Read for every token a production tries, so defined here to be inlined. No production
    // moves past the End token that the tokens end with, as none accepts it, so the index
    // never passes the last token.
    const Token& TokenAt(uint32_t index) const { return Tokens[index]; }
    const Token& Current() const { return TokenAt(Index); }
    // The token that the start of the innermost production stands on.
    const Token& StartToken() const { return TokenAt(ProductionStart); }
    // The token before the current one; the first token counts as its own previous token.
    const Token& LastConsumed() const { return TokenAt(Index == 0 ? 0 : Index - 1); }
    bool Accept(std::initializer_list<TokenId> ids) {
        uint32_t at = Index;
        for (TokenId id : ids) {
            if (TokenAt(at).Id != id) return false;
            ++at;
        }
        Index = at;
        return true;
    }
    bool AcceptTokens(std::initializer_list<std::pair<TokenId, const Token**>> expected);
    bool AcceptOneOf(const TokenSet& ids, const Token** token) {
        const Token& current = Current();
        if (!ids.Contains(current.Id)) return false;
        if (token != nullptr) *token = &current;
        ++Index;
        return true;
    }
    bool AcceptOneOf(std::initializer_list<TokenId> ids, const Token** token) {
        const Token& current = Current();
        for (TokenId id : ids) {
            if (current.Id != id) continue;
            if (token != nullptr) *token = &current;
            ++Index;
            return true;
        }
        return false;
    }
    bool Follows(TokenId id) const { return Current().Id == id; }
    // Puts the position back where a failing production started, for productions that keep no
    // saved position; the production's result.
    std::nullptr_t RewindTo(uint32_t start) {
        Index = start;
        return nullptr;
    }

    // Expectations and errors. Every message the parser raises takes texts only.
    template <typename... Texts>
        requires(std::same_as<Texts, Vorn::String> && ...)
    bool Expect(TokenId id, ErrorCode code, const Texts&... texts) {
        return ExpectToken(id, nullptr, code, texts...);
    }
    template <typename... Texts>
        requires(std::same_as<Texts, Vorn::String> && ...)
    bool ExpectToken(TokenId id, const Token** token, ErrorCode code, const Texts&... texts) {
        if (AcceptOneOf({id}, token)) return true;
        RaiseAt(ExpectationText(id), code, texts.Data()...);
        return false;
    }
    template <typename... Texts>
        requires(std::same_as<Texts, Vorn::String> && ...)
    void ErrorAt(ErrorCode code, const Texts&... texts) {
        RaiseAt(Vorn::String(), code, texts.Data()...);
    }
    // The format arguments that follow the code are C strings.
    void RaiseAt(const Vorn::String& extraText, ErrorCode code, ...);
    Vorn::String ExpectationText(TokenId expected) const;
    CodeLocation ErrorLocation() const;
    // An expression that must follow: its absence raises the code.
    template <typename... Texts>
    Owned<ExpressionNode> RequiredExpression(ErrorCode code, const Texts&... texts) {
        Owned<ExpressionNode> expression = Expression();
        if (!expression) ErrorAt(code, texts...);
        return expression;
    }
    // A ":" and a type into the slot, or no ":" and an empty slot; false for a ":" without a type.
    template <typename... Texts>
    bool OptionalType(Child<SyntaxType>& slot, ErrorCode code, const Texts&... texts) {
        if (!Accept({TokenId::TypeSpecifier})) return true;
        Owned<SyntaxType> type = TypeSyntax();
        if (!type) {
            ErrorAt(code, texts...);
            return false;
        }
        slot = type.release();
        return true;
    }
    // The "}" that closes a body, or in tolerant mode a recovery that stands in for it.
    template <typename... Texts>
    bool ExpectEndOfScope(ErrorCode code, const Texts&... texts) {
        return Expect(TokenId::EndScope, code, texts...) || (Errors->TolerantMode && SkipToEndOfScope());
    }
    bool SkipToEndOfScope();
    // The error of nesting past the limit; false.
    bool RaiseNestingError();
    // The value of a count written as an Integer literal; false, with the error raised at the
    // literal, when the literal does not mean a value of its type.
    bool ReadCount(const Token& literal, int32_t& count);

    // Node locations.
    // Where the token is, for a node: the location borrows the token's source, which the tree
    // keeps. Made for every node, so defined here.
    NodeLocation LocationOf(const Token& token) {
        if (token.Entry != KeptEntry) KeepSourceOf(token);
        return NodeLocation(token, KeptSource.Borrowed());
    }
    void KeepSourceOf(const Token& token);
    template <typename T>
    Owned<T> MakeAt(NodeLocation location) {
        // Every field of a node has its own initial value, so the memory is not cleared first.
        Owned<T> node(new T);
        // Moved in: a location made for the node hands over its count of the shared source.
        node->Location = std::move(location);
        return node;
    }
    template <typename T>
    Owned<T> MakeAt(const Token& token) {
        return MakeAt<T>(LocationOf(token));
    }
    template <typename T>
    Owned<T> MakeAtStart() {
        return MakeAt<T>(StartToken());
    }
    // Links the child, when there is one, to the node whose slot it goes into, and answers it
    // for the slot: the parser links every child that walkers visit where it attaches it.
    template <typename T>
    static T* Adopt(SyntaxNode& parent, T* child) {
        if (child != nullptr) child->Parent = &parent;
        return child;
    }
    template <typename T>
    static T* Adopt(SyntaxNode& parent, Owned<T>&& child) {
        return Adopt(parent, child.release());
    }
    // Ends the node where the last token read ended. Run for every node, so defined here.
    void StampEnd(SyntaxNode& node) const {
        const Token& last = LastConsumed();
        node.Location.EndLine = last.EndLine();
        node.Location.EndCharacter = last.EndCharacter();
    }

    // Attributes wait in the pending list until a declaration takes them.
    void Attributes();
    // Into the declaration's list, linked to the declaration; a local variable, whose attributes
    // walkers do not visit, passes null, and its attributes and what they hold stay unlinked.
    void TakePendingAttributes(NodeList<AttributeNode>& attributes, SyntaxNode* declaration);
    // Attributes still pending where a declaration should have taken them are an error.
    void RejectPendingAttributes();
    void DestroyPendingAttributes();

    // Declarations.
    Owned<ClassNode> Class();
    bool ClassMembers(ClassNode& node);
    Owned<EnumNode> Enum();
    Owned<EnumValueNode> EnumValue();
    Owned<MemberVariableNode> MemberVariable();
    Owned<FunctionNode> PropertyAccessor(const MemberVariableNode& property, bool isGetter);
    Owned<FunctionNode> CreatePropertyAccessor(const MemberVariableNode& property, bool isGetter);
    Owned<FunctionNode> Function();
    Owned<ConstructorNode> Constructor();
    Owned<DestructorNode> Destructor();
    template <typename T>
    Owned<T> ConstructorOrDestructor(TokenId keyword, const Vorn::String& messageName);
    bool InitializerList(ConstructorNode& constructor);
    InitializerNode* Initializer(ConstructorNode& constructor);
    bool ParameterList(GenericFunctionNode& function, const Vorn::String& name);
    Owned<ParameterNode> Parameter();
    bool FunctionBody(GenericFunctionNode& function, const Vorn::String& name);
    Owned<SendsEventNode> Sends();
    void CheckFunctionAttributes(FunctionNode& function);
    void CheckPropertyAttributes(MemberVariableNode& property);
    void CheckAttributes(const NodeList<AttributeNode>& attributes, const Vorn::String& name, bool& isStatic,
                         int32_t& virtualMode);
    static bool HasStaticAttribute(const NodeList<AttributeNode>& attributes);
    void ExpressionProgram(TreeRecord& tree);
    // Whether the type just read, from the token index on, lies within its lines in one entry.
    bool EndsWithinEntry(uint32_t start) const;

    // Statements.
    Owned<StatementNode> Statement();
    // The statements of a body, up to the first that does not parse.
    void Statements(ScopeNode& scope);
    Owned<StatementNode> FreeStatement();
    Owned<StatementNode> ScopedStatement();
    Owned<LocalVariableNode> LocalVariable(bool initializerRequired);
    Owned<ReturnNode> Return();
    Owned<DeleteNode> Delete();
    Owned<BreakNode> Break();
    Owned<DebugBreakNode> DebugBreak();
    Owned<ContinueNode> Continue();
    Owned<ThrowNode> Throw();
    Owned<IfRootNode> If();
    Owned<ExpressionNode> IfCondition();
    bool IfPart(Owned<ExpressionNode> condition, IfRootNode& root);
    Owned<ForNode> For();
    Owned<ForEachNode> ForEach();
    Owned<WhileNode> While();
    Owned<DoWhileNode> DoWhile();
    template <typename T>
    Owned<T> BracedStatement(TokenId keyword, ErrorCode bodyNotFound, ErrorCode bodyNotComplete);
    Owned<TimeoutNode> Timeout();

    // Expressions.
    // Whether reading an expression where the token stands might do anything but fail quietly.
    bool ExpressionMayStart(TokenId first) const;
    // The same for a type read as a value.
    bool TypeMayStart(TokenId first) const;
    Owned<ExpressionNode> Expression();
    // Binary operators of the level and tighter ones.
    Owned<ExpressionNode> BinaryLevel(uint32_t lowestLevel);
    // The levels below the binary operators, each read only by the level above it in one file,
    // are inlined there, so that an operand is read in one call rather than one per level.
    [[gnu::always_inline]] inline Owned<ExpressionNode> Unary();
    [[gnu::always_inline]] inline Owned<ExpressionNode> Cast();
    [[gnu::always_inline]] inline Owned<ExpressionNode> PostExpression();
    Owned<FunctionCallNode> FunctionCall();
    Owned<IndexerCallNode> Indexer();
    Owned<MemberAccessNode> MemberAccess();
    [[gnu::always_inline]] inline Owned<ExpressionNode> Value();
    Owned<StringInterpolantNode> StringInterpolant();
    Owned<ValueNode> MakeStringPiece(const Token& token);
    Owned<ExpressionNode> Creation();
    bool CreationElement(CreationInitializerNode& initializer, CreationCallNode& creation);
    Owned<TypeMemberAccessNode> TypeMemberAccess();
    Owned<TypeIdNode> TypeId();
    Owned<ExpressionNode> MakeBinary(ExpressionNode* left, const Token& operatorToken, ExpressionNode* right);

    // Type syntax.
    Owned<SyntaxType> TypeSyntax();
    Owned<BoundSyntaxType> NamedType();
    bool DelegateSignature(DelegateSyntaxType& delegate);

    // Not owned.
    CompilationErrors* Errors;
    // The tokens of the parse, borrowed for it, and their number.
    const Token* Tokens = nullptr;
    uint32_t TokenCount = 0;
    // The token index that the innermost production being parsed started at; each saved
    // position keeps the one it replaced.
    uint32_t ProductionStart = 0;
    uint32_t Index = 0;
    // The sources that the tree keeps for its nodes; the entry of the last one kept and its
    // source, borrowed.
    std::vector<TokenSource>* KeptSources = nullptr;
    const TokenEntry* KeptEntry = nullptr;
    TokenSource KeptSource;
    // Parsed attributes that no declaration has taken yet; the parser owns them.
    Vorn::Array<AttributeNode*> PendingAttributes;
    // How deeply the productions being parsed nest.
    int32_t Depth = 0;
    // How many types with template arguments have been read, those backtracked over included.
    uint32_t TemplateArgumentLists = 0;
    // Mark the function or class when a type with template arguments was read after the count
    // was taken.
    void NoteTemplateArguments(GenericFunctionNode& function, uint32_t countBefore) {
        if (TemplateArgumentLists != countBefore) function.StatementsHaveTemplateArguments = true;
    }
    void NoteTemplateArguments(ClassNode& node, uint32_t countBefore) {
        if (TemplateArgumentLists != countBefore) node.TypesHaveTemplateArguments = true;
    }
};

// Save: the position where a production starts. Accept keeps the tokens consumed since; Restore
// puts the position back; a position that was not accepted is restored when the production
// returns. Saved positions nest like the productions that make them.
class Parser::SavedPosition {
public:
    explicit SavedPosition(Parser& parser)
        : parser(parser), index(parser.Index), enclosingStart(parser.ProductionStart) {
        parser.ProductionStart = index;
    }
    SavedPosition(const SavedPosition&) = delete;
    SavedPosition& operator=(const SavedPosition&) = delete;
    ~SavedPosition() {
        if (!accepted) parser.Index = index;
        parser.ProductionStart = enclosingStart;
    }

    void Accept() { accepted = true; }
    void Restore() { parser.Index = index; }

private:
    Parser& parser;
    uint32_t index;
    // The start of the production that this one runs within.
    uint32_t enclosingStart;
    bool accepted = false;
};

// The nesting levels that one production adds: one when it recurses, one more for each node of
// a chain that wraps the node built so far. They are given back when the production returns.
class Parser::NestingGuard {
public:
    explicit NestingGuard(Parser& parser) : parser(parser) {}
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    ~NestingGuard() { parser.Depth -= levels; }

    // Adds a level; past the limit raises the nesting error and answers false. Run for every
    // operand, so defined here.
    bool Deepen() {
        ++levels;
        return ++parser.Depth <= MaxNestingDepth || parser.RaiseNestingError();
    }
    // Gives back that many of the levels added.
    void GiveBack(int32_t count) {
        levels -= count;
        parser.Depth -= count;
    }

private:
    Parser& parser;
    int32_t levels = 0;
};

}  // namespace Mivra
