#pragma once

#include <algorithm>
#include <cstdint>

#include "script/compiler/CodeEntry.hpp"
#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/ErrorCode.hpp"
#include "script/compiler/Token.hpp"
#include "script/compiler/TokenStore.hpp"
#include "script/compiler/TokenTextTable.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"
#include "support/StringRange.hpp"

namespace Mivra {

class CompilationErrors;

// Turns the code text of code entries into tokens, each with its location. Whitespace is
// skipped, block comments (which nest) are removed, line comments go to a separate array and
// lexical errors go to the error sink. The bytes of the text are never decoded; a NUL byte ends
// the text, and a UTF-8 byte-order mark that starts it is skipped. The tokens' texts and entries go to a token store, which the tokens must not outlive.
class Tokenizer {
public:
    Tokenizer(CompilationErrors* errors, TokenStore& store);

    // Appends the tokens of the entry to tokens and its line comments to comments. True when
    // the sink records no error, this entry raised none, and no block comment is left open.
    // Entries may be read in turn into the same arrays; the caller appends EndToken once after
    // the last one.
    bool Tokenize(const CodeEntry& entry, Vorn::Array<Token>& tokens, Vorn::Array<Token>& comments);

    // When true, the backtick also delimits strings, for interpolation.
    bool InterpolationEnabled = true;
    // The End token that closes a token stream.
    Token EndToken;

private:
    // A line of the code text: its number and the position of its first character.
    struct Line {
        int32_t Number = 1;
        uint32_t Start = 0;
    };
    // The line and character of a position.
    struct Place {
        int32_t Line;
        int32_t Character;
    };

    // Where reading stands.
    struct Cursor {
        // The index of the next byte to read.
        uint32_t Position = 0;
        // One past the furthest character read: a token ends where the character read after it lies.
        uint32_t FurthestPosition = 0;
        // The position whose place on the current line the next token starts at: where the token
        // before it ends, or at the character after the whitespace before it.
        uint32_t StartPosition = 0;
        // The line of the characters after the last line end skipped, and the line before it.
        Line CurrentLine;
        Line LineBeforeLastEnd;

        // Counts the characters before end as read; the NUL after the text, at textSize, is not
        // one of them.
        void ReadUpTo(uint32_t end, uint32_t textSize) {
            FurthestPosition = std::max(FurthestPosition, std::min(end, textSize));
        }
        // The character of a position on the current line: one that no line end skipped so far
        // lies past, as every character read by a token is.
        int32_t CharacterOf(uint32_t position) const {
            return static_cast<int32_t>(position - CurrentLine.Start) + 1;
        }
        // Where the next token starts.
        Place StartPlace() const { return {CurrentLine.Number, CharacterOf(StartPosition)}; }
        // The place of the furthest character read, which may be the line end skipped last.
        Place LastReadPlace() const;
    };

    // Reads tokens up to the end of the text or an error; the result of Tokenize.
    bool ReadTokens(Vorn::Array<Token>& tokens, Vorn::Array<Token>& comments);
    // Doubles the room of the tokens, which hold the tokens written before end; where the next
    // token goes.
    static Token* Grow(Vorn::Array<Token>& tokens, Token* end);
    // The token read from start on the current line, whose first character and last character
    // read lie at the positions.
    Token MakeToken(TokenId id, uint32_t start, uint32_t textIndex, uint32_t first, uint32_t last);
    // Gives the token, read from the current line, the characters of the positions.
    void SetPlace(Token& token, uint32_t first, uint32_t last);
    // Handles a comment delimiter, or a token inside a block comment, read from start on the
    // current line, whose first character and last character read lie at the positions.
    void ReadComment(TokenId id, uint32_t start, uint32_t first, uint32_t last, Vorn::Array<Token>& comments);
    // Counts the tokens written before end and raises the error for a block comment left open;
    // the result of Tokenize.
    bool Finish(Vorn::Array<Token>& tokens, const Token* end);
    unsigned char ByteAt(uint32_t position) const { return static_cast<unsigned char>(TextBytes[position]); }
    // Skips the whitespace from the position on, counting the lines it ends, and starts the
    // next token after it. Whitespace comes before most tokens, so this is read in line.
    [[gnu::always_inline]] inline void SkipWhitespace();
    // Skips the character at the position, which starts no token, inside a block comment;
    // raises the error for it elsewhere. False when reading stops.
    bool SkipCharacterInComment();
    // The index of the text from the position to the end of its line, which is read.
    uint32_t ReadToEndOfLine();

    // The kind of the string piece that starts at first and the end of its closing delimiter;
    // false, with the error raised, for a piece that is not complete or holds a bad escape.
    bool ScanString(uint32_t first, TokenId& id, uint32_t& end);
    void RaiseError(ErrorCode code, ...);

    // Not owned.
    CompilationErrors* Errors;
    // The code text of the entry being read, and its bytes and length, read once. The byte
    // after the text is the NUL that every String ends with.
    Vorn::String Text;
    const char* TextBytes = nullptr;
    uint32_t TextSize = 0;
    // Where reading stands in the entry being read.
    Cursor At;
    // The entry being read, for the locations of errors.
    CodeLocation Location;
    // Not owned: where the tokens' texts and entries are kept.
    TokenStore& Store;
    // The entry being read, kept in the store for its tokens, which counts its lines.
    TokenEntry* Entry = nullptr;
    int32_t CommentDepth = 0;
    // Set when the entry being read raised an error.
    bool RaisedError = false;
    // The texts of words, names, numbers and strings read so far, shared by the tokens spelled
    // alike; the words are added up front.
    TokenTextTable Texts;
};

// Decodes the escape sequences of the bytes [first, last).
Vorn::String UnescapeString(const char* first, const char* last);
// Decodes the escape sequences of a string token's text without its two delimiters.
Vorn::String UnescapeLiteral(Vorn::StringRange text);

}  // namespace Mivra
