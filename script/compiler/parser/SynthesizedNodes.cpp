#include "script/compiler/parser/SynthesizedNodes.hpp"

#include "script/compiler/syntax/PostExpressionNodes.hpp"

namespace Mivra {
namespace {

Token MakeToken(TokenId id, const char* text) {
    Token token;
    token.Id = id;
    token.Text = Vorn::String(text);
    return token;
}

}  // namespace

const Token& AccessToken() {
    static const Token token = MakeToken(TokenId::Access, ".");
    return token;
}

const Token& AssignmentToken() {
    static const Token token = MakeToken(TokenId::Assignment, "=");
    return token;
}

MemberAccessNode* MakeMemberAccess(ExpressionNode* object, const Vorn::String& name, const NodeLocation& location) {
    auto* access = new MemberAccessNode();
    access->Location = location;
    access->LeftOperand = object;
    access->Operator = &AccessToken();
    access->Name = name;
    return access;
}

}  // namespace Mivra
