#include "script/compiler/Tokenizer.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdarg>
#include <cstring>
#include <utility>

#include "platform/os/LineReader.hpp"
#include "platform/os/PageMemory.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/OperatorMatcher.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::Array;
using Vorn::String;

namespace {

constexpr OperatorMatcher Operators = OperatorMatcher::Build();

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

// What a character can begin, which picks the way a token is read from it. The whitespace
// classes come first, so that one comparison tells whitespace.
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
        else if (Operators.Next(OperatorMatcher::Start, c) != OperatorMatcher::Start)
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

// The bytes of the block that lie in [low, high], as 0xFF. Shifted so that the range starts at
// the smallest signed byte, the range is tested with one signed comparison.
__m128i InRange(__m128i block, unsigned char low, unsigned char high) {
    const __m128i shifted = _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(0x80 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(0x80 + (high - low) + 1)));
}

// One bit for each byte of the block, set for the identifier characters. Setting bit 5 turns
// the upper-case letters into the lower-case ones and no other byte into a letter.
uint32_t IdentifierCharacterBits(__m128i block) {
    const __m128i letters = InRange(_mm_or_si128(block, _mm_set1_epi8(0x20)), 'a', 'z');
    const __m128i digits = InRange(block, '0', '9');
    const __m128i underscores = _mm_cmpeq_epi8(block, _mm_set1_epi8('_'));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, digits), underscores)));
}

// A name or word and the key of its text.
struct ScannedName {
    uint32_t End;
    TokenTextKey Key;
};

// The name from first, which is a letter. Sixteen bytes are classified at once where the text
// holds them (with its NUL), so that a name of up to fifteen characters costs one step and its
// key is made from the same block.
[[gnu::always_inline]] inline ScannedName ScanName(const char* bytes, uint32_t first, uint32_t readableEnd) {
    if (first + TokenTextKey::HeadSize <= readableEnd) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + first));
        const uint32_t others = ~IdentifierCharacterBits(block) & 0xFFFF;
        if (others != 0) {
            const auto length = static_cast<uint32_t>(std::countr_zero(others));
            return {first + length, TokenTextKey::OfShortText(block, length)};
        }
    }
    const uint32_t end = IdentifierEnd(bytes, first + 1);
    return {end, TokenTextKey::Of(bytes + first, end - first)};
}

// The key of the text of the length from first; its head is loaded whole where the text holds it.
TokenTextKey KeyAt(const char* bytes, uint32_t first, uint32_t length, uint32_t readableEnd) {
    if (length <= TokenTextKey::HeadSize && first + TokenTextKey::HeadSize <= readableEnd) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + first));
        return TokenTextKey::OfShortText(block, length);
    }
    return TokenTextKey::Of(bytes + first, length);
}

// The end of the spaces from the position, passed eight at a time where the text holds them.
uint32_t SpacesEnd(const char* bytes, uint32_t position, uint32_t readableEnd) {
    constexpr uint64_t EightSpaces = 0x2020202020202020u;
    while (position + 8 <= readableEnd) {
        uint64_t block;
        std::memcpy(&block, bytes + position, sizeof block);
        // The first byte that is not a space is the lowest byte left set.
        const uint64_t others = block ^ EightSpaces;
        if (others != 0) return position + static_cast<uint32_t>(std::countr_zero(others)) / 8;
        position += 8;
    }
    while (bytes[position] == ' ') ++position;
    return position;
}

// The operator that starts at first: the longest spelling that the characters complete. The
// character that completes none is read too.
Scanned MatchOperator(const char* bytes, uint32_t first) {
    uint8_t state = Operators.Next(OperatorMatcher::Start, static_cast<unsigned char>(bytes[first]));
    Scanned scanned{Operators.IdAt(state), first + 1, first + 1};
    for (;;) {
        state = Operators.Next(state, static_cast<unsigned char>(bytes[scanned.ReadEnd++]));
        if (state == OperatorMatcher::Start) return scanned;
        if (Operators.IdAt(state) != TokenId::Invalid) {
            scanned.Id = Operators.IdAt(state);
            scanned.End = scanned.ReadEnd;
        }
    }
}

Scanned ScanNumber(const char* bytes, uint32_t first) {
    uint32_t position = first + 1;
    uint32_t end = position;
    // Where the one point that a number may hold was read; none yet.
    uint32_t point = UINT32_MAX;
    bool afterExponent = false;
    bool isDouble = false;
    // The end moves only past a digit and past the "d" suffix; whatever was read after it is unread.
    for (;;) {
        const auto next = static_cast<unsigned char>(bytes[position++]);
        const bool exponentSign = (next == '+' || next == '-') && afterExponent;
        afterExponent = next == 'e';
        if (IsDigit(next)) {
            end = position;
        } else if (next == '.' && point == UINT32_MAX) {
            point = position - 1;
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
    // A point read after the last digit is not part of the number.
    const bool isReal = point < end;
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
    At = Cursor();
    Text = entry.Code;
    TextBytes = Text.Data();
    TextSize = Text.Size();
    // A byte-order mark that an editor put before the code is no character of it: the first
    // line's characters are counted after it.
    const auto mark = static_cast<uint32_t>(Platform::ByteOrderMarkLength({TextBytes, TextSize}));
    At.Position = At.FurthestPosition = At.StartPosition = mark;
    At.CurrentLine.Start = At.LineBeforeLastEnd.Start = mark;
    RaisedError = false;
    // Code runs three to four bytes a token: room for a token every three and a half bytes after
    // the tokens held spares most code a growth, which would copy every token and hold both
    // blocks at once. It also keeps the block of a text of a few megabytes below 32 MB, the
    // largest block that the C library takes back into its heap for use again rather than
    // mapping every block afresh. Room that stays unused is never touched.
    uint32_t expectedTokens = tokens.Size() + TextSize / 7 * 2;
    if (tokens.Capacity() < expectedTokens) {
        tokens.SetCapacity(expectedTokens);
        // A large code text fills its tokens' block with one fault per huge page.
        Platform::AdviseHugePages(tokens.begin(), size_t{tokens.Capacity()} * sizeof(Token));
    }
    return ReadTokens(tokens, comments);
}

bool Tokenizer::ReadTokens(Array<Token>& tokens, Array<Token>& comments) {
    const char* const bytes = TextBytes;
    const uint32_t size = TextSize;
    const TokenEntry* const entry = Entry;
    // The NUL after the text may be read with it.
    const uint32_t readableEnd = size + 1;
    // Tokens are written in place, and counted when reading stops.
    Token* next = tokens.end();
    Token* room = tokens.begin() + tokens.Capacity();
    for (;;) {
        const uint32_t start = At.Position;
        const auto firstByte = static_cast<unsigned char>(bytes[start]);
        Scanned scanned{TokenId::Invalid, start + 1, start + 1};
        // The index of the text of a name, found with its kind.
        uint32_t textIndex = 0;
        switch (CharacterClasses[firstByte]) {
        case CharacterClass::Blank:
        case CharacterClass::LineEnd:
            SkipWhitespace();
            continue;
        case CharacterClass::LowerLetter: {
            const ScannedName name = ScanName(bytes, start, readableEnd);
            scanned.End = name.End;
            scanned.ReadEnd = name.End + 1;
            scanned.Id = TokenId::LowerIdentifier;
            // Inside a block comment words and names are dropped alike, unread.
            if (CommentDepth > 0) break;
            const TokenTextTable::Text word = Texts.Get(name.Key, bytes + start);
            textIndex = word.Index;
            if (word.Word != TokenId::Invalid) scanned.Id = word.Word;
            break;
        }
        case CharacterClass::UpperLetter: {
            const ScannedName name = ScanName(bytes, start, readableEnd);
            scanned.End = name.End;
            scanned.ReadEnd = name.End + 1;
            scanned.Id = TokenId::UpperIdentifier;
            // Inside a block comment the name is dropped unread.
            if (CommentDepth == 0) textIndex = Texts.Get(name.Key, bytes + start).Index;
            break;
        }
        case CharacterClass::Digit:
            scanned = ScanNumber(bytes, start);
            break;
        case CharacterClass::Quote: {
            // Without interpolation a backtick begins no token.
            if (firstByte == '`' && !InterpolationEnabled) break;
            TokenId id;
            uint32_t end;
            const bool complete = ScanString(start, id, end);
            if (!complete) return Finish(tokens, next);
            scanned = {id, end, end};
            break;
        }
        case CharacterClass::Operator:
            scanned = MatchOperator(bytes, start);
            break;
        case CharacterClass::Other:
            break;
        }
        At.ReadUpTo(scanned.ReadEnd, size);
        if (scanned.Id == TokenId::Invalid) {
            // Only the first character is passed over; the characters read after it stay read.
            if (!SkipCharacterInComment()) return Finish(tokens, next);
            continue;
        }

        const TokenId id = scanned.Id;
        At.Position = scanned.End;
        const uint32_t firstPosition = At.StartPosition;
        // The next token starts where this one ends, unless whitespace comes between them.
        At.StartPosition = At.FurthestPosition - 1;
        if (IsCommentDelimiter(id) || CommentDepth > 0) {
            ReadComment(id, start, firstPosition, At.StartPosition, comments);
            continue;
        }
        // A word reads as the text found with it, an operator as its spelling, and every other
        // token as its text, shared with the tokens spelled alike.
        if (id >= FirstReservedWord)
            textIndex = TokenStore::SpellingIndex(id);
        else if (id > TokenId::LowerIdentifier)
            textIndex = Texts.Get(KeyAt(bytes, start, At.Position - start, readableEnd), bytes + start).Index;
        if (next == room) {
            next = Grow(tokens, next);
            room = tokens.begin() + tokens.Capacity();
        }
        Token& token = *next++;
        token.Entry = entry;
        token.TextIndex = textIndex;
        token.Start = static_cast<int32_t>(start);
        token.Line = At.CurrentLine.Number;
        token.Id = id;
        SetPlace(token, firstPosition, At.StartPosition);
        // Whitespace follows most tokens, and is skipped before the next character is told apart.
        if (CharacterClasses[ByteAt(At.Position)] <= CharacterClass::LineEnd) SkipWhitespace();
    }
}

Token* Tokenizer::Grow(Array<Token>& tokens, Token* end) {
    const auto count = static_cast<uint32_t>(end - tokens.begin());
    tokens.SetCount(count);
    tokens.SetCapacity(std::max(2 * count, 16u));
    return tokens.end();
}

Token Tokenizer::MakeToken(TokenId id, uint32_t start, uint32_t textIndex, uint32_t first, uint32_t last) {
    Token token;
    token.Entry = Entry;
    token.TextIndex = textIndex;
    token.Start = static_cast<int32_t>(start);
    token.Line = At.CurrentLine.Number;
    token.Id = id;
    SetPlace(token, first, last);
    return token;
}

inline void Tokenizer::SetPlace(Token& token, uint32_t first, uint32_t last) {
    // Mostly the first character is the first byte, or the byte next to it, and the last
    // character read lies a few bytes on.
    const int64_t shift = int64_t{first} - int64_t{token.Start};
    const uint32_t span = last - first;
    if (shift > Token::FarShift && shift <= INT8_MAX && span <= UINT8_MAX) {
        token.CharacterShift = static_cast<int8_t>(shift);
        token.EndSpan = static_cast<uint8_t>(span);
        return;
    }
    token.CharacterShift = Token::FarShift;
    Entry->FarPlaces.PushBack({token.Start, {At.CharacterOf(first), At.CharacterOf(last)}});
}

void Tokenizer::ReadComment(TokenId id, uint32_t start, uint32_t first, uint32_t last, Array<Token>& comments) {
    switch (id) {
    case TokenId::CommentLine:
        if (CommentDepth == 0) comments.PushBack(MakeToken(id, start, ReadToEndOfLine(), first, last));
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

bool Tokenizer::Finish(Array<Token>& tokens, const Token* end) {
    tokens.SetCount(static_cast<uint32_t>(end - tokens.begin()));
    if (Errors->WasError || RaisedError) return false;
    if (CommentDepth > 0) {
        RaiseError(ErrorCode::BlockCommentNotComplete);
        return false;
    }
    return true;
}

inline void Tokenizer::SkipWhitespace() {
    uint32_t position = At.Position;
    for (;;) {
        const unsigned char c = ByteAt(position);
        // Spaces are most of it: one between tokens, or a run that indents a line, which is
        // passed several at a time.
        if (c == ' ') {
            position = ByteAt(position + 1) == ' ' ? SpacesEnd(TextBytes, position + 2, TextSize + 1) : position + 1;
            continue;
        }
        const CharacterClass kind = CharacterClasses[c];
        if (kind == CharacterClass::Blank) {
            ++position;
            continue;
        }
        if (kind != CharacterClass::LineEnd) break;
        // An LF right after a CR ends no second line. Such a CR was skipped in this same run,
        // since no token ends with a CR.
        At.LineBeforeLastEnd = At.CurrentLine;
        At.CurrentLine.Start = ++position;
        if (c == CR || position == 1 || ByteAt(position - 2) != CR) {
            ++At.CurrentLine.Number;
            Entry->LineStarts.PushBack(position);
        } else {
            *Entry->LineStarts.Back() = position;
        }
    }
    At.Position = position;
    At.ReadUpTo(position, TextSize);
    At.StartPosition = At.FurthestPosition;
}

bool Tokenizer::SkipCharacterInComment() {
    const unsigned char c = ByteAt(At.Position);
    if (c == 0 || Errors->WasError) return false;
    // Inside a block comment any character may stand.
    if (CommentDepth == 0) {
        RaiseError(ErrorCode::UnidentifiedSymbol, TextBytes[At.Position]);
        return false;
    }
    ++At.Position;
    At.StartPosition = At.FurthestPosition;
    return true;
}

Tokenizer::Place Tokenizer::Cursor::LastReadPlace() const {
    const uint32_t last = FurthestPosition == 0 ? 0 : FurthestPosition - 1;
    // Only the line end that the whitespace skipped last can lie before the current line.
    const Line& line = last >= CurrentLine.Start ? CurrentLine : LineBeforeLastEnd;
    return {line.Number, static_cast<int32_t>(last - line.Start) + 1};
}

uint32_t Tokenizer::ReadToEndOfLine() {
    const uint32_t first = At.Position;
    uint32_t end = first;
    while (!IsLineEnd(ByteAt(end))) ++end;
    // The line end is read, and left for the next token.
    At.ReadUpTo(end + 1, TextSize);
    At.Position = end;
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
                At.ReadUpTo(position, TextSize);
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
    At.ReadUpTo(position, TextSize);
    RaiseError(ErrorCode::StringLiteralNotComplete);
    return false;
}

void Tokenizer::RaiseError(ErrorCode code, ...) {
    RaisedError = true;
    const Place start = At.StartPlace();
    const Place end = At.LastReadPlace();
    Location.StartLine = start.Line;
    Location.StartCharacter = start.Character;
    Location.PrimaryLine = start.Line;
    Location.PrimaryCharacter = start.Character;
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
