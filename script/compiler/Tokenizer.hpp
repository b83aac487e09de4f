#pragma once

#include <cstdint>

#include "script/compiler/CodeEntry.hpp"
#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/ErrorCode.hpp"
#include "script/compiler/Token.hpp"
#include "script/compiler/TokenTextTable.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"
#include "support/StringRange.hpp"

namespace Mivra {

class CompilationErrors;

// Turns the code text of code entries into tokens, each with its location. Whitespace is
// skipped, block comments (which nest) are removed, line comments go to a separate array and
// lexical errors go to the error sink. The bytes of the text are never decoded; a NUL byte ends
// the text.
class Tokenizer {
public:
    explicit Tokenizer(CompilationErrors* errors);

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
    // What a scanner made of the character that begins a token.
    enum class Scan { NotMine, Accepted, Failed };

    bool ReadTokens(Vorn::Array<Token>& tokens, Vorn::Array<Token>& comments);
    bool ReadToken(Token& token);
    unsigned char ReadCharacter();
    void StepBack() { --Position; }
    void AdvanceLocation(unsigned char c);
    // The end of the run of characters from first that inRun accepts, within the text.
    uint32_t RunEnd(uint32_t first, bool (*inRun)(unsigned char)) const;
    // Reads the characters up to end, which must neither end a line nor be NUL, at once.
    void ReadPlainCharacters(uint32_t end);
    // Reads the identifier characters from the position on, and the one after them.
    void ReadIdentifierCharacters();
    // Moves the start of the next token to the next character.
    void StartAtNextCharacter(uint32_t& start);
    Vorn::String ReadToEndOfLine();

    // A word or lower-case name from its first letter at first, and its text.
    TokenId ScanWord(uint32_t first, const Vorn::String*& text);
    // The operator that starts with the character; Invalid when none does.
    TokenId MatchSpelling(unsigned char c);
    Scan ScanIdentifier(unsigned char c, TokenId& id);
    Scan ScanNumber(unsigned char c, TokenId& id);
    Scan ScanString(unsigned char c, TokenId& id);
    void RaiseError(ErrorCode code, ...);

    // Not owned.
    CompilationErrors* Errors;
    // The code text of the entry being read, and its bytes and length, read once.
    Vorn::String Text;
    const char* TextBytes = nullptr;
    uint32_t TextSize = 0;
    // Set by CR, cleared by every other character, so that an LF right after a CR ends no
    // second line.
    bool LastBreakWasCR = false;
    // The index of the next byte to read; reads past the end still advance it.
    uint32_t Position = 0;
    // The highest position whose character has advanced the line and character counters.
    uint32_t FurthestPosition = 0;
    // Start: start of the token being read; end: the last character read.
    CodeLocation Location;
    // The entry being read, shared by its tokens.
    TokenSourceCopies Sources;
    // The character and line of the next character.
    int32_t Character = 1;
    int32_t Line = 1;
    int32_t CommentDepth = 0;
    // Set when the entry being read raised an error.
    bool RaisedError = false;
    // The spelling of every token kind, by id from Invalid on, as TokenSpellings holds them.
    const Vorn::String* Spellings;
    // The texts of words, names, numbers and strings read so far, shared by the tokens spelled
    // alike; the words are added up front.
    TokenTextTable Texts;
};

// Decodes the escape sequences of the bytes [first, last).
Vorn::String UnescapeString(const char* first, const char* last);
// Decodes the escape sequences of a string token's text without its two delimiters.
Vorn::String UnescapeLiteral(Vorn::StringRange text);

}  // namespace Mivra
