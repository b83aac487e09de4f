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
bool IsLineEnd(unsigned char c) { return c == 0 || c == CR || c == LF; }

// What a character can begin, which picks the way a token is read from it.
enum class CharacterClass : uint8_t { Blank, LineEnd, LowerLetter, UpperLetter, Digit, Quote, Operator, Other };

constexpr std::array<CharacterClass, 256> CharacterClasses = [] {
    std::array<CharacterClass, 256> table{};
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        CharacterClass kind = CharacterClass::Other;
        if (c == CR || c == LF)
            kind = CharacterClass::LineEnd;
        else if ((c >= '\t' && c <= '\r') || c == ' ')
            kind = CharacterClass::Blank;
        else if (IsLowerLetter(c))
            kind = CharacterClass::LowerLetter;
        else if (IsUpperLetter(c))
            kind = CharacterClass::UpperLetter;
        else if (IsDigit(c))
            kind = CharacterClass::Digit;
        else if (c == '"' || c == '`')
            kind = CharacterClass::Quote;
        else if (SpellingTree.Child(TokenSpellingTree::Root, c) != TokenSpellingTree::None)
            kind = CharacterClass::Operator;
        table[c] = kind;
    }
    return table;
}();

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

// The comment delimiters close the token list, so one comparison tells them from every other kind.
static_assert(TokenId::CommentStart > TokenId::CommentLine && TokenId::CommentEnd > TokenId::CommentStart &&
              TokenRowOf(TokenId::CommentEnd) == TokenIdCount - 1);
constexpr bool IsCommentDelimiter(TokenId id) { return id >= TokenId::CommentLine; }

// What a scanner read: the kind of the token (Invalid for none), the end of its characters,
// and one past the last character read, which may lie beyond them.
struct Scanned {
    TokenId Id = TokenId::Invalid;
    uint32_t End = 0;
    uint32_t ReadEnd = 0;
};

// The end of the run of identifier characters from the position. The NUL after the text ends
// every run.
uint32_t IdentifierEnd(const char* bytes, uint32_t position) {
    while (IsIdentifierCharacter(static_cast<unsigned char>(bytes[position]))) ++position;
    return position;
}

// The operator that starts at first: the longest spelling that the characters complete. The
// character that completes none is read too.
Scanned MatchSpelling(const char* bytes, uint32_t first) {
    int16_t node = SpellingTree.Child(TokenSpellingTree::Root, static_cast<unsigned char>(bytes[first]));
    Scanned scanned{SpellingTree.IdAt(node), first + 1, first + 1};
    for (;;) {
        node = SpellingTree.Child(node, static_cast<unsigned char>(bytes[scanned.ReadEnd++]));
        if (node == TokenSpellingTree::None) return scanned;
        if (SpellingTree.IdAt(node) != TokenId::Invalid) {
            scanned.Id = SpellingTree.IdAt(node);
            scanned.End = scanned.ReadEnd;
        }
    }
}

Scanned ScanNumber(const char* bytes, uint32_t first) {
    uint32_t position = first + 1;
    uint32_t end = position;
    bool seenPoint = false;
    bool afterExponent = false;
    bool isDouble = false;
    // The end moves only past a digit and past the "d" suffix; whatever was read after it is unread.
    for (;;) {
        const auto next = static_cast<unsigned char>(bytes[position++]);
        const bool exponentSign = (next == '+' || next == '-') && afterExponent;
        afterExponent = next == 'e';
        if (IsDigit(next)) {
            end = position;
        } else if (next == '.' && !seenPoint) {
            seenPoint = true;
        } else if (next != 'e' && !exponentSign) {
            if (next == 'd') {
                // The suffix ends the number; one more character is read like after any token.
                end = position;
                isDouble = true;
                ++position;
            }
            break;
        }
    }
    const bool isReal = std::memchr(bytes + first, '.', end - first) != nullptr;
    if (isDouble) return {isReal ? TokenId::DoubleRealLiteral : TokenId::DoubleIntegerLiteral, end, position};
    return {isReal ? TokenId::RealLiteral : TokenId::IntegerLiteral, end, position};
}

// The kind of a string piece by its opening and closing delimiter: [opens with backtick][closes with backtick].
constexpr TokenId StringKinds[2][2] = {
    {TokenId::StringLiteral, TokenId::BeginStringInterpolate},
    {TokenId::EndStringInterpolate, TokenId::EndBeginStringInterpolate},
};

}  // namespace

Tokenizer::Tokenizer(CompilationErrors* errors, TokenStore& store) : Errors(errors), Store(store), Texts(store) {
    EndToken.Id = TokenId::End;
    // A run of identifier characters from a lower-case letter is a word exactly when its whole
    // text spells one.
    for (int32_t row = TokenRowOf(FirstReservedWord); row < TokenIdCount; ++row) {
        const auto id = static_cast<TokenId>(row - 1);
        const String& spelling = TokenSpellings::Get(id);
        const auto* first = reinterpret_cast<const unsigned char*>(spelling.Data());
        if (IsLowerLetter(first[0]) && std::all_of(first, first + spelling.Size(), IsIdentifierCharacter))
            Texts.AddWord(id);
    }
}

bool Tokenizer::Tokenize(const CodeEntry& entry, Array<Token>& tokens, Array<Token>& comments) {
    Location = CodeLocation();
    Location.Origin = entry.Origin;
    Location.CodeUserData = entry.UserData;
    Location.Code = entry.Code;
    Entry = Store.AddEntry(entry);
    // Lines restart at 1 with every entry, so a CR that ended the previous entry pairs with nothing.
    CurrentLine = Line();
    LineBeforeLastEnd = Line();
    Text = entry.Code;
    TextBytes = Text.Data();
    TextSize = Text.Size();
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
    StartPlace = Place{1, 1};
    return ReadTokens(tokens, comments);
}

bool Tokenizer::ReadTokens(Array<Token>& tokens, Array<Token>& comments) {
    for (;;) {
        const uint32_t start = Position;
        Scanned scanned{TokenId::Invalid, start + 1, start + 1};
        // The index of the text of a lower-case name, found with its kind.
        uint32_t textIndex = 0;
        switch (CharacterClasses[ByteAt(start)]) {
        case CharacterClass::Blank:
        case CharacterClass::LineEnd:
            SkipWhitespace();
            continue;
        case CharacterClass::LowerLetter: {
            scanned.End = IdentifierEnd(TextBytes, start + 1);
            scanned.ReadEnd = scanned.End + 1;
            const TokenTextTable::Text word = Texts.Get(TextBytes + start, scanned.End - start);
            textIndex = word.Index;
            scanned.Id = word.Word != TokenId::Invalid ? word.Word : TokenId::LowerIdentifier;
            break;
        }
        case CharacterClass::UpperLetter:
            scanned.End = IdentifierEnd(TextBytes, start + 1);
            scanned.ReadEnd = scanned.End + 1;
            scanned.Id = TokenId::UpperIdentifier;
            break;
        case CharacterClass::Digit:
            scanned = ScanNumber(TextBytes, start);
            break;
        case CharacterClass::Quote: {
            // Without interpolation a backtick begins no token.
            if (ByteAt(start) == '`' && !InterpolationEnabled) break;
            TokenId id;
            uint32_t end;
            if (!ScanString(start, id, end)) return Finish();
            scanned = {id, end, end};
            break;
        }
        case CharacterClass::Operator:
            scanned = MatchSpelling(TextBytes, start);
            break;
        case CharacterClass::Other:
            break;
        }
        ReadUpTo(scanned.ReadEnd);
        if (scanned.Id == TokenId::Invalid) {
            // Only the first character is passed over; the characters read after it stay read.
            if (!SkipCharacterInComment()) return Finish();
            continue;
        }

        const TokenId id = scanned.Id;
        Position = scanned.End;
        const Place first = StartPlace;
        const Place last = CurrentLinePlace(FurthestPosition - 1);
        // The next token starts where this one ends, unless whitespace comes between them.
        StartPlace = last;
        if (IsCommentDelimiter(id) || CommentDepth > 0) {
            ReadComment(id, start, first, last, comments);
            continue;
        }
        // A word reads as the text found with it, an operator as its spelling, and every other
        // token as its text, shared with the tokens spelled alike.
        if (id >= FirstReservedWord)
            textIndex = TokenStore::SpellingIndex(id);
        else if (id != TokenId::LowerIdentifier)
            textIndex = Texts.Get(TextBytes + start, Position - start).Index;
        Fill(*tokens.PushBack(), id, start, textIndex, first, last);
    }
}

void Tokenizer::Fill(Token& token, TokenId id, uint32_t start, uint32_t textIndex, Place first, Place last) const {
    token.Entry = Entry;
    token.TextIndex = textIndex;
    token.Start = static_cast<int32_t>(start);
    token.Line = first.Line;
    token.Character = first.Character;
    token.EndCharacter = last.Character;
    token.Id = id;
}

void Tokenizer::ReadComment(TokenId id, uint32_t start, Place first, Place last, Array<Token>& comments) {
    switch (id) {
    case TokenId::CommentLine:
        if (CommentDepth == 0) Fill(*comments.PushBack(), id, start, ReadToEndOfLine(), first, last);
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
        // Any other token inside a block comment is dropped.
        break;
    }
}

bool Tokenizer::Finish() {
    if (Errors->WasError || RaisedError) return false;
    if (CommentDepth > 0) {
        RaiseError(ErrorCode::BlockCommentNotComplete);
        return false;
    }
    return true;
}

void Tokenizer::ReadUpTo(uint32_t end) {
    FurthestPosition = std::max(FurthestPosition, std::min(end, TextSize));
}

void Tokenizer::SkipWhitespace() {
    uint32_t position = Position;
    for (;; ++position) {
        const unsigned char c = ByteAt(position);
        // Spaces are most of it, and are passed with one comparison.
        if (c == ' ') continue;
        const CharacterClass kind = CharacterClasses[c];
        if (kind == CharacterClass::Blank) continue;
        if (kind != CharacterClass::LineEnd) break;
        // An LF right after a CR ends no second line. Such a CR was skipped in this same run,
        // since no token ends with a CR.
        LineBeforeLastEnd = CurrentLine;
        if (c == CR || position == 0 || ByteAt(position - 1) != CR) ++CurrentLine.Number;
        CurrentLine.Start = position + 1;
    }
    Position = position;
    ReadUpTo(position);
    StartPlace = CurrentLinePlace(FurthestPosition);
}

bool Tokenizer::SkipCharacterInComment() {
    const unsigned char c = ByteAt(Position);
    if (c == 0 || Errors->WasError) return false;
    // Inside a block comment any character may stand.
    if (CommentDepth == 0) {
        RaiseError(ErrorCode::UnidentifiedSymbol, TextBytes[Position]);
        return false;
    }
    ++Position;
    StartPlace = CurrentLinePlace(FurthestPosition);
    return true;
}

Tokenizer::Place Tokenizer::LastReadPlace() const {
    const uint32_t last = FurthestPosition == 0 ? 0 : FurthestPosition - 1;
    // Only the line end that the whitespace skipped last can lie before the current line.
    const Line& line = last >= CurrentLine.Start ? CurrentLine : LineBeforeLastEnd;
    return {line.Number, static_cast<int32_t>(last - line.Start) + 1};
}

uint32_t Tokenizer::ReadToEndOfLine() {
    const uint32_t first = Position;
    uint32_t end = first;
    while (!IsLineEnd(ByteAt(end))) ++end;
    // The line end is read, and left for the next token.
    ReadUpTo(end + 1);
    Position = end;
    return Store.AddText(String(TextBytes + first, end - first));
}

bool Tokenizer::ScanString(uint32_t first, TokenId& id, uint32_t& end) {
    const bool opensWithBacktick = ByteAt(first) == '`';
    uint32_t position = first + 1;
    for (;;) {
        unsigned char next = ByteAt(position++);
        if (next == '\\') {
            next = ByteAt(position++);
            if (IsLineEnd(next)) break;
            // Inside a block comment any escape is let through.
            if (!IsValidEscape(next) && CommentDepth == 0) {
                ReadUpTo(position);
                RaiseError(ErrorCode::InvalidEscapeInStringLiteral, next);
                return false;
            }
            continue;
        }
        const bool closesWithBacktick = next == '`' && InterpolationEnabled;
        if (next == '"' || closesWithBacktick) {
            id = StringKinds[opensWithBacktick][closesWithBacktick];
            end = position;
            return true;
        }
        if (IsLineEnd(next)) break;
    }
    ReadUpTo(position);
    RaiseError(ErrorCode::StringLiteralNotComplete);
    return false;
}

void Tokenizer::RaiseError(ErrorCode code, ...) {
    RaisedError = true;
    const Place end = LastReadPlace();
    Location.StartLine = StartPlace.Line;
    Location.StartCharacter = StartPlace.Character;
    Location.PrimaryLine = StartPlace.Line;
    Location.PrimaryCharacter = StartPlace.Character;
    Location.EndLine = end.Line;
    Location.EndCharacter = end.Character;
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
