/*
 * Feeds source text to the Tokenizer and compares the tokens, comments, positions and errors that
 * come out. Most tests walk a table of cases: Entry wraps the text in a CodeEntry, the tokenizer
 * appends to the token and comment arrays, and Read flattens those into plain values that can be
 * compared and printed. Tokens refer to sources and texts held by a TokenStore, so a store has to
 * outlive the tokens read into it. An error stays noted in its CompilationErrors and silences
 * later ones, which is why the tests that expect an error for each case give each case its own
 * set. The closing test covers the decoding of escape sequences.
 */
#include "script/compiler/Tokenizer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "ErrorRecorder.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/syntax/NodeLocation.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {
namespace {

using Vorn::Array;

// What a test compares of a token. Line and character both count from 1 and are the primary place
// of the token's location.
struct Expected {
    TokenId id;
    std::string text;
    int32_t line;
    int32_t character;
};

struct TokenCase {
    const char* title;
    std::string code;
    std::vector<Expected> tokens;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the tokens when a
// comparison fails.
void PrintTo(const Expected& token, std::ostream* out) {
    *out << Text(TokenNames::Get(token.id)) << " '" << token.text << "' at " << token.line << ":" << token.character;
}

// EXPECT_EQ on two vectors of Expected compares their elements with this.
bool operator==(const Expected& a, const Expected& b) {
    return a.id == b.id && a.text == b.text && a.line == b.line && a.character == b.character;
}

// Copies each text into a std::string, so the result stays valid after the tokens and their store
// are gone.
std::vector<Expected> Read(const Array<Token>& tokens) {
    std::vector<Expected> read;
    for (const Token& token : tokens)
        read.push_back({token.Id, Text(token.Text()), token.Location().PrimaryLine, token.Location().PrimaryCharacter});
    return read;
}

// The code is passed with its size, so a NUL byte inside it reaches the tokenizer instead of
// cutting the text short here.
CodeEntry Entry(const std::string& code, const char* origin = "Test.mv", void* userData = nullptr) {
    return CodeEntry{Vorn::String(code.data(), static_cast<uint32_t>(code.size())), Vorn::String(origin), userData};
}

class TokenizerTest : public testing::Test {
protected:
    // Appends to both arrays without clearing them; a test that reads several texts and compares
    // whole arrays has to clear them in between.
    bool Tokenize(const std::string& code) { return tokenizer.Tokenize(Entry(code), tokens, comments); }

    CompilationErrors errors;
    ErrorRecorder recorder{errors};
    // The order of these members matters. The recorder and the tokenizer are built from errors and
    // store, so those come first, and the token arrays come after the store so that they are
    // destroyed before it.
    TokenStore store;
    Tokenizer tokenizer{&errors, store};
    Array<Token> tokens;
    Array<Token> comments;
};

TEST_F(TokenizerTest, TokensOfEachClassWithTheirTextAndPosition) {
    using enum TokenId;
    // The kind of a number follows its point and its suffix: 1.5 is a RealLiteral and 12d a
    // DoubleIntegerLiteral, while 3e-2 and 1e5 stay IntegerLiteral despite the exponent. The kind
    // of a parenthesis follows what stands before it: in f( it begins a function call, but after
    // the reserved word in class( it begins a group.
    const TokenCase cases[] = {
        {"longest operator", "a<=b", {{LowerIdentifier, "a", 1, 1}, {LessThanOrEqualTo, "<=", 1, 2}, {LowerIdentifier, "b", 1, 4}}},
        {"three-character operator", "a<<=b",
         {{LowerIdentifier, "a", 1, 1}, {AssignmentLeftShift, "<<=", 1, 2}, {LowerIdentifier, "b", 1, 5}}},
        {"operator that cannot grow", "x-->y",
         {{LowerIdentifier, "x", 1, 1}, {Decrement, "--", 1, 2}, {GreaterThan, ">", 1, 4}, {LowerIdentifier, "y", 1, 5}}},
        {"operator then word", "<<x", {{BitshiftLeft, "<<", 1, 1}, {LowerIdentifier, "x", 1, 3}}},
        {"arrows", "a->b~>c=>d",
         {{LowerIdentifier, "a", 1, 1}, {DynamicAccess, "->", 1, 2}, {LowerIdentifier, "b", 1, 4},
          {NonVirtualAccess, "~>", 1, 5}, {LowerIdentifier, "c", 1, 7}, {RefersTo, "=>", 1, 8},
          {LowerIdentifier, "d", 1, 10}}},
        {"vertical bars and ampersands", "a||b|c|=d&&e",
         {{LowerIdentifier, "a", 1, 1}, {LogicalOr, "||", 1, 2}, {LowerIdentifier, "b", 1, 4}, {BitwiseOr, "|", 1, 5},
          {LowerIdentifier, "c", 1, 6}, {AssignmentBitwiseOr, "|=", 1, 7}, {LowerIdentifier, "d", 1, 9},
          {LogicalAnd, "&&", 1, 10}, {LowerIdentifier, "e", 1, 12}}},
        {"reserved word only as a whole word", "inc = 1",
         {{LowerIdentifier, "inc", 1, 1}, {Assignment, "=", 1, 5}, {IntegerLiteral, "1", 1, 7}}},
        {"keywords and near misses", "asse foreach2 foreach for in",
         {{LowerIdentifier, "asse", 1, 1}, {LowerIdentifier, "foreach2", 1, 6}, {ForEach, "foreach", 1, 15},
          {For, "for", 1, 23}, {In, "in", 1, 27}}},
        {"case decides", "Class class classes class(",
         {{UpperIdentifier, "Class", 1, 1}, {Class, "class", 1, 7}, {LowerIdentifier, "classes", 1, 13},
          {Class, "class", 1, 21}, {BeginGroup, "(", 1, 26}}},
        {"identifier characters", "Player_2 lives_left x9",
         {{UpperIdentifier, "Player_2", 1, 1}, {LowerIdentifier, "lives_left", 1, 10}, {LowerIdentifier, "x9", 1, 21}}},
        {"number kinds", "12 12d 1.5 1.5d 3e-2 1e5",
         {{IntegerLiteral, "12", 1, 1}, {DoubleIntegerLiteral, "12d", 1, 4}, {RealLiteral, "1.5", 1, 8},
          {DoubleRealLiteral, "1.5d", 1, 12}, {IntegerLiteral, "3e-2", 1, 17}, {IntegerLiteral, "1e5", 1, 22}}},
        {"second point ends a number", "1.5.2", {{RealLiteral, "1.5", 1, 1}, {Access, ".", 1, 4}, {IntegerLiteral, "2", 1, 5}}},
        // Characters that a number reads past its end have moved the counters already, so the
        // tokens made of them start where the number's reading stopped.
        {"point without digits", "1.x", {{IntegerLiteral, "1", 1, 1}, {Access, ".", 1, 3}, {LowerIdentifier, "x", 1, 3}}},
        {"incomplete exponent", "1e+ x",
         {{IntegerLiteral, "1", 1, 1}, {LowerIdentifier, "e", 1, 4}, {Positive, "+", 1, 4}, {LowerIdentifier, "x", 1, 5}}},
        {"suffix ends a number", "7dx 1.5d)",
         {{DoubleIntegerLiteral, "7d", 1, 1}, {LowerIdentifier, "x", 1, 3}, {DoubleRealLiteral, "1.5d", 1, 5},
          {EndGroup, ")", 1, 9}}},
        {"leading sign is an operator", "-3", {{Negative, "-", 1, 1}, {IntegerLiteral, "3", 1, 2}}},
        {"string keeps delimiters and escapes", "\"a\\\\b\" x", {{StringLiteral, "\"a\\\\b\"", 1, 1}, {LowerIdentifier, "x", 1, 8}}},
        // A string reads nothing past its closing delimiter, so a token right after it starts there.
        {"token right after a string", "f(\"hi\");",
         {{LowerIdentifier, "f", 1, 1}, {BeginFunctionCall, "(", 1, 2}, {StringLiteral, "\"hi\"", 1, 3},
          {EndFunctionCall, ")", 1, 6}, {StatementSeparator, ";", 1, 8}}},
        {"interpolated string", "\"a`b`c\"",
         {{BeginStringInterpolate, "\"a`", 1, 1}, {LowerIdentifier, "b", 1, 3}, {EndStringInterpolate, "`c\"", 1, 5}}},
        {"two interpolations", "\"x`a`y`b`z\"",
         {{BeginStringInterpolate, "\"x`", 1, 1}, {LowerIdentifier, "a", 1, 3}, {EndBeginStringInterpolate, "`y`", 1, 5},
          {LowerIdentifier, "b", 1, 7}, {EndStringInterpolate, "`z\"", 1, 9}}},
        {"every valid escape", "\"\\\"\\0\\\\\\`\\a\\b\\f\\n\\r\\t\\v\"",
         {{StringLiteral, "\"\\\"\\0\\\\\\`\\a\\b\\f\\n\\r\\t\\v\"", 1, 1}}},
        {"whitespace kinds", "\ta\v\fb c",
         {{LowerIdentifier, "a", 1, 2}, {LowerIdentifier, "b", 1, 5}, {LowerIdentifier, "c", 1, 7}}},
        {"empty text", "", {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.title);
        tokens.Clear();
        EXPECT_TRUE(Tokenize(c.code));
        EXPECT_EQ(Read(tokens), c.tokens);
    }
    // Checked once for the whole table, since the cases share the fixture's errors and none of
    // them may raise one.
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(TokenizerTest, EverySpellingReadsAsItsOwnTokenAndWordsOnlyWhole) {
    // The spelling table has its rows one above the token ids, so the id is the row less one.
    // Going through the table itself means that a newly added spelling is tested without a change
    // here.
    for (int32_t row = TokenRowOf(FirstReservedWord); row < TokenIdCount; ++row) {
        TokenId id = static_cast<TokenId>(row - 1);
        // The comment markers do not come out as tokens of their own spelling, so they cannot
        // follow the pattern below.
        if (id == TokenId::CommentLine || id == TokenId::CommentStart || id == TokenId::CommentEnd) continue;
        std::string spelling = TokenSpellingTexts[row];
        SCOPED_TRACE(spelling);
        tokens.Clear();
        // The second copy starts after the first and one space: for a word of five letters that is
        // character 5 + 2 = 7.
        EXPECT_TRUE(Tokenize(spelling + " " + spelling));
        EXPECT_EQ(Read(tokens), (std::vector<Expected>{{id, spelling, 1, 1},
                                                      {id, spelling, 1, static_cast<int32_t>(spelling.size()) + 2}}));
        // Ids below FirstOperator are reserved words. Followed by _x such a word is only the start
        // of a longer name, while a parenthesis right after it ends it.
        if (id < FirstOperator) {
            tokens.Clear();
            EXPECT_TRUE(Tokenize(spelling + "_x " + spelling + "("));
            ASSERT_EQ(tokens.Size(), 3u);
            EXPECT_EQ(tokens[0]->Id, TokenId::LowerIdentifier);
            EXPECT_EQ(tokens[1]->Id, id);
            // Compares addresses, not characters: the token must refer to the shared spelling
            // String rather than to a copy of it.
            EXPECT_EQ(tokens[1]->Text().Data(), TokenSpellings::Get(id).Data());
            EXPECT_EQ(tokens[2]->Id, TokenId::BeginGroup);
        }
    }
}

TEST_F(TokenizerTest, BacktickIsAnOrdinaryCharacterWithoutInterpolation) {
    // With interpolation off the backtick has no meaning of its own, so the string stays one
    // token; outside a string it is then an invalid symbol.
    tokenizer.InterpolationEnabled = false;
    EXPECT_TRUE(Tokenize("\"a`b\""));
    EXPECT_EQ(Read(tokens), (std::vector<Expected>{{TokenId::StringLiteral, "\"a`b\"", 1, 1}}));

    EXPECT_FALSE(Tokenize("`a`"));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].message, "Invalid symbol or character '`' encountered.");
}

TEST_F(TokenizerTest, LineCountingForEachKindOfLineEnd) {
    struct Case {
        const char* title;
        std::string code;
        int32_t line;
        int32_t character;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb", 2, 1},
        {"LF LF", "a\n\nb", 3, 1},
        {"CR", "a\rb", 2, 1},
        {"CR CR", "a\r\rb", 3, 1},
        {"LF CR", "a\n\rb", 3, 1},
        {"CR, text, LF", "a\rb\nc", 3, 1},
        {"character restarts", "ab\r\n  c", 2, 3},
        {"three CR LF", "a\r\n\r\n\r\n   b", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        tokens.Clear();
        EXPECT_TRUE(Tokenize(c.code));
        ASSERT_GE(tokens.Size(), 2u);
        EXPECT_EQ(tokens.Back()->Location().PrimaryLine, c.line);
        EXPECT_EQ(tokens.Back()->Location().PrimaryCharacter, c.character);
    }
}

TEST_F(TokenizerTest, TokenEndIsTheCharacterAfterItOrItsLastAtTheEndOfTheText) {
    EXPECT_TRUE(Tokenize("ab  cd"));
    ASSERT_EQ(tokens.Size(), 2u);
    const Token& first = *tokens[0];
    // Start is an offset that counts from 0, whereas characters in a location count from 1.
    EXPECT_EQ(first.Start, 0);
    EXPECT_EQ(first.Length(), 2);
    EXPECT_EQ(first.Location().StartCharacter, 1);
    // The text goes on after "ab", so its end is the character following it, 3. Nothing follows
    // "cd", which covers characters 5 and 6, so its end stays at 6 instead of moving to 7.
    EXPECT_EQ(first.Location().EndCharacter, 3);
    const Token& last = *tokens[1];
    EXPECT_EQ(last.Start, 4);
    EXPECT_EQ(last.Length(), 2);
    EXPECT_EQ(last.Location().StartCharacter, 5);
    EXPECT_EQ(last.Location().EndCharacter, 6);
    // A location carries the code of its whole entry, not just the token's own text.
    EXPECT_EQ(Text(last.Location().Code), "ab  cd");
}

// Runs of blanks, names and comment text are read at once; where a lookahead already read part
// of a run, the positions count each character once, as reading one by one does.
TEST_F(TokenizerTest, RunsReadAtOnceKeepEveryTokenSpan) {
    // The start is an offset from 0 into the code; the two characters count from 1 on the token's
    // line. They drift apart where a number has read ahead.
    struct Span {
        int32_t start;
        int32_t character;
        int32_t endCharacter;
    };
    struct SpanCase {
        const char* code;
        std::vector<Span> spans;
    };
    // In "1.eName+" the number looks ahead as far as N, the fourth character, before it settles
    // for "1". It therefore ends at 4, and the point and the name both begin at character 4, while
    // their offsets remain the true 1 and 2. The name then ends at 8, as if its characters had
    // been read one by one.
    const SpanCase cases[] = {
        {"ab\t \tcd", {{0, 1, 3}, {5, 6, 7}}},
        {"1.x", {{0, 1, 3}, {1, 3, 3}, {2, 3, 3}}},
        {"1.eName+", {{0, 1, 4}, {1, 4, 4}, {2, 4, 8}, {7, 8, 8}}},
        {"Name // note\n  \tif", {{0, 1, 5}, {16, 4, 5}}},
        {"while1 \r\n\t  x", {{0, 1, 7}, {12, 4, 4}}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.code);
        tokens.Clear();
        comments.Clear();
        EXPECT_TRUE(Tokenize(c.code));
        ASSERT_EQ(tokens.Size(), c.spans.size());
        for (uint32_t i = 0; i < tokens.Size(); ++i) {
            const CodeLocation location = tokens[i]->Location();
            EXPECT_EQ(tokens[i]->Start, c.spans[i].start) << i;
            EXPECT_EQ(location.StartCharacter, c.spans[i].character) << i;
            EXPECT_EQ(location.EndCharacter, c.spans[i].endCharacter) << i;
            // None of these tokens reads a line end ahead in a way that would move its end to
            // another line.
            EXPECT_EQ(location.EndLine, location.StartLine) << i;
        }
    }
}

// A token's place is worked out from the position of its line's first character, and a line
// end is counted when the whitespace is skipped; a token that reads a line end ahead ends on
// the line that the line end closes, and so does an error whose last character read is one.
TEST_F(TokenizerTest, PlacesAfterMixedLineEndsTabsAndOtherBlanks) {
    // Start and end are given with their own lines, since the end is tracked apart from the start.
    struct Place {
        int32_t line;
        int32_t character;
        int32_t endLine;
        int32_t endCharacter;
    };
    struct PlaceCase {
        const char* title;
        std::string code;
        std::vector<Place> places;
    };
    const PlaceCase cases[] = {
        {"CR LF, tab, CR, LF then CR", "a\r\n\tb\rc\n\r d", {{1, 1, 1, 2}, {2, 2, 2, 3}, {3, 1, 3, 2}, {5, 2, 5, 2}}},
        {"vertical tab, form feed and tabs", "\v\fx\t\t= 1", {{1, 3, 1, 4}, {1, 6, 1, 7}, {1, 8, 1, 8}}},
        {"number reading up to a CR LF", "1.\r\nx", {{1, 1, 1, 3}, {1, 3, 1, 3}, {2, 1, 2, 1}}},
        {"LF CR LF", "a\n\r\nb", {{1, 1, 1, 2}, {3, 1, 3, 1}}},
        // Places far from the tokens' first bytes, or far apart, which the entry keeps.
        {"a long string, then a token", "\"" + std::string(300, 'x') + "\")", {{1, 1, 1, 302}, {1, 302, 1, 303}}},
        {"a long name on a later line", "\n  " + std::string(257, 'q'), {{2, 3, 2, 259}}},
        {"tokens inside what a number read ahead",
         "1" + std::string(200, 'e') + "-e-e x",
         {{1, 1, 1, 206}, {1, 206, 1, 206}, {1, 206, 1, 206}, {1, 206, 1, 206}, {1, 206, 1, 206}, {1, 206, 1, 206},
          {1, 207, 1, 207}}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.title);
        tokens.Clear();
        EXPECT_TRUE(Tokenize(c.code));
        ASSERT_EQ(tokens.Size(), c.places.size());
        for (uint32_t i = 0; i < tokens.Size(); ++i) {
            const Token& token = *tokens[i];
            // These come from the token's own accessors, not from a CodeLocation, so both ways of
            // asking for a place are covered by the tests.
            EXPECT_EQ(token.Line, c.places[i].line) << i;
            EXPECT_EQ(token.Character(), c.places[i].character) << i;
            EXPECT_EQ(token.EndLine(), c.places[i].endLine) << i;
            EXPECT_EQ(token.EndCharacter(), c.places[i].endCharacter) << i;
        }
    }
}

// Keeps the whole location of every error raised.
struct ErrorLocations : EventHandler {
    explicit ErrorLocations(CompilationErrors& errors) {
        // Subscribes to the errors object by event name, so the object must exist before this
        // handler and the handler must be in place before tokenizing starts.
        ConnectMemberFunction(&errors, Vorn::String("CompilationError"), &ErrorLocations::OnError, this);
    }
    // Stores a copy of the location, so the list does not depend on the event after the call.
    void OnError(ErrorEvent* event) { locations.push_back(*event->Location); }
    std::vector<CodeLocation> locations;
};

TEST_F(TokenizerTest, ErrorsEndAtTheLastCharacterReadEvenALineEnd) {
    struct ErrorCase {
        const char* title;
        std::string code;
        int32_t line;
        int32_t character;
        int32_t endLine;
        int32_t endCharacter;
    };
    const ErrorCase cases[] = {
        {"comment open after an LF", "/* a\n", 2, 1, 1, 5},
        {"comment open after a CR LF", "/* a\r\n", 2, 1, 2, 1},
        {"comment open after LF LF", "/* a\n\n", 3, 1, 2, 1},
        {"string cut by a CR", "x\n\"ab\r\n", 2, 1, 2, 4},
        {"string at the end of the text", "x\r\"ab", 2, 1, 2, 3},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case needs fresh errors: once one has been raised, a later error in the same set
        // goes unreported and the list of locations would stay empty.
        CompilationErrors caseErrors;
        ErrorLocations raised(caseErrors);
        TokenStore caseStore;
        Tokenizer caseTokenizer(&caseErrors, caseStore);
        Array<Token> caseTokens;
        EXPECT_FALSE(caseTokenizer.Tokenize(Entry(c.code), caseTokens, comments));
        ASSERT_EQ(raised.locations.size(), 1u);
        const CodeLocation& location = raised.locations[0];
        EXPECT_EQ(location.StartLine, c.line);
        EXPECT_EQ(location.StartCharacter, c.character);
        EXPECT_EQ(location.PrimaryLine, c.line);
        EXPECT_EQ(location.PrimaryCharacter, c.character);
        EXPECT_EQ(location.EndLine, c.endLine);
        EXPECT_EQ(location.EndCharacter, c.endCharacter);
    }
}

TEST_F(TokenizerTest, BlockCommentsNestAndVanish) {
    const TokenCase cases[] = {
        {"nested", "/* x /* y */ z */d", {{TokenId::LowerIdentifier, "d", 1, 18}}},
        {"line comment marker inside", "/* // */ x", {{TokenId::LowerIdentifier, "x", 1, 10}}},
        {"closed on a line after a line comment marker", "/* a\n// b */ c", {{TokenId::LowerIdentifier, "c", 2, 9}}},
        {"any character inside", "/* # ? ' \\ \xE9 */x", {{TokenId::LowerIdentifier, "x", 1, 16}}},
        {"invalid escape inside", "/* \"a\\qb\" */ x", {{TokenId::LowerIdentifier, "x", 1, 14}}},
        {"words inside", "/* class Player { } */", {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.title);
        tokens.Clear();
        EXPECT_TRUE(Tokenize(c.code));
        EXPECT_EQ(Read(tokens), c.tokens);
    }
    // Block comments leave no trace in the comment array either; line comments are the ones kept
    // there.
    EXPECT_EQ(comments.Size(), 0u);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(TokenizerTest, LineCommentsGoToTheCommentArray) {
    EXPECT_TRUE(Tokenize("// note\r\nx = 1; // c1\n//c2"));
    EXPECT_EQ(Read(tokens), (std::vector<Expected>{{TokenId::LowerIdentifier, "x", 2, 1},
                                                    {TokenId::Assignment, "=", 2, 3},
                                                    {TokenId::IntegerLiteral, "1", 2, 5},
                                                    {TokenId::StatementSeparator, ";", 2, 6}}));
    // The text of a comment token starts right after the two slashes and keeps the blank that
    // follows them, but not the line end.
    EXPECT_EQ(Read(comments), (std::vector<Expected>{{TokenId::CommentLine, " note", 1, 1},
                                                      {TokenId::CommentLine, " c1", 2, 8},
                                                      {TokenId::CommentLine, "c2", 3, 1}}));
    EXPECT_EQ(comments[0]->Start, 0);
    // The length covers just the marker, not the comment's text, so the text cannot be recovered
    // from Start and Length.
    EXPECT_EQ(comments[0]->Length(), 2);
}

TEST_F(TokenizerTest, LexicalErrorsWithTheirTextAndLocation) {
    struct Case {
        const char* title;
        std::string code;
        ErrorCode error;
        std::string message;
        int32_t line;
        int32_t character;
    };
    // Builds the message expected for a character that starts no token, which several cases share.
    auto symbol = [&](const std::string& c) { return "Invalid symbol or character '" + c + "' encountered."; };
    const std::string unfinished = "A string literal was started, but never finished before hitting the end of the line or stream.";
    const Case cases[] = {
        {"underscore", "_x", ErrorCode::UnidentifiedSymbol, symbol("_"), 1, 1},
        {"hash", "a #", ErrorCode::UnidentifiedSymbol, symbol("#"), 1, 3},
        {"question mark on a later line", "a\n  ?", ErrorCode::UnidentifiedSymbol, symbol("?"), 2, 3},
        {"apostrophe right after a word", "b'", ErrorCode::UnidentifiedSymbol, symbol("'"), 1, 2},
        {"backslash", "\\", ErrorCode::UnidentifiedSymbol, symbol("\\"), 1, 1},
        {"byte above 126", "a \xE9", ErrorCode::UnidentifiedSymbol, symbol("\xE9"), 1, 3},
        {"invalid escape", "\"a\\qb\"", ErrorCode::InvalidEscapeInStringLiteral,
         "An invalid escape sequence '\\q' was used in a string literal.", 1, 1},
        {"string at the end of the text", "x = \"abc", ErrorCode::StringLiteralNotComplete, unfinished, 1, 5},
        {"string across a line end", "\"ab\ncd\"", ErrorCode::StringLiteralNotComplete, unfinished, 1, 1},
        {"string across an escaped line end", "\"ab\\\ncd\"", ErrorCode::StringLiteralNotComplete, unfinished, 1, 1},
        {"string ending in a backslash", "\"ab\\", ErrorCode::StringLiteralNotComplete, unfinished, 1, 1},
        {"string inside a block comment", "/* \"a */", ErrorCode::StringLiteralNotComplete, unfinished, 1, 4},
        {"block comment end alone", "*/", ErrorCode::BlockCommentNotFound,
         "A block comment end (*/) was found, but the beginning of the block comment (/*) was not found.", 1, 2},
        {"block comment left open", "/* a", ErrorCode::BlockCommentNotComplete,
         "A block comment started wasn't properly closed when we reached the end of the file.", 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CompilationErrors caseErrors;
        ErrorRecorder caseRecorder(caseErrors);
        TokenStore caseStore;
        Tokenizer caseTokenizer(&caseErrors, caseStore);
        Array<Token> caseTokens;
        Array<Token> caseComments;
        EXPECT_FALSE(caseTokenizer.Tokenize(Entry(c.code), caseTokens, caseComments));
        EXPECT_TRUE(caseErrors.WasError);
        // Exactly one error for each case, so an unfinished string in an open comment does not
        // raise a second error for the comment.
        ASSERT_EQ(caseRecorder.errors.size(), 1u);
        EXPECT_EQ(caseRecorder.errors[0].code, c.error);
        EXPECT_EQ(caseRecorder.errors[0].message, c.message);
        EXPECT_EQ(caseRecorder.errors[0].line, c.line);
        EXPECT_EQ(caseRecorder.errors[0].character, c.character);
    }
}

TEST_F(TokenizerTest, TokensBeforeAnErrorStayAndAStrayCommentEndLetsReadingGoOn) {
    EXPECT_FALSE(Tokenize("a b # c"));
    EXPECT_EQ(tokens.Size(), 2u);

    // The fixture's errors already hold one from the text above, so this tokenizer gets its own;
    // the store can be shared between tokenizers.
    CompilationErrors otherErrors;
    Tokenizer other(&otherErrors, store);
    Array<Token> otherTokens;
    EXPECT_FALSE(other.Tokenize(Entry("*/ x"), otherTokens, comments));
    // The call fails because of the stray marker, yet x after it was still read, whereas c after
    // the invalid # above was not.
    ASSERT_EQ(otherTokens.Size(), 1u);
    EXPECT_EQ(Text(otherTokens[0]->Text()), "x");
}

// The tokens point into the store, which outlives the tokenizer: tokens of many entries keep
// their own origin, and their texts, once the tokenizer and its table of texts are gone, and
// the store gives its sources and texts back when it goes (the leak checker sees any left).
TEST_F(TokenizerTest, TokensKeepTheirSourceAndTextAfterTheTokenizerGoes) {
    // Declared ahead of the tokens and outside the inner block, so it outlives both the tokenizer
    // and the tokens that point into it.
    TokenStore kept;
    Array<Token> keptTokens;
    {
        CompilationErrors ownErrors;
        Tokenizer own(&ownErrors, kept);
        for (int i = 0; i < 40; ++i) {
            const std::string origin = "Entry" + std::to_string(i) + ".mv";
            EXPECT_TRUE(own.Tokenize(Entry("a" + std::to_string(i) + " +", origin.c_str()), keptTokens, comments));
        }
    }
    // Each of the 40 entries gives a name and a plus, so entry i owns tokens 2i and 2i + 1.
    ASSERT_EQ(keptTokens.Size(), 80u);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const Token& name = *keptTokens[2 * i];
        const Token& plus = *keptTokens[2 * i + 1];
        EXPECT_EQ(Text(name.Location().Origin), "Entry" + std::to_string(i) + ".mv");
        EXPECT_EQ(Text(name.Text()), "a" + std::to_string(i));
        // The name is the letter a and the digits of i, followed by a space. For i = 12 that is
        // "a12 +", with the plus at character 2 + 3 = 5.
        EXPECT_EQ(plus.Location().StartCharacter, static_cast<int32_t>(std::to_string(i).size()) + 3);
        EXPECT_TRUE(NodeLocation(plus).SameSource(NodeLocation(name)));
        // For i = 0 the name would be compared with itself.
        if (i > 0) {
            EXPECT_FALSE(NodeLocation(name).SameSource(NodeLocation(*keptTokens[0])));
        }
    }
}

TEST_F(TokenizerTest, NulByteEndsTheEntrySilently) {
    // The length is spelled out because a std::string made from the bare literal would stop at the
    // NUL. The tokenizer treats the NUL as the end of the text: b is not read and no error is
    // raised, but a string still open at that point counts as unfinished.
    EXPECT_TRUE(Tokenize(std::string("a\0b", 3)));
    EXPECT_EQ(Read(tokens), (std::vector<Expected>{{TokenId::LowerIdentifier, "a", 1, 1}}));
    EXPECT_FALSE(Tokenize(std::string("\"a\0b\"", 5)));
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].code, ErrorCode::StringLiteralNotComplete);
}

TEST_F(TokenizerTest, EntriesAppendToTheSameArraysWithTheirOwnOriginAndLines) {
    int first = 1;
    int second = 2;
    // The CR that ends the first entry does not pair with the LF that starts the second.
    EXPECT_TRUE(tokenizer.Tokenize(Entry("a\r", "One.mv", &first), tokens, comments));
    EXPECT_TRUE(tokenizer.Tokenize(Entry("\nb", "Two.mv", &second), tokens, comments));
    // Tokenize does not append the end token, since more entries may follow; the caller adds it
    // after the last one.
    tokens.PushBack(tokenizer.EndToken);
    ASSERT_EQ(tokens.Size(), 3u);
    EXPECT_EQ(Text(tokens[0]->Location().Origin), "One.mv");
    EXPECT_EQ(tokens[0]->Location().CodeUserData, &first);
    EXPECT_EQ(Text(tokens[1]->Location().Origin), "Two.mv");
    EXPECT_EQ(tokens[1]->Location().CodeUserData, &second);
    EXPECT_EQ(tokens[1]->Location().PrimaryLine, 2);
    EXPECT_EQ(tokens[1]->Location().PrimaryCharacter, 1);

    const Token& end = *tokens[2];
    EXPECT_EQ(end.Id, TokenId::End);
    EXPECT_EQ(end.Text().Size(), 0u);
    // The end token belongs to no entry, so it has the unknown origin, an empty text and no
    // length.
    EXPECT_EQ(end.Location().Origin, CodeLocation::UnknownOrigin());
    EXPECT_EQ(end.Start, 0);
    EXPECT_EQ(end.Length(), 0);
}

// Thousands of distinct texts, read twice: every token keeps its own text while the table of
// texts grows, and a text read again shares the String read first.
TEST_F(TokenizerTest, TokensSpelledAlikeShareTheirTextString) {
    std::string code;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3000; ++i) code += "n" + std::to_string(i) + " " + std::to_string(i) + " \"s" + std::to_string(i) + "\" ";
    ASSERT_TRUE(Tokenize(code + "this.x this.x"));
    // Each number gives three tokens, a name, an integer and a string, so a round makes 3000 * 3 =
    // 9000. The two copies of "this.x" add three tokens each.
    ASSERT_EQ(tokens.Size(), 2 * 9000u + 6u);
    for (uint32_t i = 0; i < 9000; ++i) {
        // Turns a token's index back into its text: index 7 gives number 7 / 3 = 2 and form 7 % 3
        // = 1, the bare integer "2".
        int number = static_cast<int>(i / 3);
        const char* forms[] = {"n", "", "\"s"};
        std::string expected = forms[i % 3] + std::to_string(number) + (i % 3 == 2 ? "\"" : "");
        EXPECT_EQ(Text(tokens[i]->Text()), expected);
        // The same text from the second round lies 9000 tokens later and must have the same data
        // address, not merely equal characters.
        EXPECT_EQ(tokens[i]->Text().Data(), tokens[i + 9000]->Text().Data()) << expected;
    }
    // The first "this" is token 18000 and the second 18003, as the point and x stand between them.
    EXPECT_EQ(tokens[18000]->Text().Data(), tokens[18003]->Text().Data());
    EXPECT_EQ(tokens[18001]->Text(), TokenSpellings::Get(TokenId::Access));
}

// Texts are compared a few bytes at a time: names of every length up to twenty, of either case,
// that differ in one byte anywhere are told apart, and each one read again shares its String.
TEST_F(TokenizerTest, NamesOneByteApartStayApartAtEveryLength) {
    std::vector<std::string> names;
    for (const char* first : {"N", "n"}) {
        for (size_t length = 1; length <= 20; ++length) {
            const std::string name = first + std::string(length - 1, 'a');
            names.push_back(name);
            // Starts at 1 so that the first letter, and with it the kind of identifier, is kept.
            // Each length gives one plain name and one changed name for each later position, which
            // makes 210 names for each first letter and 420 in all.
            for (size_t at = 1; at < length; ++at) {
                std::string changed = name;
                changed[at] = 'b';
                names.push_back(changed);
            }
        }
    }
    std::string code;
    for (int round = 0; round < 2; ++round)
        for (const std::string& name : names) code += name + " ";
    ASSERT_TRUE(Tokenize(code));
    ASSERT_EQ(tokens.Size(), 2 * names.size());
    // A set of pointers orders by address, so it counts distinct Strings and not distinct
    // spellings.
    std::set<const char*> distinct;
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Text(tokens[i]->Text()), names[i]);
        EXPECT_EQ(tokens[i]->Text().Data(), tokens[i + names.size()]->Text().Data()) << names[i];
        distinct.insert(tokens[i]->Text().Data());
    }
    // As many addresses as names means that no two different names were taken for the same text.
    EXPECT_EQ(distinct.size(), names.size());
}

// Names are classified sixteen bytes at a time where the text holds that many, and spaces
// eight at a time: every byte after a name, every length of name up to the end of the text and
// every run of spaces around those widths end where reading byte by byte ends them.
TEST(TokenizerWidthTest, NamesAndSpaceRunsEndAtTheSameByteAtEveryWidth) {
    // Reads the text with a tokenizer of its own and ignores the result, because many of the bytes
    // tried below are errors and only the tokens read before them matter.
    const auto read = [](const std::string& code) {
        CompilationErrors errors;
        TokenStore store;
        Tokenizer tokenizer(&errors, store);
        Array<Token> tokens;
        Array<Token> comments;
        tokenizer.Tokenize(Entry(code), tokens, comments);
        return Read(tokens);
    };
    // Byte 0 is left out because it ends the entry.
    for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // In the C locale isalnum accepts only the ASCII letters and digits, so bytes above 127
        // are expected to end the name.
        const bool inName = std::isalnum(byte) != 0 || c == '_';
        for (const char* name : {"name", "Name"}) {
            // With nothing after it the text is shorter than sixteen bytes; with twenty spaces it
            // is longer, so both ways of reading a name are used for each byte.
            for (const std::string& after : {std::string(), std::string(20, ' ')}) {
                SCOPED_TRACE(testing::Message() << name << " + byte " << byte << " + " << after.size() << " spaces");
                const std::vector<Expected> tokens = read(name + std::string(1, c) + after);
                ASSERT_FALSE(tokens.empty());
                const TokenId id = name[0] == 'n' ? TokenId::LowerIdentifier : TokenId::UpperIdentifier;
                // Only the first token is compared: a 7 after "name" gives "name7", whereas a +
                // leaves "name" and becomes something else.
                EXPECT_EQ(tokens[0], (Expected{id, inName ? name + std::string(1, c) : name, 1, 1}));
            }
        }
    }
    // Forty goes past two blocks of sixteen and five of eight, so runs end just before, on and
    // just after the block boundaries.
    for (size_t length = 1; length <= 40; ++length) {
        const std::string name = "n" + std::string(length - 1, '_');
        SCOPED_TRACE(length);
        EXPECT_EQ(read(name), (std::vector<Expected>{{TokenId::LowerIdentifier, name, 1, 1}}));
        // Here the name neither starts nor ends the text. It begins at character 3, so for a
        // length of 16 it fills characters 3 to 18 and the + is at 19.
        EXPECT_EQ(read("x " + name + "+"), (std::vector<Expected>{{TokenId::LowerIdentifier, "x", 1, 1},
                                                                  {TokenId::LowerIdentifier, name, 1, 3},
                                                                  {TokenId::Positive, "+", 1, int32_t(length) + 3}}));
        const std::string spaces(length, ' ');
        // After a line end, b follows exactly this many spaces, so its character is the length
        // plus one. The spaces behind b must not change its place.
        const auto column = static_cast<int32_t>(length) + 1;
        for (const std::string& lineEnd : {std::string("\n"), std::string("\r\n"), std::string("\r")}) {
            EXPECT_EQ(read("a" + lineEnd + spaces + "b" + spaces),
                      (std::vector<Expected>{{TokenId::LowerIdentifier, "a", 1, 1},
                                             {TokenId::LowerIdentifier, "b", 2, column}}));
        }
        // A tab splits the run and counts as one character. For a length of 8 the b comes after a,
        // 8 spaces, the tab and 8 more, at 2 * 9 + 1 = 19.
        EXPECT_EQ(read("a" + spaces + "\t" + spaces + "b"),
                  (std::vector<Expected>{{TokenId::LowerIdentifier, "a", 1, 1},
                                         {TokenId::LowerIdentifier, "b", 1, 2 * column + 1}}));
    }
}

TEST_F(TokenizerTest, AfterAnErrorLaterEntriesStopSilentlyAtTheirFirstBadCharacter) {
    EXPECT_FALSE(Tokenize("#"));
    // The errors object still holds the error from the first text, so this call stops at the ? and
    // fails without raising another. The a read before it is kept.
    EXPECT_FALSE(Tokenize("a ? b"));
    EXPECT_EQ(Read(tokens), (std::vector<Expected>{{TokenId::LowerIdentifier, "a", 1, 1}}));
    EXPECT_EQ(recorder.errors.size(), 1u);
}

TEST_F(TokenizerTest, ALexicalErrorFailsTheEntryInTolerantModeToo) {
    errors.TolerantMode = true;
    EXPECT_FALSE(Tokenize("a # b"));
    // In tolerant mode the error reaches the recorder but leaves WasError unset, so a caller has
    // to look at the return value to learn that the entry failed.
    EXPECT_FALSE(errors.WasError);
    EXPECT_EQ(recorder.errors.size(), 1u);
    EXPECT_TRUE(Tokenize("b"));
}

TEST(UnescapeTest, DecodesEscapeSequences) {
    struct Case {
        std::string escaped;
        std::string decoded;
    };
    // Unescaping raises no error of its own: an unknown escape such as \q loses its backslash and
    // keeps the q, and a backslash at the very end is dropped. The decoded control characters
    // start with a NUL, so that expected text needs its length of 8.
    const Case cases[] = {
        {"a\\\\b", "a\\b"},
        {"\\0\\a\\b\\f\\n\\r\\t\\v", std::string("\0\a\b\f\n\r\t\v", 8)},
        {"\\\"\\`\\q", "\"`q"},
        {"plain", "plain"},
        {"ends in \\", "ends in "},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(Text(UnescapeString(c.escaped.data(), c.escaped.data() + c.escaped.size())), c.decoded);
    }

    const std::string literal = "\"a\\\\b\\n\"";
    // Takes the literal with its quotes, as a token holds it, and decodes what lies between them.
    EXPECT_EQ(Text(UnescapeLiteral(Vorn::StringRange(literal.data(), literal.data() + literal.size()))), "a\\b\n");
    // A lone quote is too short to have both delimiters, and yields an empty text.
    EXPECT_EQ(Text(UnescapeLiteral(Vorn::StringRange("\""))), "");
}

}  // namespace
}  // namespace Mivra
