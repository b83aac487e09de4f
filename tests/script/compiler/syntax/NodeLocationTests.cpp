#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "script/compiler/TokenStore.hpp"
#include "script/compiler/syntax/NodeLocation.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// A token of the entry, which gets a source record of its own, on line 2 from character 3 to
// character 7. Its line may be set to any up to 2500, all of which start the text.
Token TokenOf(const CodeEntry& entry) {
    static TokenStore store;
    TokenEntry* kept = store.AddEntry(entry);
    kept->LineStarts.Resize(2501);
    Token token;
    token.Entry = kept;
    token.Line = 2;
    token.Start = 2;
    token.CharacterShift = 0;
    token.EndSpan = 4;
    return token;
}

TEST(NodeLocationTest, BecomesTheFullLocationOfItsTokensEntryWithTheNamesGiven) {
    int marker = 0;
    const CodeEntry entry{String("class A {}"), String("Game.mv"), &marker};
    NodeLocation location(TokenOf(entry));
    location.EndLine = 4;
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

// Every location must end with the named source of its own, keep its positions, and outlive the
// renaming, the original source and each other without a record freed early or kept for ever
// (the sanitizers see both).
TEST(NodeLocationTest, RenamingGivesTheNamedSourceOnlyToLocationsOfTheSourceRenamed) {
    const CodeEntry entry{String("class A {}"), String("Game.mv"), nullptr};
    const CodeEntry other{String("class B {}"), String("Other.mv"), nullptr};
    Token token = TokenOf(entry);
    std::vector<NodeLocation> locations;
    {
        TokenSourceRenaming renaming;
        NodeLocation first(token);
        EXPECT_FALSE(first.Rename(renaming));
        first.NameScope(String("Game"), String("A"), String("Update"), renaming);

        for (int32_t line = 1; line <= 2500; ++line) {
            token.Line = line;
            NodeLocation location(token);
            EXPECT_TRUE(location.Rename(renaming));
            locations.push_back(location);
        }
        NodeLocation foreign(TokenOf(other));
        EXPECT_FALSE(foreign.Rename(renaming));
        EXPECT_EQ(CodeLocation(foreign).FunctionName, String());
        NodeLocation unnamed;
        EXPECT_FALSE(unnamed.Rename(renaming));

        // Code from no entry is renamed like any source.
        unnamed.NameScope(String("Game"), String("A"), String("Draw"), renaming);
        NodeLocation made;
        EXPECT_TRUE(made.Rename(renaming));
        locations.push_back(made);

        renaming.Clear();
        NodeLocation cleared;
        EXPECT_FALSE(cleared.Rename(renaming));
        EXPECT_FALSE(NodeLocation(token).Rename(renaming));
        locations.push_back(first);
    }
    token = Token();

    for (uint32_t i = 0; i < 2500; ++i) {
        const CodeLocation full = locations[i];
        EXPECT_EQ(full.StartLine, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(full.EndCharacter, 7);
        EXPECT_EQ(full.Origin, entry.Origin);
        EXPECT_EQ(full.FunctionName, String("Update"));
        EXPECT_TRUE(locations[i].SameSource(locations.back()));
    }
    const CodeLocation made = locations[2500];
    EXPECT_EQ(made.Origin, CodeLocation().Origin);
    EXPECT_EQ(made.FunctionName, String("Draw"));
    EXPECT_FALSE(locations[2500].SameSource(locations[0]));
}

// The nodes of a tree borrow the sources that the tree keeps, and take named sources borrowed
// too; a copy made of a borrowed location counts its source, and so outlives the keeper, while a
// copy within the tree borrows. Freeing a record early or keeping it for ever shows in the
// sanitizers.
TEST(NodeLocationTest, CopiesOfBorrowedLocationsOutliveTheSourcesKeeper) {
    const CodeEntry entry{String("class A {}"), String("Game.mv"), nullptr};
    const Token token = TokenOf(entry);
    std::vector<NodeLocation> copies;
    {
        auto kept = std::make_unique<TokenSource>(entry);
        TokenSourceRenaming renaming;
        NodeLocation first(token, kept->Borrowed());
        first.NameScope(String("Game"), String("A"), String("Update"), renaming);
        NodeLocation renamed = NodeLocation(token, kept->Borrowed()).CopyWithinTree();
        EXPECT_TRUE(renamed.Rename(renaming));
        EXPECT_TRUE(renamed.SameSource(first));
        NodeLocation unnamed(token, kept->Borrowed());
        NodeLocation named = unnamed.CopyWithinTree();
        named.NameScope(String("Game"), String("A"), String("Draw"));
        copies.push_back(first);
        copies.push_back(renamed);
        copies.push_back(unnamed);
        copies.push_back(named);
        kept.reset();
    }

    const char* functions[] = {"Update", "Update", "", "Draw"};
    for (uint32_t i = 0; i < 4; ++i) {
        const CodeLocation full = copies[i];
        EXPECT_EQ(full.Origin, entry.Origin);
        EXPECT_EQ(full.StartLine, 2);
        EXPECT_EQ(full.FunctionName, String(functions[i]));
    }
    EXPECT_TRUE(copies[0].SameSource(copies[1]));
}

// Two locations share their source when they hold one record, or when neither holds any.
TEST(NodeLocationTest, SameSourceComparesTheRecordsOfEntryAndNames) {
    const CodeEntry entry{String("class A {}"), String("Game.mv"), nullptr};
    const Token token = TokenOf(entry);
    NodeLocation named(token);
    named.NameScope(String("Game"), String("A"), String("Update"));
    NodeLocation namedAlike(token);
    namedAlike.NameScope(String("Game"), String("A"), String("Update"));
    NodeLocation made;
    made.NameScope(String("Game"), String("A"), String("Update"));

    EXPECT_TRUE(NodeLocation().SameSource(NodeLocation()));
    EXPECT_TRUE(NodeLocation(token).SameSource(NodeLocation(token)));
    EXPECT_TRUE(named.SameSource(namedAlike));
    EXPECT_FALSE(named.SameSource(NodeLocation(token)));
    EXPECT_FALSE(made.SameSource(NodeLocation()));
    EXPECT_FALSE(made.SameSource(named));
    EXPECT_FALSE(NodeLocation(token).SameSource(NodeLocation(TokenOf(entry))));
}

}  // namespace
}  // namespace Mivra
