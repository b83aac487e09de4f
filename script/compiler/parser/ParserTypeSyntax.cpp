/*
 * Reads written types by recursive descent. TypeSyntax chooses between the forms by the leading
 * token, and both template arguments and delegate parameters lead back into it, so types can nest.
 * A null or false result means failure and passes up through the callers, with template arguments
 * and parameters adding an error of their own. Each successful return from TypeSyntax or NamedType
 * first accepts its saved position.
 */
#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/parser/Parser.hpp"

namespace Mivra {

using Vorn::String;

// "any", a delegate signature, or a named type with an optional "ref" before it.
Owned<SyntaxType> Parser::TypeSyntax() {
    NestingGuard nesting(*this);
    // Each nested type passes through here, so this one check covers template arguments and
    // delegate parameters alike; a refusal fails the type before a token is read.
    if (!nesting.Deepen()) return nullptr;
    SavedPosition position(*this);
    if (Accept({TokenId::Any})) {
        position.Accept();
        return Owned<SyntaxType>(new AnySyntaxType());
    }
    if (Accept({TokenId::Delegate})) {
        Owned<DelegateSyntaxType> delegate(new DelegateSyntaxType());
        if (!DelegateSignature(*delegate)) return nullptr;
        position.Accept();
        return delegate;
    }
    bool isReference = Accept({TokenId::Ref});
    Owned<SyntaxType> type = NamedType();
    if (!type) return nullptr;
    // The release runs before the reset, so the wrapper takes over the named type and nothing is
    // deleted.
    if (isReference) type.reset(new IndirectionSyntaxType(type.release()));
    position.Accept();
    return type;
}

// A name and optional template arguments in brackets, such as Array[Integer].
Owned<BoundSyntaxType> Parser::NamedType() {
    SavedPosition position(*this);
    const Token* name = nullptr;
    if (!AcceptOneOf({TokenId::UpperIdentifier}, &name)) return nullptr;
    Owned<BoundSyntaxType> type(new BoundSyntaxType(name->Text()));
    if (Accept({TokenId::BeginTemplate})) {
        do {
            Owned<SyntaxType> argument = TypeSyntax();
            if (!argument) {
                ErrorAt(ErrorCode::TemplateArgumentNotFound);
                return nullptr;
            }
            type->TemplateArguments.PushBack(argument.release());
        } while (Accept({TokenId::ArgumentSeparator}));
        if (!Expect(TokenId::EndTemplate, ErrorCode::TemplateTypeArgumentsNotComplete)) return nullptr;
        // Counts closed lists, the inner ones first: Array[Array[Integer]] adds two.
        ++TemplateArgumentLists;
    }
    position.Accept();
    return type;
}

// The parameters "name : Type" in parentheses and an optional ": ReturnType". Positions without
// a name add nothing, so empty positions between commas are let through.
bool Parser::DelegateSignature(DelegateSyntaxType& delegate) {
    const String& keyword = TokenSpellings::Get(TokenId::Delegate);
    if (!Expect(TokenId::BeginFunctionParameters, ErrorCode::FunctionArgumentListNotFound, keyword)) return false;
    do {
        const Token* name = nullptr;
        // Here continue goes on to the separator test, so "(, a : Integer)" passes the empty
        // position and adds one parameter.
        if (!AcceptOneOf({TokenId::LowerIdentifier}, &name)) continue;
        if (!Expect(TokenId::TypeSpecifier, ErrorCode::ParameterTypeSpecifierNotFound, name->Text())) return false;
        Owned<SyntaxType> type = TypeSyntax();
        if (!type) {
            ErrorAt(ErrorCode::ParameterTypeNotFound, name->Text());
            return false;
        }
        // Added only once its type has been read, so a failed parameter leaves no entry behind.
        DelegateSyntaxParameter* parameter = delegate.Parameters.PushBack();
        parameter->Name = name->Text();
        parameter->Type = type.release();
    } while (Accept({TokenId::ArgumentSeparator}));
    return Expect(TokenId::EndFunctionParameters, ErrorCode::FunctionArgumentListNotComplete, keyword) &&
           OptionalType(delegate.ReturnType, ErrorCode::DelegateReturnTypeNotFound);
}

}  // namespace Mivra
