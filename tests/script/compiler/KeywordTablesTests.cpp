/*
 * Pins the token numbering and the tables that depend on it: the name and spelling of each token
 * kind, and the word lists taken from ranges of ids. The numbers are checked at compile time, the
 * tables at run time, after the global test environment has initialized them. Inserting a token
 * kind in the middle shifts the later ids, so the assertions, the case table and the list
 * positions have to change together.
 */
#include "script/compiler/KeywordTables.hpp"

#include <gtest/gtest.h>

#include "ErrorRecorder.hpp"

namespace Mivra {
namespace {

// Ids that readers of tokens rely on by number.
static_assert(static_cast<int32_t>(TokenId::IntegerLiteral) == 5);
static_assert(static_cast<int32_t>(TokenId::DoubleIntegerLiteral) == 6);
static_assert(static_cast<int32_t>(TokenId::RealLiteral) == 7);
static_assert(static_cast<int32_t>(TokenId::DoubleRealLiteral) == 8);
static_assert(static_cast<int32_t>(TokenId::StringLiteral) == 10);
static_assert(static_cast<int32_t>(TokenId::False) == 94);
static_assert(static_cast<int32_t>(TokenId::Null) == 104);
static_assert(static_cast<int32_t>(TokenId::True) == 112);
static_assert(static_cast<int32_t>(TokenId::NameSpecifier) == 120);
static_assert(static_cast<int32_t>(TokenId::ArgumentSeparator) == 121);
static_assert(static_cast<int32_t>(TokenId::Subtract) == 141);
static_assert(static_cast<int32_t>(TokenId::BeginInitializer) == 160);
static_assert(static_cast<int32_t>(TokenId::EndInitializer) == 161);
static_assert(static_cast<int32_t>(TokenId::BeginScope) == 164);
static_assert(static_cast<int32_t>(TokenId::EndScope) == 165);
// Adding or removing a token kind changes this count, so the build stops here until the numbers
// have been looked at again.
static_assert(TokenIdCount == 170);

TEST(KeywordTablesTest, NamesAndSpellingsOfTokenKinds) {
    struct Case {
        int32_t id;
        const char* name;
        const char* spelling;
    };
    // Kinds with no fixed spelling, such as End, give their name as their spelling. Where several
    // kinds share one id, the name lists them all with " / " between: id 120 has four names but
    // the one spelling ":". Id -1 is accepted and reads "Invalid".
    const Case cases[] = {
        {-1, "Invalid", "Invalid"},
        {0, "End", "End"},
        {3, "UpperIdentifier", "UpperIdentifier"},
        {13, "EndBeginStringInterpolate", "EndBeginStringInterpolate"},
        {14, "Abstract", "abstract"},
        {36, "In", "in"},
        {67, "Timeout", "timeout"},
        {78, "Yield", "yield"},
        {79, "Any", "any"},
        {84, "Class", "class"},
        {93, "Enumeration", "enum"},
        {97, "ForEach", "foreach"},
        {115, "Variable", "var"},
        {116, "While", "while"},
        {117, "Access", "."},
        {120, "TypeSpecifier / NameSpecifier / Inheritance / InitializerList", ":"},
        {133, "AssignmentBitwiseOr", "|="},
        {141, "Negative / Subtract", "-"},
        {152, "BitwiseOr", "|"},
        {156, "LogicalOr", "||"},
        {162, "BeginFunctionCall / BeginFunctionParameters / BeginGroup", "("},
        {168, "CommentEnd", "*/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Text(TokenNames::Get(static_cast<TokenId>(c.id))), c.name);
        EXPECT_EQ(Text(TokenSpellings::Get(static_cast<TokenId>(c.id))), c.spelling);
    }
}

TEST(KeywordTablesTest, WordListsHoldTheirSpellingsInIdOrderOnce) {
    const Vorn::Array<Vorn::String>& keywords = Keywords::Get();
    // The keywords are the ids 79 to 116, which makes 38, and a word's position is its id less 79:
    // "enum" is id 93, so it stands at 14, and "while" is 116, at 37.
    ASSERT_EQ(keywords.Size(), 38u);
    EXPECT_EQ(Text(*keywords[0]), "any");
    EXPECT_EQ(Text(*keywords[14]), "enum");
    EXPECT_EQ(Text(*keywords[37]), "while");
    // Asking again must return the same array with the same size, so a repeated call may not
    // append the words a second time.
    EXPECT_EQ(Keywords::Get().Size(), 38u);
    EXPECT_EQ(&Keywords::Get(), &keywords);

    const Vorn::Array<Vorn::String>& reserved = ReservedWords::Get();
    // The reserved words are the ids 14 to 78, which makes 65, with the position being the id less
    // 14: "in" is id 36, so it stands at 22.
    ASSERT_EQ(reserved.Size(), 65u);
    EXPECT_EQ(Text(*reserved[0]), "abstract");
    EXPECT_EQ(Text(*reserved[22]), "in");
    EXPECT_EQ(Text(*reserved[64]), "yield");

    const Vorn::Array<Vorn::String>& special = SpecialIdentifiers::Get();
    ASSERT_EQ(special.Size(), 3u);
    EXPECT_EQ(Text(*special[0]), "this");
    EXPECT_EQ(Text(*special[1]), "value");
    EXPECT_EQ(Text(*special[2]), "event");
}

}  // namespace
}  // namespace Mivra
