#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "syntax/SyntaxSamples.hpp"
#include "script/compiler/CommentAssignment.hpp"
#include "script/compiler/Project.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"

namespace Mivra {
namespace {

using SyntaxSamples::CollectComments;
using Texts = std::vector<std::string>;

// The entries are read as "A.mv", "B.mv" ... into one tree. A tree whose types are not known to
// lie within their lines has every node offered to the comments.
Texts AssignAndCollect(const std::vector<std::string>& entries, bool offerEveryNode = false) {
    CompilationErrors errors;
    Vorn::Array<Token> tokens;
    Vorn::Array<Token> comments;
    TokenStore store;
    Tokenizer tokenizer(&errors, store);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string origin = std::string(1, static_cast<char>('A' + i)) + ".mv";
        EXPECT_TRUE(tokenizer.Tokenize(
            CodeEntry{Vorn::String(entries[i].c_str()), Vorn::String(origin.c_str()), nullptr}, tokens, comments));
    }
    tokens.PushBack(tokenizer.EndToken);
    SyntaxTree tree;
    TreeRecord record{tree.Root, nullptr};
    Parser(&errors).ParseTokens(tokens, record, false);
    EXPECT_FALSE(errors.WasError);
    if (offerEveryNode) tree.Root->TypesWithinTheirLines = false;
    AssignComments(tree.Root, comments);
    Texts found;
    CollectComments(tree.Root, nullptr, found);
    return found;
}

TEST(CommentAssignmentTest, EachCommentGoesToTheFirstNodeOnItsLineOrTheNearestLineBelow) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        Texts found;
    };
    const Case cases[] = {
        {"above the first node, with a blank line between",
         {"//One\n\n//Two\nclass A {}\n"},
         {"Class A: One | Two"}},
        {"between nodes, and none after the last line",
         {"class A {\n  var X : Integer;\n  //Y\n  var Y : Integer;\n}\n//Dropped\n"},
         {"Y: Y"}},
        {"on a line of several nodes: the outermost",
         {"class A {\n  function F() : Integer { return 1 + 2 * 3; } //F\n}\n"},
         {"Function F: F"}},
        {"inside an expression that spans lines: the first node of the next line",
         {"class A {\n  function F() : Integer {\n    return 1 +\n      //Product\n      2 * 3;\n  }\n}\n"},
         {"*: Product"}},
        {"below an attribute's inside: the node the attribute is on",
         {"class A {\n  [Tag(1,\n  //G\n  2)] function G() {}\n}\n"},
         {"Function G: G"}},
        {"in several origins: each within its own",
         {"//A1\nclass A {}\n//A2\n", "\n\n//B1\nclass B {\n  //B2\n  var X : Integer;\n}\n"},
         {"Class A: A1", "Class B: B1", "X: B2"}},
        {"an origin whose comments come after all its nodes gives none",
         {"class A {}\n//After A\n", "//B\nclass B {}\n"},
         {"Class B: B"}},
    };
    for (const Case& test : cases) EXPECT_EQ(AssignAndCollect(test.entries), test.found) << test.name;
}

// A comment goes to the first node of the walk on its line, which is the outermost one even
// where a child starts at the same character, or inside an expression that spans lines.
TEST(CommentAssignmentTest, CommentsGoToTheFirstNodeOfTheWalkOnTheirLine) {
    const std::string code =
        "class A {\n"
        "  function F() {\n"
        "    // The assignment, not its target.\n"
        "    this.X = 1 + 2;\n"
        "    var y = this.G(1,\n"
        "      // The sum that starts the line.\n"
        "      2 * 3 + 4);\n"
        "  }\n"
        "  [Tag(1 +\n"
        "  // Below an attribute's inside.\n"
        "  2)] function G(a : Integer, b : Integer) : Integer { return a; }\n"
        "  var X : Integer; // Beside X.\n"
        "}\n";
    EXPECT_EQ(AssignAndCollect({code}), (Texts{"X:  Beside X.", "=:  The assignment, not its target.",
                                              "+:  The sum that starts the line.",
                                              "Function G:  Below an attribute's inside."}));
}

TEST(CommentAssignmentTest, WithoutCommentsEveryNodeIsStillLinkedToItsParent) {
    EXPECT_EQ(AssignAndCollect({"class A {\n  [Tag(1)] function F() : Integer { return 1 + 2; }\n}\n"}), Texts{});
}

// The sample programs with comments placed around their nodes in several ways, some spread over
// several entries: looking only at the types whose lines hold comments places each comment as
// offering every node does.
TEST(CommentAssignmentTest, TypesAreSearchedOnlyWhereTheirLinesHoldComments) {
    std::vector<std::vector<std::string>> programs;
    for (const auto& file : std::filesystem::directory_iterator("tests/script/compiler/parser/Samples")) {
        std::ifstream stream(file.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        std::string above, beside, sparse, firstHalf, secondHalf;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string number = std::to_string(i);
            above += "// above " + number + "\n" + lines[i] + "\n";
            beside += lines[i] + " // beside " + number + "\n";
            sparse += (i % 7 == 3 ? "\n  // sparse " + number + "\n\n" : "") + lines[i] + "\n";
            (i < lines.size() / 2 ? firstHalf : secondHalf) += lines[i] + (i % 5 == 0 ? " // half\n" : "\n");
        }
        programs.push_back({above});
        programs.push_back({beside});
        programs.push_back({sparse, above});
        programs.push_back({firstHalf, secondHalf});
    }
    // A member access that starts below its object is offered before it.
    programs.push_back({"class A {\n  function F() {\n    var v =\n      x // x\n      .Y;\n  }\n}\n"});
    for (const std::vector<std::string>& entries : programs)
        EXPECT_EQ(AssignAndCollect(entries), AssignAndCollect(entries, true)) << entries[0];
}

}  // namespace
}  // namespace Mivra
