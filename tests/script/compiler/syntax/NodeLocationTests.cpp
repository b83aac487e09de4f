#include <gtest/gtest.h>

#include "script/compiler/syntax/NodeLocation.hpp"

namespace Mivra {
namespace {

using Vorn::String;

Token TokenOf(const CodeEntry& entry) {
    Token token;
    token.Source = TokenSource(entry);
    token.Line = 2;
    token.Character = 3;
    token.EndLine = 4;
    token.EndCharacter = 7;
    return token;
}

TEST(NodeLocationTest, BecomesTheFullLocationOfItsTokensEntryWithTheNamesGiven) {
    int marker = 0;
    const CodeEntry entry{String("class A {}"), String("Game.mv"), &marker};
    NodeLocation location(TokenOf(entry));
    location.PrimaryCharacter = 5;
    location.NameScope(String("Game"), String("A"), String("Update"));

    CodeLocation expected;
    expected.Code = entry.Code;
    expected.Origin = entry.Origin;
    expected.CodeUserData = &marker;
    expected.StartLine = 2;
    expected.PrimaryLine = 2;
    expected.StartCharacter = 3;
    expected.PrimaryCharacter = 5;
    expected.EndLine = 4;
    expected.EndCharacter = 7;
    expected.LibraryName = String("Game");
    expected.ClassName = String("A");
    expected.FunctionName = String("Update");
    EXPECT_EQ(CodeLocation(location), expected);
    EXPECT_EQ(location.Origin(), entry.Origin);

    CodeLocation end;
    location.AtEnd(end);
    EXPECT_EQ(end.StartLine, 4);
    EXPECT_EQ(end.PrimaryCharacter, 7);
    EXPECT_EQ(end.FunctionName, expected.FunctionName);

    EXPECT_EQ(CodeLocation(NodeLocation()), CodeLocation());
    EXPECT_EQ(NodeLocation().Origin(), CodeLocation::UnknownOrigin());
}

TEST(NodeLocationTest, NodesNamedAlikeShareTheirNamesAndRenamingOneLeavesTheOthers) {
    const CodeEntry entry{String("class A {}"), String("Game.mv"), nullptr};
    const Token token = TokenOf(entry);
    NodeLocation first(token);
    NodeLocation second(token);
    first.NameScope(String("Game"), String("A"), String("Update"));
    second.NameScope(String("Game"), String("A"), String("Update"));
    EXPECT_EQ(&first.FunctionName(), &second.FunctionName());

    NodeLocation copy = first;
    second.NameScope(String("Game"), String("A"), String("Draw"));
    EXPECT_EQ(CodeLocation(first).FunctionName, String("Update"));
    EXPECT_EQ(CodeLocation(copy).FunctionName, String("Update"));
    EXPECT_EQ(CodeLocation(second).FunctionName, String("Draw"));
    EXPECT_EQ(CodeLocation(second).ClassName, String("A"));
    EXPECT_EQ(CodeLocation(second).Origin, entry.Origin);

    // Code from no entry keeps the unknown origin when it is named.
    NodeLocation made;
    made.NameScope(String("Game"), String("A"), String("Update"));
    EXPECT_EQ(made.Origin(), CodeLocation::UnknownOrigin());
    EXPECT_EQ(CodeLocation(made).Origin, CodeLocation().Origin);
    EXPECT_EQ(CodeLocation(made).FunctionName, String("Update"));
}

}  // namespace
}  // namespace Mivra
