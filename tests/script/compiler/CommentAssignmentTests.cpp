#include <gtest/gtest.h>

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

// The entries are read as "A.mv", "B.mv" ... into one tree.
Texts AssignAndCollect(const std::vector<std::string>& entries) {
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

}  // namespace
}  // namespace Mivra
