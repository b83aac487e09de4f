/*
 * Checks how a CodeLocation is turned into text in its numbered styles, how its strings are shared
 * between copies, and how AtEnd derives a new location. The tests build their locations through
 * one helper and compare whole texts, so a change to spacing or punctuation fails here.
 */
#include "script/compiler/CodeLocation.hpp"

#include <gtest/gtest.h>

#include "ErrorRecorder.hpp"

namespace Mivra {
namespace {

// Fills only the primary position and leaves the start and end at their defaults; a test that
// needs a range sets those four fields itself.
CodeLocation Located(const char* origin, int32_t line, int32_t character, const char* function) {
    CodeLocation location;
    location.Origin = Vorn::String(origin);
    location.PrimaryLine = line;
    location.PrimaryCharacter = character;
    location.FunctionName = Vorn::String(function);
    return location;
}

TEST(CodeLocationTest, DefaultLocationIsLineOneCharacterOneOfAnUnknownOrigin) {
    CodeLocation location;
    EXPECT_EQ(Text(location.GetFormattedString(0)), "  In <Unknown> at line 1, character 1");
    EXPECT_EQ(location.Origin, CodeLocation::UnknownOrigin());
    // Comparing the Data pointers checks that the default origin shares the one buffer of
    // UnknownOrigin, where the line above would also accept an equal copy.
    EXPECT_EQ(location.Origin.Data(), CodeLocation::UnknownOrigin().Data());
    EXPECT_EQ(location.StartLine, 1);
    EXPECT_EQ(location.EndCharacter, 1);
    EXPECT_FALSE(location.IsNative);
    EXPECT_EQ(location.CodeUserData, nullptr);
}

// Style 0 gives line and character, while styles 1 and 2 give the line only. Styles 0 and 1 put
// the message on a line of its own, indented by four spaces; style 2 keeps it on the same line
// after a colon. An empty function name drops the function part. Styles outside 0 to 2, here 3 and
// -1, give empty text, even with a message.
TEST(CodeLocationTest, FormattedTextsInEachStyle) {
    struct Case {
        int32_t style;
        const char* function;
        const char* line;
        const char* withMessage;
    };
    const Case cases[] = {
        {0, "", "  In Game.mv at line 12, character 7", "  In Game.mv at line 12, character 7:\n    Broken.\n"},
        {0, "Jump", "  In Game.mv at line 12, character 7 (within function Jump)",
         "  In Game.mv at line 12, character 7 (within function Jump):\n    Broken.\n"},
        {1, "", "  File \"Game.mv\", line 12", "  File \"Game.mv\", line 12\n    Broken.\n"},
        {1, "Jump", "  File \"Game.mv\", line 12, in Jump", "  File \"Game.mv\", line 12, in Jump\n    Broken.\n"},
        {2, "", "  Game.mv(12)", "  Game.mv(12): Broken.\n"},
        {2, "Jump", "  Game.mv(12) in Jump", "  Game.mv(12) in Jump: Broken.\n"},
        {3, "Jump", "", ""},
        {-1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " function '" << c.function << "'");
        CodeLocation location = Located("Game.mv", 12, 7, c.function);
        EXPECT_EQ(Text(location.GetFormattedString(c.style)), c.line);
        EXPECT_EQ(Text(location.GetFormattedStringWithMessage(c.style, Vorn::String("Broken."))), c.withMessage);
    }
}

TEST(CodeLocationTest, CopiesShareTheirStringsAndSelfAssignmentKeepsThem) {
    CodeLocation location = Located("Level.mv", 4, 2, "Run");
    location.Code = Vorn::String("var a = 1;");
    // The count is read here instead of being taken as 1, so the test depends only on how it
    // changes.
    int32_t before = location.Code.ReferenceCount();
    {
        // The inner block ends the copy's life, so the count must rise by one here and be back at
        // its start after the brace.
        CodeLocation copy = location;
        EXPECT_EQ(location.Code.ReferenceCount(), before + 1);
        EXPECT_EQ(Text(copy.GetFormattedString(2)), "  Level.mv(4) in Run");
    }
    EXPECT_EQ(location.Code.ReferenceCount(), before);

    // Assigning through a reference avoids the compiler's self-assignment warning. An assignment
    // that released the old string before taking the new one could lose the text, so both the
    // count and the contents are checked.
    CodeLocation& self = location;
    location = self;
    EXPECT_EQ(location.Code.ReferenceCount(), before);
    EXPECT_EQ(Text(location.Code), "var a = 1;");
    EXPECT_EQ(Text(location.GetFormattedString(2)), "  Level.mv(4) in Run");
}

// The range 3:9 to 5:14 collapses to the single point 5:14 in the result, with the function name
// carried over.
TEST(CodeLocationTest, AtEndMovesStartAndPrimaryToTheEnd) {
    CodeLocation location = Located("Game.mv", 3, 9, "Jump");
    location.StartLine = 3;
    location.StartCharacter = 9;
    location.EndLine = 5;
    location.EndCharacter = 14;
    CodeLocation end;
    // AtEnd fills the object it is given and returns that same object, which the address
    // comparison proves.
    EXPECT_EQ(&location.AtEnd(end), &end);
    EXPECT_EQ(end.StartLine, 5);
    EXPECT_EQ(end.EndLine, 5);
    EXPECT_EQ(end.PrimaryLine, 5);
    EXPECT_EQ(end.StartCharacter, 14);
    EXPECT_EQ(end.EndCharacter, 14);
    EXPECT_EQ(end.PrimaryCharacter, 14);
    EXPECT_EQ(end.FunctionName, location.FunctionName);
    // The source location must keep its own start.
    EXPECT_EQ(location.StartLine, 3);
}

}  // namespace
}  // namespace Mivra
