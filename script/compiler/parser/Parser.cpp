#include "script/compiler/parser/Parser.hpp"

#include <cstdarg>

#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/NumberLiteral.hpp"

namespace Mivra {

using Vorn::String;

namespace {

bool IsWord(TokenId id) { return id >= FirstReservedWord && id < FirstOperator; }

char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with its first character changed.
String WithFirstCharacter(const String& text, char (*change)(char)) {
    if (text.Size() == 0) return text;
    char first = change(text.Data()[0]);
    return String::Concatenate(Vorn::StringRange(&first, &first + 1),
                               text.SubString(1, static_cast<int32_t>(text.Size())));
}

}  // namespace

bool Parser::RaiseNestingError() {
    static const String message = String::Format(
        "Expressions, statements and types are nested more than %d levels deep.", static_cast<int>(MaxNestingDepth));
    ErrorAt(ErrorCode::CustomError, message);
    return false;
}

bool Parser::ReadCount(const Token& literal, int32_t& count) {
    const char* text = literal.Text().Data();
    if (!CheckNumberLiteral(*Errors, [&] { return literal.Location(); }, TokenId::IntegerLiteral, text, false)) return false;
    count = IntegerLiteralValue(text);
    return true;
}

void Parser::ParseTokens(const Vorn::Array<Token>& tokens, TreeRecord& tree, bool expressionMode) {
    if (tokens.Size() == 0 || (tokens.Size() == 1 && tokens[0]->Id == TokenId::End)) return;
    if (tokens.Back()->Id != TokenId::End) {
        // Read from a copy that ends with the End token, which stands for every position past
        // the last token: a token from no entry at the first line and character.
        Vorn::Array<Token> ended(tokens);
        Token* end = ended.PushBack();
        *end = Token();
        end->Id = TokenId::End;
        ParseTokens(ended, tree, expressionMode);
        return;
    }
    NodeArena::Scope arena(tree.Root->Arena);
    KeptSources = &tree.Root->Sources;
    KeptEntry = nullptr;
    KeptSource = TokenSource();
    Tokens = tokens.begin();
    TokenCount = tokens.Size();
    Index = 0;
    ProductionStart = 0;
    Depth = 0;

    if (expressionMode) {
        ExpressionProgram(tree);
    } else {
        bool withinLines = true;
        for (bool parsed = true; parsed;) {
            parsed = false;
            uint32_t start = Index;
            if (Owned<ClassNode> node = Class()) {
                withinLines = withinLines && EndsWithinEntry(start);
                tree.Root->TypesInOrder.PushBack(node.get());
                tree.Root->Classes.PushBack(Adopt(*tree.Root, std::move(node)));
                parsed = true;
            }
            start = Index;
            if (Owned<EnumNode> node = Enum()) {
                withinLines = withinLines && EndsWithinEntry(start);
                tree.Root->TypesInOrder.PushBack(node.get());
                tree.Root->Enums.PushBack(Adopt(*tree.Root, std::move(node)));
                parsed = true;
            }
        }
        tree.Root->TypesWithinTheirLines = withinLines;
    }

    const Token& current = Current();
    if (current.Id == TokenId::End) {
        if (PendingAttributes.Size() != 0)
            Errors->Raise((*PendingAttributes.Back())->Location, ErrorCode::AttributesNotAttached);
    } else {
        Errors->Raise(current.Location(), ErrorCode::ParsingNotComplete, current.Text().Data(),
                      TokenNames::Get(current.Id).Data());
    }
    DestroyPendingAttributes();
}

void Parser::KeepSourceOf(const Token& token) {
    KeptEntry = token.Entry;
    const TokenSource& source = token.Source();
    KeptSource = source.Borrowed();
    // Tokens come entry after entry; only backtracking over the end of an entry meets one again.
    if (token.Entry != nullptr && (KeptSources->empty() || !KeptSources->back().IsSame(source)))
        KeptSources->push_back(source);
}

void Parser::ExpressionProgram(TreeRecord& tree) {
    const NodeLocation first = LocationOf(Current());
    Owned<ClassNode> program = MakeAt<ClassNode>(first);
    program->Name = String("[ExpressionProgram]");
    Owned<FunctionNode> main = MakeAt<FunctionNode>(first);
    main->Name = String("[ExpressionMain]");
    main->IsStatic = true;

    const uint32_t listsBefore = TemplateArgumentLists;
    Owned<ExpressionNode> expression = Expression();
    NoteTemplateArguments(*main, listsBefore);
    NoteTemplateArguments(*program, listsBefore);
    tree.Expression = expression.get();
    main->Statements.PushBack(Adopt(*main, std::move(expression)));

    program->AllMembers.PushBack(main.get());
    program->Functions.PushBack(Adopt(*program, std::move(main)));
    tree.Root->TypesInOrder.PushBack(program.get());
    tree.Root->Classes.PushBack(Adopt(*tree.Root, std::move(program)));
}

// A type whose tokens, from the start to its "}", come from one entry has every node below it,
// but its attributes, on the lines from its keyword to its "}": the nodes are located at those
// tokens, or at the token after a string's last piece, which the "}" follows. A type that ends
// otherwise, in tolerant mode, may have a piece located after its last token.
bool Parser::EndsWithinEntry(uint32_t start) const {
    const Token& last = LastConsumed();
    return last.Id == TokenId::EndScope && last.Entry == TokenAt(start).Entry;
}

bool Parser::AcceptTokens(std::initializer_list<std::pair<TokenId, const Token**>> expected) {
    uint32_t at = Index;
    for (const auto& [id, slot] : expected) {
        if (TokenAt(at).Id != id) return false;
        ++at;
    }
    for (const auto& [id, slot] : expected) {
        if (slot != nullptr) *slot = &TokenAt(Index);
        ++Index;
    }
    return true;
}


void Parser::RaiseAt(const String& extraText, ErrorCode code, ...) {
    va_list arguments;
    va_start(arguments, code);
    Errors->Raise(ErrorLocation(), extraText, code, arguments);
    va_end(arguments);
}

// A token that starts another line, or another code entry, than the one before it is not where
// the reader went wrong: a missing ";" at a line's end is reported on that line, and an error
// at the end of the input at the last token read.
CodeLocation Parser::ErrorLocation() const {
    const Token& current = Current();
    const Token& previous = LastConsumed();
    CodeLocation location = current.Location();
    bool sameLine = current.Id != TokenId::End && current.Line == previous.Line &&
                    location.Origin == previous.Location().Origin;
    return sameLine ? location : previous.Location();
}

String Parser::ExpectationText(TokenId expected) const {
    const Token& found = Current();
    if (expected != TokenId::UpperIdentifier && expected != TokenId::LowerIdentifier) {
        return String::Format(" We found '%s' but we expected to find '%s'.", TokenSpellings::Get(found.Id).Data(),
                              TokenSpellings::Get(expected).Data());
    }
    if (IsWord(found.Id))
        return String::Format(" Note: '%s' is a keyword and cannot be used as a name.", found.Text().Data());
    if (expected == TokenId::UpperIdentifier && found.Id == TokenId::LowerIdentifier) {
        return String::Format(" Upper-camel case names are required here (use '%s' instead of '%s').",
                              WithFirstCharacter(found.Text(), ToUpperAscii).Data(), found.Text().Data());
    }
    if (expected == TokenId::LowerIdentifier && found.Id == TokenId::UpperIdentifier) {
        return String::Format(" Lower-camel case names are required here (use '%s' instead of '%s').",
                              WithFirstCharacter(found.Text(), ToLowerAscii).Data(), found.Text().Data());
    }
    return String();
}

// Tolerant-mode recovery from a missing "}": the scope ends at its own "}", or just before the
// next class or function or the end of the input.
bool Parser::SkipToEndOfScope() {
    int32_t depth = 1;
    for (uint32_t at = Index; at < TokenCount; ++at) {
        TokenId id = TokenAt(at).Id;
        if (id == TokenId::End || id == TokenId::Class || id == TokenId::Function) {
            Index = at;
            return true;
        }
        if (id == TokenId::BeginScope) {
            ++depth;
        } else if (id == TokenId::EndScope) {
            if (depth == 1) {
                Index = at + 1;
                return true;
            }
            --depth;
        }
    }
    return false;
}

// Tried before every declaration, which mostly has no attributes: the "[" is looked for first.
void Parser::Attributes() {
    while (Follows(TokenId::BeginIndex)) {
        SavedPosition position(*this);
        ++Index;
        const Token* name = nullptr;
        if (!ExpectToken(TokenId::UpperIdentifier, &name, ErrorCode::AttributeTypeNotFound)) return;
        Owned<AttributeNode> attribute = MakeAtStart<AttributeNode>();
        attribute->TypeName = name->Text();
        attribute->TypeInstantiation = Adopt(*attribute, FunctionCall());
        if (Errors->WasError || !Expect(TokenId::EndIndex, ErrorCode::AttributeNotComplete, name->Text())) return;
        StampEnd(*attribute);
        PendingAttributes.PushBack(attribute.release());
        position.Accept();
    }
}

void Parser::TakePendingAttributes(NodeList<AttributeNode>& attributes, SyntaxNode* declaration) {
    for (AttributeNode* attribute : PendingAttributes) {
        if (declaration != nullptr)
            attribute->Parent = declaration;
        else
            ClearParentPointers(attribute);
        attributes.PushBack(attribute);
    }
    PendingAttributes.Clear();
}

void Parser::RejectPendingAttributes() {
    if (PendingAttributes.Size() == 0) return;
    Errors->Raise((*PendingAttributes.Back())->Location, ErrorCode::AttributesNotAttached);
    DestroyPendingAttributes();
}

void Parser::DestroyPendingAttributes() {
    for (AttributeNode* attribute : PendingAttributes) delete attribute;
    PendingAttributes.Clear();
}

}  // namespace Mivra
