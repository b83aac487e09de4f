/*
 * Checks how a Project takes in code entries, from files or strings, and how a check turns them
 * into tokens, types, descriptions and errors. Most tests hand source text to CheckEntries or
 * CheckCode and then look at the result they return, which carries the pass flag, the recorded
 * errors, the tokens and the library builder. One test calls Project::Check itself, because it
 * needs two projects that share a single CompilationErrors, and the last one measures what stays
 * alive after checks that pass and checks that fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/CheckSource.hpp"
#include "common/ScratchFolder.hpp"
#include "script/LiveObjectCheck.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Field.hpp"

namespace Mivra {
namespace {

using Vorn::String;

TEST(ProjectTest, FilesAreAddedWithTheirNamesAsOrigins) {
    TestSupport::ScratchFolder folder("project");
    std::string path = folder.Write("Player.mv", "class Player {}\r\n");
    CompilationErrors errors;
    Project project(&errors);
    int userData = 0;
    // A file that cannot be read is reported through the return value alone: no entry is added and
    // WasError stays unset.
    EXPECT_FALSE(project.AddCodeFromFile(String((folder.Path() / "Missing.mv").c_str()), &userData));
    EXPECT_EQ(project.GetEntries().Size(), 0u);
    EXPECT_FALSE(errors.WasError);
    ASSERT_TRUE(project.AddCodeFromFile(String(path.c_str()), &userData));
    ASSERT_EQ(project.GetEntries().Size(), 1u);
    const CodeEntry& entry = *project.GetEntries()[0];
    EXPECT_EQ(Text(entry.Origin), path);
    // The file was written with CR LF, yet the entry holds a plain LF, so positions in the code do
    // not count the CR.
    EXPECT_EQ(Text(entry.Code), "class Player {}\n");
    EXPECT_EQ(entry.UserData, &userData);
}

TEST(ProjectTest, CommentsDescribeTheOutermostNodeOnTheirLineOrTheNextLineWithOne) {
    auto checked =
        CheckEntries({"// Moves.\nclass A {\n  var X : Integer; // On X's line.\n\n  // Below X.\n"
                      "  // And more.\n\n  var Y : Integer;\n  [Tag] // On an attribute's line.\n"
                      "  var Z : Integer;\n}\n// After the last node.",
                      "// Another file.\n\n\nenum E { V }"});
    ASSERT_TRUE(checked->passed) << checked->FirstError();
    BoundType* a = checked->FindType("A");
    EXPECT_EQ(Text(a->Description), "Moves.");
    EXPECT_EQ(Text(a->GetInstanceField(String("X"))->Description), "On X's line.");
    EXPECT_EQ(Text(a->GetInstanceField(String("Y"))->Description), "Below X.\nAnd more.");
    EXPECT_EQ(Text(a->GetInstanceField(String("Z"))->Description), "On an attribute's line.");
    EXPECT_EQ(Text(checked->FindType("E")->Description), "Another file.");
}

TEST(ProjectTest, EveryCheckStartsWithoutAnError) {
    CompilationErrors errors;
    Project broken(&errors);
    broken.AddCodeFromString(String("class A { var X : Nothing; }"), String("Broken.mv"), nullptr);
    Project sound(&errors);
    sound.AddCodeFromString(String("class A { var X : Integer; }"), String("Sound.mv"), nullptr);
    // The broken project runs on both sides of the sound one: the sound check must pass although
    // the shared errors object has just recorded a failure, and the broken one must fail again
    // afterwards.
    for (Project* project : {&broken, &sound, &broken}) {
        Vorn::Array<Token> tokens;
        SyntaxTree tree;
        TreeRecord record{tree.Root, nullptr};
        LibraryBuilder builder{String("Test")};
        EXPECT_EQ(project->Check(record, builder, tokens, CoreModule(), false), project == &sound);
        // Class A is entered in the builder even when the type of its field cannot be resolved.
        EXPECT_EQ(builder.TypesByName.Count(), 1u);
    }
}

TEST(ProjectTest, ATokenizingErrorInOneFileStopsTheCheckAfterEveryFileIsRead) {
    auto checked = CheckEntries({"class A { var X : Integer = 1 # 2; }", "class B {}"});
    EXPECT_FALSE(checked->passed);
    ASSERT_EQ(checked->recorder.errors.size(), 1u);
    EXPECT_EQ(checked->recorder.errors[0].code, ErrorCode::UnidentifiedSymbol);
    ASSERT_GE(checked->tokens.Size(), 2u);
    EXPECT_EQ(Text((*checked->tokens[checked->tokens.Size() - 2]).Location().Origin), "Test2.mv");
    // No type was built, so the check ended before the stage that enters types, unlike a failure
    // over an unknown field type.
    EXPECT_EQ(checked->builder.TypesByName.Count(), 0u);
}

// Compiling leaves nothing behind once its tokens, tree and library are gone, also when the
// check fails half way.
TEST(ProjectTest, CheckingTwiceLeavesNothingLive) {
    const std::string program =
        "// A sample of everything the checker makes.\n"
        "class Holder[T] { var Value : T; function Get() : T { return this.Value; } }\n"
        "[Tag(\"x\", 1)] class A {\n"
        "  sends Ticked : Integer;\n"
        "  var H : Holder[Real]; var B : Box[Integer];\n"
        "  var P : Real { get { return 1; } set { } }\n"
        "  constructor(n : Integer) { }\n"
        "  function F(r : Real) : Real {\n"
        "    var s = \"n`r`\"; var i : Real = 2; this.P = i + 1;\n"
        "    foreach (var c in R()) { if (c > 2) { break; } }\n"
        "    while (true) { return r as Integer; }\n"
        "    return this.H.Get();\n"
        "  }\n"
        "}\n"
        "class R { var I : Integer; var All : R { get { return this; } } var IsNotEmpty : Boolean { get { return "
        "false; } } var Current : Integer { get { return this.I; } } function MoveNext() { } }\n"
        "flags F { X, Y }\n";
    // The failing class comes last, so the check has the whole sample before it when it fails.
    const std::string failing = program + "class Z { function G() { var q = nothing; } }";
    // The first check fills the tables that live as long as the process.
    EXPECT_TRUE(CheckCode(program)->passed);
    for (int round = 0; round < 2; ++round) {
        // Declared before the results so that it is destroyed after them; by then the tokens, tree
        // and library of this round must be gone.
        LiveObjectCheck check;
        auto checked = CheckCode(program);
        EXPECT_TRUE(checked->passed) << checked->FirstError();
        EXPECT_FALSE(CheckCode(failing)->passed);
    }
}

}  // namespace
}  // namespace Mivra
