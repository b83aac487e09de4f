#include "script/compiler/Tokenizer.hpp"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <utility>

#include "platform/os/PageMemory.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/TokenSpellingTree.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::Array;
using Vorn::String;

namespace {

constexpr TokenSpellingTree SpellingTree = TokenSpellingTree::Build();

constexpr unsigned char CR = '\r';
constexpr unsigned char LF = '\n';

constexpr bool IsUpperLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLowerLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(unsigned char c) { return IsUpperLetter(c) || IsLowerLetter(c); }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The characters that names and words are made of, by byte, as one look-up per character.
constexpr std::array<bool, 256> IdentifierCharacters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = IsLetter(static_cast<unsigned char>(c)) || IsDigit(static_cast<unsigned char>(c)) || c == '_';
    return table;
}();

bool IsIdentifierCharacter(unsigned char c) { return IdentifierCharacters[c]; }
bool IsWhitespace(unsigned char c) { return (c >= '\t' && c <= '\r') || c == ' '; }
// Whitespace that ends no line.
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(unsigned char c) { return c == 0 || c == CR || c == LF; }

bool IsValidEscape(unsigned char c) {
    return c != 0 && std::strchr("\"0\\`abfnrtv", c) != nullptr;
}

char Unescaped(char c) {
    switch (c) {
    case '0': return 0;
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return c;
    }
}

// The kind of a string piece by its opening and closing delimiter: [opens with backtick][closes with backtick].
constexpr TokenId StringKinds[2][2] = {
    {TokenId::StringLiteral, TokenId::BeginStringInterpolate},
    {TokenId::EndStringInterpolate, TokenId::EndBeginStringInterpolate},
};

}  // namespace

Tokenizer::Tokenizer(CompilationErrors* errors) : Errors(errors), Spellings(&TokenSpellings::Get(TokenId::Invalid)) {
    EndToken.Id = TokenId::End;
    // A run of identifier characters from a lower-case letter is a word exactly when its whole
    // text spells one.
    for (int32_t row = TokenRowOf(FirstReservedWord); row < TokenIdCount; ++row) {
        const auto id = static_cast<TokenId>(row - 1);
        const String& spelling = TokenSpellings::Get(id);
        const auto* first = reinterpret_cast<const unsigned char*>(spelling.Data());
        if (IsLowerLetter(first[0]) && std::all_of(first, first + spelling.Size(), IsIdentifierCharacter))
            Texts.AddWord(spelling, id);
    }
}

bool Tokenizer::Tokenize(const CodeEntry& entry, Array<Token>& tokens, Array<Token>& comments) {
    Location = CodeLocation();
    Location.Origin = entry.Origin;
    Location.CodeUserData = entry.UserData;
    Location.Code = entry.Code;
    Sources.Reset(TokenSource(entry));
    Line = 1;
    Character = 1;
    Text = entry.Code;
    TextBytes = Text.Data();
    TextSize = Text.Size();
    // Lines restart at 1 with every entry, so a CR that ended the previous entry pairs with nothing.
    LastBreakWasCR = false;
    RaisedError = false;
    // Code runs three to four bytes a token: room for a token every three bytes after the tokens
    // held spares the array a growth, which would copy every token and hold both blocks at once.
    // Room that stays unused is never touched.
    uint32_t expectedTokens = tokens.Size() + TextSize / 3;
    if (tokens.Capacity() < expectedTokens) {
        tokens.SetCapacity(expectedTokens);
        // A large code text fills its tokens' block with one fault per huge page.
        Platform::AdviseHugePages(tokens.begin(), size_t{tokens.Capacity()} * sizeof(Token));
    }
    Position = 0;
    FurthestPosition = 0;
    return ReadTokens(tokens, comments);
}

bool Tokenizer::ReadTokens(Array<Token>& tokens, Array<Token>& comments) {
    Token token;
    while (ReadToken(token)) {
        switch (token.Id) {
        case TokenId::CommentLine:
            if (CommentDepth == 0) {
                token.Text = ReadToEndOfLine();
                comments.PushBack(token);
            }
            break;
        case TokenId::CommentStart:
            ++CommentDepth;
            break;
        case TokenId::CommentEnd:
            if (CommentDepth > 0)
                --CommentDepth;
            else
                RaiseError(ErrorCode::BlockCommentNotFound);
            break;
        default:
            // Moved in: the next token overwrites every field anyway.
            if (CommentDepth == 0) tokens.PushBack(std::move(token));
            break;
        }
    }
    if (Errors->WasError || RaisedError) return false;
    if (CommentDepth > 0) {
        RaiseError(ErrorCode::BlockCommentNotComplete);
        return false;
    }
    return true;
}

bool Tokenizer::ReadToken(Token& token) {
    uint32_t start = Position;
    TokenId id = TokenId::Invalid;
    // The text of a word or lower-case name, found with its kind.
    const String* wordText = nullptr;
    for (;;) {
        unsigned char c = ReadCharacter();
        // No spelling starts with whitespace, so it is skipped before any matching; the blanks
        // after it are skipped at once.
        if (IsWhitespace(c)) {
            ReadPlainCharacters(RunEnd(Position, IsBlank));
            StartAtNextCharacter(start);
            continue;
        }
        if (IsLowerLetter(c)) {
            id = ScanWord(start, wordText);
            break;
        }
        id = MatchSpelling(c);
        if (id != TokenId::Invalid) break;
        Scan scan = ScanIdentifier(c, id);
        if (scan == Scan::NotMine) scan = ScanNumber(c, id);
        if (scan == Scan::NotMine) scan = ScanString(c, id);
        if (scan == Scan::Accepted) break;
        if (scan == Scan::Failed || c == 0 || Errors->WasError) return false;
        // Inside a block comment any character may stand.
        if (CommentDepth > 0) {
            StartAtNextCharacter(start);
            continue;
        }
        RaiseError(ErrorCode::UnidentifiedSymbol, start < TextSize ? TextBytes[start] : '?');
        return false;
    }

    uint32_t length = Position - start;
    token.Id = id;
    token.Start = static_cast<int32_t>(start);
    // A word reads as the text found with it, an operator as its spelling, and every other
    // token as its text, shared with the tokens spelled alike.
    if (wordText != nullptr)
        token.Text = *wordText;
    else if (id >= FirstReservedWord)
        token.Text = Spellings[static_cast<int32_t>(id) - static_cast<int32_t>(TokenId::Invalid)];
    else
        token.Text = Texts.Get(TextBytes + start, length).Spelling;
    token.Source = Sources.Copy();
    token.Line = Location.StartLine;
    token.Character = Location.StartCharacter;
    token.EndLine = Location.EndLine;
    token.EndCharacter = Location.EndCharacter;
    Location.StartLine = Location.EndLine;
    Location.PrimaryLine = Location.EndLine;
    Location.StartCharacter = Location.EndCharacter;
    Location.PrimaryCharacter = Location.EndCharacter;
    return true;
}

unsigned char Tokenizer::ReadCharacter() {
    if (Position >= TextSize) {
        ++Position;
        return 0;
    }
    unsigned char c = static_cast<unsigned char>(TextBytes[Position]);
    ++Position;
    if (FurthestPosition < Position) {
        AdvanceLocation(c);
        FurthestPosition = Position;
    }
    return c;
}

void Tokenizer::AdvanceLocation(unsigned char c) {
    Location.EndCharacter = Character;
    Location.EndLine = Line;
    if (c == 0) return;
    ++Character;
    if (c == LF || c == CR) {
        if (c == CR || !LastBreakWasCR) ++Line;
        Character = 1;
    }
    LastBreakWasCR = c == CR;
}

uint32_t Tokenizer::RunEnd(uint32_t first, bool (*inRun)(unsigned char)) const {
    uint32_t end = first;
    while (end < TextSize && inRun(static_cast<unsigned char>(TextBytes[end]))) ++end;
    return end;
}

void Tokenizer::ReadPlainCharacters(uint32_t end) {
    const uint32_t firstUnread = std::max(Position, FurthestPosition);
    if (end > firstUnread) {
        // As AdvanceLocation would have counted them one by one: none ends a line or the text.
        const auto fresh = static_cast<int32_t>(end - firstUnread);
        Location.EndCharacter = Character + fresh - 1;
        Location.EndLine = Line;
        Character += fresh;
        LastBreakWasCR = false;
        FurthestPosition = end;
    }
    Position = end;
}

void Tokenizer::ReadIdentifierCharacters() {
    ReadPlainCharacters(RunEnd(Position, IsIdentifierCharacter));
    // The character after the run is read, and left for the next token, as one by one.
    ReadCharacter();
    StepBack();
}

void Tokenizer::StartAtNextCharacter(uint32_t& start) {
    start = Position;
    Location.StartLine = Line;
    Location.PrimaryLine = Line;
    Location.StartCharacter = Character;
    Location.PrimaryCharacter = Character;
}

String Tokenizer::ReadToEndOfLine() {
    uint32_t first = Position;
    ReadPlainCharacters(RunEnd(Position, [](unsigned char c) { return !IsLineEnd(c); }));
    ReadCharacter();
    StepBack();
    return String(TextBytes + first, Position - first);
}

TokenId Tokenizer::ScanWord(uint32_t first, const String*& text) {
    ReadIdentifierCharacters();
    const TokenTextTable::Text& word = Texts.Get(TextBytes + first, Position - first);
    text = &word.Spelling;
    return word.Word != TokenId::Invalid ? word.Word : TokenId::LowerIdentifier;
}

TokenId Tokenizer::MatchSpelling(unsigned char c) {
    // An operator is the longest spelling that the characters complete.
    int16_t node = SpellingTree.Child(TokenSpellingTree::Root, c);
    if (node == TokenSpellingTree::None) return TokenId::Invalid;
    TokenId matched = SpellingTree.IdAt(node);
    uint32_t end = Position;
    for (;;) {
        node = SpellingTree.Child(node, ReadCharacter());
        if (node == TokenSpellingTree::None) break;
        if (SpellingTree.IdAt(node) != TokenId::Invalid) {
            matched = SpellingTree.IdAt(node);
            end = Position;
        }
    }
    Position = end;
    return matched;
}

// Lower-case letters start words, which ScanWord reads.
Tokenizer::Scan Tokenizer::ScanIdentifier(unsigned char c, TokenId& id) {
    if (!IsUpperLetter(c)) return Scan::NotMine;
    ReadIdentifierCharacters();
    id = TokenId::UpperIdentifier;
    return Scan::Accepted;
}

Tokenizer::Scan Tokenizer::ScanNumber(unsigned char c, TokenId& id) {
    if (!IsDigit(c)) return Scan::NotMine;
    uint32_t first = Position - 1;
    uint32_t end = Position;
    bool seenPoint = false;
    bool afterExponent = false;
    bool isDouble = false;
    // The end moves only past a digit and past the "d" suffix; whatever was read after it is unread.
    for (;;) {
        unsigned char next = ReadCharacter();
        bool exponentSign = (next == '+' || next == '-') && afterExponent;
        afterExponent = next == 'e';
        if (IsDigit(next)) {
            end = Position;
        } else if (next == '.' && !seenPoint) {
            seenPoint = true;
        } else if (next != 'e' && !exponentSign) {
            if (next == 'd') {
                // The suffix ends the number; one more character is read like after any token.
                end = Position;
                isDouble = true;
                ReadCharacter();
            }
            break;
        }
    }
    Position = end;
    bool isReal = std::memchr(TextBytes + first, '.', end - first) != nullptr;
    if (isDouble)
        id = isReal ? TokenId::DoubleRealLiteral : TokenId::DoubleIntegerLiteral;
    else
        id = isReal ? TokenId::RealLiteral : TokenId::IntegerLiteral;
    return Scan::Accepted;
}

Tokenizer::Scan Tokenizer::ScanString(unsigned char c, TokenId& id) {
    bool opensWithBacktick = c == '`';
    if (c != '"' && !(opensWithBacktick && InterpolationEnabled)) return Scan::NotMine;
    for (;;) {
        unsigned char next = ReadCharacter();
        if (next == '\\') {
            next = ReadCharacter();
            if (IsLineEnd(next)) break;
            // Inside a block comment any escape is let through.
            if (!IsValidEscape(next) && CommentDepth == 0) {
                RaiseError(ErrorCode::InvalidEscapeInStringLiteral, next);
                return Scan::Failed;
            }
            continue;
        }
        bool closesWithBacktick = next == '`' && InterpolationEnabled;
        if (next == '"' || closesWithBacktick) {
            id = StringKinds[opensWithBacktick][closesWithBacktick];
            return Scan::Accepted;
        }
        if (IsLineEnd(next)) break;
    }
    RaiseError(ErrorCode::StringLiteralNotComplete);
    return Scan::Failed;
}

void Tokenizer::RaiseError(ErrorCode code, ...) {
    RaisedError = true;
    va_list arguments;
    va_start(arguments, code);
    Errors->Raise(Location, code, arguments);
    va_end(arguments);
}

String UnescapeString(const char* first, const char* last) {
    Vorn::StringBuilder builder;
    const char* run = first;
    bool escaping = false;
    for (const char* p = first; p != last; ++p) {
        if (escaping) {
            char decoded = Unescaped(*p);
            builder.Append(&decoded, 1);
            run = p + 1;
            escaping = false;
        } else if (*p == '\\') {
            builder.Append(run, p);
            escaping = true;
        }
    }
    if (!escaping) builder.Append(run, last);
    return builder.ToString();
}

String UnescapeLiteral(Vorn::StringRange text) {
    if (text.Size() < 2) return String();
    return UnescapeString(text.begin + 1, text.end - 1);
}

}  // namespace Mivra
