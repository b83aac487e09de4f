#include "script/compiler/Project.hpp"

#include <algorithm>

#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/codegen/CodeGenerator.hpp"
#include "script/compiler/syntax/SyntaxTree.hpp"
#include "script/types/DynamicCast.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "support/HashMap.hpp"
#include "support/StringFile.hpp"

namespace Mivra {

using Vorn::String;

namespace {

struct LineNode {
    int32_t Line;
    SyntaxNode* Node;
};

using NodesByOrigin = Vorn::HashMap<String, Vorn::Array<LineNode>>;

// Every node but attributes and what lies below them, a node before its children.
void CollectNodesByLine(NodesByOrigin& origins, SyntaxNode* node) {
    if (DynamicCast<AttributeNode>(node) != nullptr) return;
    origins[node->Location.Origin()].PushBack({node->Location.StartLine, node});
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    for (SyntaxNode** child : children) CollectNodesByLine(origins, *child);
}

}  // namespace

void Project::AddCodeFromString(const String& code, const String& origin, void* userData) {
    Entries.PushBack({code, origin, userData});
}

bool Project::AddCodeFromFile(const String& fileName, void* userData) {
    String code;
    if (!Vorn::ReadFileIntoString(fileName, code)) return false;
    AddCodeFromString(code, fileName, userData);
    return true;
}

LibraryRef Project::Compile(const String& libraryName, const Module& module, bool expressionMode) {
    // Destroyed in reverse order: the tree first, whose nodes point into the tokens, then the
    // tokens, then the builder, which takes a library that was not created with it.
    LibraryBuilder builder(libraryName);
    builder.GetLibrary()->Entries = Entries;
    Vorn::Array<Token> tokens;
    SyntaxTree tree;
    TreeRecord record{tree.Root, nullptr};
    if (!Check(record, builder, tokens, module, expressionMode)) return LibraryRef();
    SyntaxNode* root = tree.Root;
    CodeGenerator generator;
    return generator.Generate(&root, builder);
}

bool Project::Check(TreeRecord& tree, LibraryBuilder& builder, Vorn::Array<Token>& tokens, const Module& module,
                    bool expressionMode) {
    TypeChecker checker(Errors);
    if (!Parse(tree, tokens, expressionMode)) return false;
    checker.Check(tree.Root, builder, this, module);
    // The implicit casts that the checker inserted get their parents too.
    FixParentPointers(tree.Root, nullptr);
    return !Errors->WasError;
}

bool Project::Parse(TreeRecord& tree, Vorn::Array<Token>& tokens, bool expressionMode) {
    Vorn::Array<Token> comments;
    if (!Tokenize(tokens, comments)) return false;
    Parser parser(Errors);
    parser.ParseTokens(tokens, tree, expressionMode);
    AssignComments(tree.Root, comments);
    FixParentPointers(tree.Root, nullptr);
    return !Errors->WasError;
}

// An error in one entry still lets the entries after it be read.
bool Project::Tokenize(Vorn::Array<Token>& tokens, Vorn::Array<Token>& comments) {
    Errors->WasError = false;
    Tokenizer tokenizer(Errors);
    for (const CodeEntry& entry : Entries) tokenizer.Tokenize(entry, tokens, comments);
    tokens.PushBack(tokenizer.EndToken);
    return !Errors->WasError;
}

void AssignComments(RootNode* root, const Vorn::Array<Token>& comments) {
    NodesByOrigin origins;
    CollectNodesByLine(origins, root);
    // By line, the outermost node of a line (the first met) first.
    for (auto& origin : origins)
        std::stable_sort(origin.value.begin(), origin.value.end(),
                         [](const LineNode& a, const LineNode& b) { return a.Line < b.Line; });
    for (const Token& comment : comments) {
        const auto* origin = origins.FindPair(comment.Location().Origin);
        if (origin == nullptr) continue;
        const Vorn::Array<LineNode>& nodes = origin->value;
        const LineNode* next = std::lower_bound(nodes.begin(), nodes.end(), comment.Line,
                                                [](const LineNode& node, int32_t line) { return node.Line < line; });
        if (next != nodes.end()) next->Node->Comments.PushBack(comment.Text);
    }
}

}  // namespace Mivra
