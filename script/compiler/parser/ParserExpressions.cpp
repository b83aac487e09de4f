#include <array>
#include <initializer_list>

#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/parser/Parser.hpp"
#include "script/compiler/parser/SynthesizedNodes.hpp"

namespace Mivra {

using Vorn::String;

namespace {

constexpr TokenSet AssignmentOperators = {
    TokenId::Assignment,           TokenId::AssignmentAdd,        TokenId::AssignmentSubtract,
    TokenId::AssignmentMultiply,   TokenId::AssignmentDivide,     TokenId::AssignmentModulo,
    TokenId::AssignmentExponent,   TokenId::AssignmentLeftShift,  TokenId::AssignmentRightShift,
    TokenId::AssignmentBitwiseAnd, TokenId::AssignmentBitwiseXor, TokenId::AssignmentBitwiseOr,
};

// The binding level of each left-associative binary operator, from the loosest (0) to the
// tightest; NotBinary for every other token.
constexpr uint8_t NotBinary = 0xFF;
constexpr uint32_t BinaryLevelCount = 11;

constexpr std::array<uint8_t, TokenIdCount> MakeBinaryLevels() {
    const std::initializer_list<TokenId> levels[BinaryLevelCount] = {
        {TokenId::LogicalOr},
        {TokenId::LogicalAnd},
        {TokenId::BitwiseOr},
        {TokenId::BitwiseXor},
        {TokenId::BitwiseAnd},
        {TokenId::Equality, TokenId::Inequality},
        {TokenId::LessThan, TokenId::LessThanOrEqualTo, TokenId::GreaterThan, TokenId::GreaterThanOrEqualTo},
        {TokenId::BitshiftLeft, TokenId::BitshiftRight},
        {TokenId::Add, TokenId::Subtract},
        {TokenId::Multiply, TokenId::Divide, TokenId::Modulo},
        {TokenId::Exponent},
    };
    std::array<uint8_t, TokenIdCount> table{};
    table.fill(NotBinary);
    for (uint32_t level = 0; level < BinaryLevelCount; ++level)
        for (TokenId id : levels[level]) table[static_cast<size_t>(id)] = static_cast<uint8_t>(level);
    return table;
}
constexpr std::array<uint8_t, TokenIdCount> BinaryLevels = MakeBinaryLevels();

uint32_t BinaryLevelOf(TokenId id) {
    auto index = static_cast<uint32_t>(id);
    return index < TokenIdCount ? BinaryLevels[index] : NotBinary;
}

constexpr TokenSet UnaryOperators = {TokenId::Positive,   TokenId::Negative,   TokenId::Increment,
                                     TokenId::Decrement,  TokenId::LogicalNot, TokenId::BitwiseNot,
                                     TokenId::PropertyDelegate};

constexpr TokenSet LiteralValues = {
    TokenId::LowerIdentifier,
    TokenId::IntegerLiteral,
    TokenId::DoubleIntegerLiteral,
    TokenId::RealLiteral,
    TokenId::DoubleRealLiteral,
    TokenId::StringLiteral,
    TokenId::CharacterLiteral,
    TokenId::Null,
    TokenId::True,
    TokenId::False,
};

// The tokens that a creation starts with: its keyword or the created type's name.
constexpr TokenSet CreationStarts = {TokenId::New, TokenId::Local, TokenId::UpperIdentifier};

constexpr TokenSet MemberAccessOperators = {TokenId::Access, TokenId::NonVirtualAccess};
constexpr TokenSet InterpolationEnds = {TokenId::EndStringInterpolate, TokenId::EndBeginStringInterpolate};

// A made-up node that stands for the object of a creation, located at the initializer element
// that it was made for.
UnnamedOperandNode* ObjectOf(CreationCallNode& creation, const NodeLocation& location) {
    auto* object = new UnnamedOperandNode();
    object->Location = location.CopyWithinTree();
    object->Target = &creation;
    return object;
}

// The tokens that a type starts with.
constexpr TokenSet TypeStarts = {TokenId::Any, TokenId::Delegate, TokenId::Ref, TokenId::UpperIdentifier};

// The tokens that an expression starts with: a unary operator or the start of a value form.
constexpr TokenSet ExpressionStarts =
    UnaryOperators | LiteralValues | CreationStarts | TypeStarts |
    TokenSet{TokenId::BeginStringInterpolate, TokenId::Typeid, TokenId::BeginGroup};

}  // namespace

// An expression starts with its own tokens, but its own level of nesting and that of the type
// that its value may be raise the nesting error near the limit whatever token follows.
bool Parser::ExpressionMayStart(TokenId first) const {
    return ExpressionStarts.Contains(first) || Depth + 2 > MaxNestingDepth;
}

// A type starts with its own tokens, but the level of nesting that reading one adds raises the
// nesting error at the limit whatever token follows.
bool Parser::TypeMayStart(TokenId first) const { return TypeStarts.Contains(first) || Depth + 1 > MaxNestingDepth; }

// The assignments bind the loosest: the right operand is a whole expression, so a chain of them
// groups from the right. The productions of the operator levels put the position back where
// they fail, and none of them locates a node at the token where it started.
Owned<ExpressionNode> Parser::Expression() {
    NestingGuard nesting(*this);
    if (!nesting.Deepen()) return nullptr;
    const uint32_t start = Index;
    Owned<ExpressionNode> left = BinaryLevel(0);
    const Token* operatorToken = nullptr;
    if (!left || !AcceptOneOf(AssignmentOperators, &operatorToken)) return left;
    // The operator's name is looked up only for the error.
    Owned<ExpressionNode> right = Expression();
    if (!right) {
        ErrorAt(ErrorCode::BinaryOperatorRightOperandNotFound, TokenNames::Get(operatorToken->Id),
                operatorToken->Text());
        return RewindTo(start);
    }
    return MakeBinary(left.release(), *operatorToken, right.release());
}

// Precedence climbing: the operand is read once, then each operator that binds at least as
// tightly as the lowest level takes as its right operand what binds more tightly than itself.
// The tree, the errors and the nesting depth are those of one production per level: an
// operator deepens the nesting while later operators of its level extend its chain, and the
// chain's levels are given back once an operator of a looser level follows.
Owned<ExpressionNode> Parser::BinaryLevel(uint32_t lowestLevel) {
    const uint32_t start = Index;
    Owned<ExpressionNode> left = Unary();
    if (!left) return nullptr;
    NestingGuard nesting(*this);
    uint32_t chainLevel = NotBinary;
    int32_t chainLength = 0;
    for (;;) {
        const Token& operatorToken = Current();
        uint32_t level = BinaryLevelOf(operatorToken.Id);
        if (level == NotBinary || level < lowestLevel) break;
        ++Index;
        if (level < chainLevel) {
            nesting.GiveBack(chainLength);
            chainLevel = level;
            chainLength = 0;
        }
        ++chainLength;
        if (!nesting.Deepen()) return RewindTo(start);
        Owned<ExpressionNode> right = BinaryLevel(level + 1);
        if (!right) {
            ErrorAt(ErrorCode::BinaryOperatorRightOperandNotFound, TokenNames::Get(operatorToken.Id),
                    operatorToken.Text());
            return RewindTo(start);
        }
        left = MakeBinary(left.release(), operatorToken, right.release());
    }
    return left;
}

// Located where the left operand is, with the operator as the position that messages point at.
Owned<ExpressionNode> Parser::MakeBinary(ExpressionNode* left, const Token& operatorToken, ExpressionNode* right) {
    auto* node = new BinaryOperatorNode;
    node->Location = left->Location.CopyWithinTree();
    node->Location.PrimaryLine = operatorToken.Line;
    node->Location.PrimaryCharacter = operatorToken.Character();
    node->LeftOperand = Adopt(*node, left);
    node->Operator = operatorToken.Id;
    node->RightOperand = Adopt(*node, right);
    StampEnd(*node);
    return Owned<ExpressionNode>(node);
}

// One prefix operator; its operand is a cast-level expression, so prefix operators nest only
// through parentheses.
Owned<ExpressionNode> Parser::Unary() {
    const uint32_t start = Index;
    const Token& operatorToken = Current();
    const bool prefixed = UnaryOperators.Contains(operatorToken.Id);
    if (prefixed) ++Index;
    Owned<ExpressionNode> operand = Cast();
    if (!prefixed) return operand;
    if (!operand) {
        ErrorAt(ErrorCode::UnaryOperatorOperandNotFound, TokenNames::Get(operatorToken.Id), operatorToken.Text());
        return RewindTo(start);
    }
    Owned<UnaryOperatorNode> node;
    if (operatorToken.Id == TokenId::PropertyDelegate)
        node = MakeAt<PropertyDelegateOperatorNode>(operatorToken);
    else
        node = MakeAt<UnaryOperatorNode>(operatorToken);
    node->Operator = operatorToken.Id;
    node->Operand = Adopt(*node, std::move(operand));
    StampEnd(*node);
    return node;
}

// Each cast is located at the whole expression's first token, pointing at the type after "as".
Owned<ExpressionNode> Parser::Cast() {
    const uint32_t start = Index;
    Owned<ExpressionNode> value = PostExpression();
    if (!value || !Follows(TokenId::As)) return value;
    NestingGuard nesting(*this);
    while (Accept({TokenId::As})) {
        if (!nesting.Deepen()) return RewindTo(start);
        Owned<TypeCastNode> cast = MakeAt<TypeCastNode>(TokenAt(start));
        cast->Location.PrimaryLine = Current().Line;
        cast->Location.PrimaryCharacter = Current().Character();
        cast->Type = TypeSyntax().release();
        if (cast->Type == nullptr) {
            ErrorAt(ErrorCode::CastTypeNotFound);
            return RewindTo(start);
        }
        cast->Operand = Adopt(*cast, std::move(value));
        StampEnd(*cast);
        value = std::move(cast);
    }
    return value;
}

Owned<ExpressionNode> Parser::PostExpression() {
    const uint32_t start = Index;
    Owned<ExpressionNode> value = Value();
    if (!value) return nullptr;
    NestingGuard nesting(*this);
    for (;;) {
        // Each form starts with its own token, so the one that follows is the only one to try.
        Owned<PostExpressionNode> post;
        switch (Current().Id) {
        case TokenId::BeginIndex:
            post = Indexer();
            break;
        case TokenId::BeginFunctionCall:
            post = FunctionCall();
            break;
        case TokenId::Access:
        case TokenId::NonVirtualAccess:
            post = MemberAccess();
            break;
        default:
            return value;
        }
        if (!post) return value;
        if (!nesting.Deepen()) return RewindTo(start);
        post->LeftOperand = Adopt(*post, std::move(value));
        value = std::move(post);
    }
}

// Arguments are either all named ("name: value") or all positional.
Owned<FunctionCallNode> Parser::FunctionCall() {
    SavedPosition position(*this);
    if (!Accept({TokenId::BeginFunctionCall})) return nullptr;
    Owned<FunctionCallNode> call = MakeAtStart<FunctionCallNode>();
    const Token* name = nullptr;
    if (AcceptTokens({{TokenId::LowerIdentifier, &name}, {TokenId::NameSpecifier, nullptr}})) {
        for (;;) {
            call->ArgumentNames.PushBack(name->Text());
            if (!call->Arguments.PushBack(
                    Adopt(*call, RequiredExpression(ErrorCode::FunctionCallNamedArgumentNotFound, name->Text()))))
                return nullptr;
            call->IsNamed = true;
            if (!Accept({TokenId::ArgumentSeparator})) break;
            if (!AcceptTokens({{TokenId::LowerIdentifier, &name}, {TokenId::NameSpecifier, nullptr}})) {
                ErrorAt(ErrorCode::FunctionCallNotComplete);
                return nullptr;
            }
        }
    } else if (Owned<ExpressionNode> first = Expression()) {
        call->Arguments.PushBack(Adopt(*call, std::move(first)));
        while (Accept({TokenId::ArgumentSeparator})) {
            if (!call->Arguments.PushBack(Adopt(*call, RequiredExpression(ErrorCode::FunctionCallNotComplete))))
                return nullptr;
        }
    }
    if (!Accept({TokenId::EndFunctionCall})) {
        ErrorAt(ErrorCode::FunctionCallNotComplete);
        return nullptr;
    }
    StampEnd(*call);
    position.Accept();
    return call;
}

Owned<IndexerCallNode> Parser::Indexer() {
    SavedPosition position(*this);
    if (!Accept({TokenId::BeginIndex})) return nullptr;
    Owned<IndexerCallNode> indexer = MakeAtStart<IndexerCallNode>();
    do {
        if (!indexer->Arguments.PushBack(Adopt(*indexer, RequiredExpression(ErrorCode::IndexerIndicesNotFound))))
            return nullptr;
    } while (Accept({TokenId::ArgumentSeparator}));
    if (!Accept({TokenId::EndIndex})) {
        ErrorAt(ErrorCode::IndexerNotComplete);
        return nullptr;
    }
    StampEnd(*indexer);
    position.Accept();
    return indexer;
}

// "." or "~>" and an upper-case member name; "->" is no member access.
Owned<MemberAccessNode> Parser::MemberAccess() {
    const uint32_t start = Index;
    const Token& operatorToken = Current();
    if (!MemberAccessOperators.Contains(operatorToken.Id)) return nullptr;
    ++Index;
    const Token* name = nullptr;
    if (!ExpectToken(TokenId::UpperIdentifier, &name, ErrorCode::MemberAccessNameNotFound)) return RewindTo(start);
    Owned<MemberAccessNode> access = MakeAt<MemberAccessNode>(operatorToken);
    access->Operator = operatorToken.Id;
    access->Name = name->Text();
    StampEnd(*access);
    return access;
}

// An upper-case name is never a value on its own: a type is read by the creation, static
// member access and "typeid" forms.
Owned<ExpressionNode> Parser::Value() {
    const Token& first = Current();
    if (LiteralValues.Contains(first.Id)) {
        ++Index;
        Owned<ValueNode> value(first.Id == TokenId::LowerIdentifier ? new LocalVariableReferenceNode(first)
                                                                    : new ValueNode(first));
        value->Location = LocationOf(first);
        return value;
    }
    // The other forms are tried in turn, each only where its first token stands.
    const uint32_t start = Index;
    Owned<ExpressionNode> value;
    if (first.Id == TokenId::BeginStringInterpolate) value = StringInterpolant();
    if (!value && CreationStarts.Contains(first.Id)) value = Creation();
    if (!value && TypeMayStart(first.Id)) value = TypeMemberAccess();
    if (!value && first.Id == TokenId::Typeid) value = TypeId();
    if (!value && Accept({TokenId::BeginGroup})) {
        // The grouped expression itself is the value: there is no grouping node.
        value = Expression();
        if (value && Expect(TokenId::EndGroup, ErrorCode::GroupingOperatorNotComplete)) return value;
        return RewindTo(start);
    }
    return value;
}

// The string pieces and the expressions between them, alternating, from a piece to a piece.
Owned<StringInterpolantNode> Parser::StringInterpolant() {
    SavedPosition position(*this);
    const Token* piece = nullptr;
    if (!AcceptOneOf({TokenId::BeginStringInterpolate}, &piece)) return nullptr;
    Owned<StringInterpolantNode> interpolant = MakeAtStart<StringInterpolantNode>();
    interpolant->Elements.PushBack(Adopt(*interpolant, MakeStringPiece(*piece)));
    do {
        if (!interpolant->Elements.PushBack(
                Adopt(*interpolant, RequiredExpression(ErrorCode::StringInterpolantExpectedExpression))))
            return nullptr;
        if (!AcceptOneOf(InterpolationEnds, &piece)) {
            ErrorAt(ErrorCode::StringInterpolantNotComplete);
            return nullptr;
        }
        interpolant->Elements.PushBack(Adopt(*interpolant, MakeStringPiece(*piece)));
    } while (piece->Id != TokenId::EndStringInterpolate);
    StampEnd(*interpolant);
    position.Accept();
    return interpolant;
}

Owned<ValueNode> Parser::MakeStringPiece(const Token& token) {
    Owned<ValueNode> piece(new ValueNode(token));
    piece->Value.Id = TokenId::StringLiteral;
    piece->Location = LocationOf(Current());
    return piece;
}

// "new" or "local" (or neither), a named type and the constructor call, then optionally an
// initializer list whose elements become statements on the new object: "Name = value" an
// assignment to the member, a value or a bracketed group of values a call of its "Add".
Owned<ExpressionNode> Parser::Creation() {
    SavedPosition position(*this);
    int32_t mode = Accept({TokenId::New})     ? CreationCallNode::New
                   : Accept({TokenId::Local}) ? CreationCallNode::Local
                                              : CreationCallNode::NoKeyword;
    // Without a keyword a type that no call follows may still be read by another value form.
    bool required = mode != CreationCallNode::NoKeyword;
    Owned<BoundSyntaxType> type = NamedType();
    if (!type) {
        if (required) ErrorAt(ErrorCode::CreatedTypeNotFound);
        return nullptr;
    }
    Owned<FunctionCallNode> call = FunctionCall();
    if (!call) {
        if (required) ErrorAt(ErrorCode::ConstructorCallNotFound);
        return nullptr;
    }
    Owned<CreationCallNode> creationOwner = MakeAtStart<CreationCallNode>();
    CreationCallNode& creation = *creationOwner;
    creation.Mode = mode;
    creation.CreatedSyntaxType = type.release();
    call->LeftOperand = Adopt(*call, std::move(creationOwner));

    Owned<ExpressionNode> result = std::move(call);
    if (Accept({TokenId::BeginInitializer})) {
        Owned<CreationInitializerNode> initializer = MakeAt<CreationInitializerNode>(Current());
        initializer->LeftOperand = Adopt(*initializer, std::move(result));
        if (!Follows(TokenId::EndInitializer)) {
            do {
                if (!CreationElement(*initializer, creation)) return nullptr;
            } while (Accept({TokenId::ArgumentSeparator}));
        }
        if (!Expect(TokenId::EndInitializer, ErrorCode::CreationInitializerNotComplete)) return nullptr;
        StampEnd(*initializer);
        result = std::move(initializer);
    }
    StampEnd(creation);
    position.Accept();
    return result;
}

bool Parser::CreationElement(CreationInitializerNode& initializer, CreationCallNode& creation) {
    const Token* name = nullptr;
    if (AcceptTokens({{TokenId::UpperIdentifier, &name}, {TokenId::Assignment, nullptr}})) {
        CreationMemberInitializerNode* member = initializer.MemberInitializers.PushBack(
            Adopt(initializer, MakeAt<CreationMemberInitializerNode>(Current())));
        member->MemberName = *name;
        member->Value = Adopt(*member, RequiredExpression(ErrorCode::CreationInitializeMemberExpectedInitialValue,
                                                          name->Text(), name->Text()));
        if (member->Value == nullptr) return false;
        StampEnd(*member);
        const NodeLocation& location = member->Location;
        Owned<BinaryOperatorNode> assignment = MakeAt<BinaryOperatorNode>(location);
        assignment->LeftOperand = Adopt(*assignment, MakeMemberAccess(ObjectOf(creation, location), name->Text(), location));
        assignment->Operator = TokenId::Assignment;
        assignment->RightOperand = Adopt(*assignment, Clone(member->Value.Get()));
        initializer.InitializerStatements.PushBack(Adopt(initializer, std::move(assignment)));
        return true;
    }

    CreationAddInitializerNode* add = nullptr;
    if (Accept({TokenId::BeginInitializer})) {
        add = initializer.AddInitializers.PushBack(Adopt(initializer, MakeAt<CreationAddInitializerNode>(Current())));
        if (!Follows(TokenId::EndInitializer)) {
            do {
                if (!add->Arguments.PushBack(
                        Adopt(*add, RequiredExpression(ErrorCode::CreationInitializerExpectedExpression))))
                    return false;
            } while (Accept({TokenId::ArgumentSeparator}));
        }
        if (!Expect(TokenId::EndInitializer, ErrorCode::CreationInitializerNotComplete)) return false;
    } else {
        Owned<ExpressionNode> value = RequiredExpression(ErrorCode::CreationInitializerExpectedSubElement);
        if (!value) return false;
        add = initializer.AddInitializers.PushBack(Adopt(initializer, MakeAt<CreationAddInitializerNode>(Current())));
        add->Arguments.PushBack(Adopt(*add, std::move(value)));
    }
    StampEnd(*add);
    static const String addName("Add");
    const NodeLocation& location = add->Location;
    Owned<FunctionCallNode> call = MakeAt<FunctionCallNode>(location);
    call->LeftOperand = Adopt(*call, MakeMemberAccess(ObjectOf(creation, location), addName, location));
    for (ExpressionNode* value : add->Arguments) call->Arguments.PushBack(Adopt(*call, Clone(value)));
    initializer.InitializerStatements.PushBack(Adopt(initializer, std::move(call)));
    return true;
}

// A static member named through its type. It restores its position when it fails.
Owned<TypeMemberAccessNode> Parser::TypeMemberAccess() {
    SavedPosition position(*this);
    Owned<SyntaxType> type = TypeSyntax();
    if (!type) return nullptr;
    const Token* operatorToken = nullptr;
    if (!AcceptOneOf({TokenId::Access}, &operatorToken)) {
        ErrorAt(ErrorCode::LoneTypeShouldOnlyAppearInAccessingStatics, type->ToString());
        return nullptr;
    }
    const Token* name = nullptr;
    if (!ExpectToken(TokenId::UpperIdentifier, &name, ErrorCode::MemberAccessNameNotFound)) return nullptr;
    Owned<TypeMemberAccessNode> access = MakeAtStart<TypeMemberAccessNode>();
    access->ReferencedSyntaxType = type.release();
    access->Operator = operatorToken->Id;
    access->Name = name->Text();
    StampEnd(*access);
    position.Accept();
    return access;
}

// "typeid" of a type when the parentheses hold exactly one, else of an expression. It restores
// its position when it fails.
Owned<TypeIdNode> Parser::TypeId() {
    SavedPosition position(*this);
    const Token* keyword = nullptr;
    if (!AcceptOneOf({TokenId::Typeid}, &keyword) || !Expect(TokenId::BeginGroup, ErrorCode::TypeIdExpressionNotFound))
        return nullptr;
    Owned<TypeIdNode> node = MakeAt<TypeIdNode>(*keyword);
    SavedPosition inside(*this);
    Owned<SyntaxType> type = TypeSyntax();
    if (type && Accept({TokenId::EndGroup})) {
        node->CompileTimeSyntaxType = type.release();
        inside.Accept();
    } else {
        type.reset();
        inside.Restore();
        node->Value = Adopt(*node, RequiredExpression(ErrorCode::TypeIdExpressionNotFound));
        if (node->Value == nullptr || !Expect(TokenId::EndGroup, ErrorCode::TypeIdExpressionNotComplete))
            return nullptr;
        inside.Accept();
    }
    StampEnd(*node);
    position.Accept();
    return node;
}

}  // namespace Mivra
