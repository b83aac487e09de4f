#include "script/compiler/Project.hpp"

#include <algorithm>

#include "platform/os/PageMemory.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/codegen/CodeGenerator.hpp"
#include "script/compiler/syntax/SyntaxTree.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/TypeId.hpp"
#include "support/HashMap.hpp"
#include "support/StringFile.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// For each line of one origin, the first node met in a walk of the tree whose location starts
// on that line or, once filled, on the nearest line below it that has one. Lines count from 1.
using NodesByLine = Vorn::Array<SyntaxNode*>;
using NodesByOrigin = Vorn::HashMap<String, NodesByLine>;

// Records every node but attributes and what lies below them, a node before its children,
// and links every node to its parent on the same walk. Nodes mostly share the origin of the
// node met before them, whose table is kept at hand.
class LineCollector {
public:
    explicit LineCollector(NodesByOrigin& origins) : origins(origins) {}

    // Walks the tree from a stack of the slots still to visit rather than by recursion, the
    // next slot last: a node's children are pushed in reverse and linked to it at once.
    void Collect(SyntaxNode* root) {
        BoundType* const attributeType = TypeId<AttributeNode>();
        root->Parent = nullptr;
        SyntaxNode* rootSlot = root;
        Vorn::Array<SyntaxNode**> pending;
        pending.PushBack(&rootSlot);
        while (pending.Size() != 0) {
            SyntaxNode* node = **pending.Back();
            pending.PopBack();
            if (node->GetDerivedType() == attributeType) {
                FixParentPointers(node, node->Parent);
                continue;
            }
            Record(node);
            const uint32_t firstChild = pending.Size();
            node->PopulateChildren(pending);
            std::reverse(pending.begin() + firstChild, pending.end());
            for (uint32_t i = firstChild; i < pending.Size(); ++i) (**pending[i])->Parent = node;
        }
    }

private:
    void Record(SyntaxNode* node) {
        const int32_t line = node->Location.StartLine;
        if (line < 1) return;
        // Nodes read from one entry hold the very same origin, found equal without comparing.
        const String& nodeOrigin = node->Location.Origin();
        if (&nodeOrigin != lastOrigin) {
            if (lines == nullptr || !(origin == nodeOrigin)) {
                origin = nodeOrigin;
                lines = &origins[origin];
            }
            lastOrigin = &nodeOrigin;
        }
        const auto index = static_cast<uint32_t>(line);
        if (index >= lines->Size()) {
            // Resize alone grows to the exact size: doubling keeps the growth linear.
            if (index >= lines->Capacity()) lines->SetCapacity(std::max(index + 1, lines->Capacity() * 2));
            lines->Resize(index + 1);
        }
        if (*(*lines)[index] == nullptr) *(*lines)[index] = node;
    }

    NodesByOrigin& origins;
    String origin;
    // Where the origin of the node recorded last is held.
    const String* lastOrigin = nullptr;
    NodesByLine* lines = nullptr;
};

// Gives each empty line the node of the nearest line below it.
void FillFromBelow(NodesByLine& lines) {
    for (uint32_t i = lines.Size(); i-- > 1;)
        if (*lines[i - 1] == nullptr) *lines[i - 1] = *lines[i];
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
    // The builder outlives the tree and the tokens, and takes a library that was not created
    // with it when it is destroyed.
    LibraryBuilder builder(libraryName);
    builder.GetLibrary()->Entries = Entries;
    if (!CheckAndGenerate(builder, module, expressionMode)) return LibraryRef();
    return builder.CreateLibrary();
}

bool Project::CheckAndGenerate(LibraryBuilder& builder, const Module& module, bool expressionMode) {
    // The tokens are freed once parsed and the tree when this returns, both before the library
    // is created, which then reuses their memory.
    Vorn::Array<Token> tokens;
    SyntaxTree tree;
    TreeRecord record{tree.Root, nullptr};
    if (!Check(record, builder, tokens, module, expressionMode)) return false;
    SyntaxNode* root = tree.Root;
    CodeGenerator().GenerateCode(&root, builder);
    return true;
}

bool Project::Check(TreeRecord& tree, LibraryBuilder& builder, Vorn::Array<Token>& tokens, const Module& module,
                    bool expressionMode) {
    TypeChecker checker(Errors);
    if (!Parse(tree, tokens, expressionMode)) return false;
    // The nodes that the checker adds, implicit casts and copies of templates, come linked to
    // their parents.
    checker.Check(tree.Root, builder, this, module);
    return !Errors->WasError;
}

bool Project::Parse(TreeRecord& tree, Vorn::Array<Token>& tokens, bool expressionMode) {
    TokenTexts = std::make_unique<TokenStore>();
    Vorn::Array<Token> comments;
    if (!Tokenize(tokens, comments, *TokenTexts)) return false;
    Parser parser(Errors);
    parser.ParseTokens(tokens, tree, expressionMode);
    // The tree keeps copies of what it reads of the tokens, which are freed before checking.
    Vorn::Array<Token>().Swap(tokens);
    AssignComments(tree.Root, comments);
    TokenTexts.reset();
    return !Errors->WasError;
}

// An error in one entry still lets the entries after it be read. The array gets room for the
// tokens of every entry, and the End token, at once, reckoned as the tokenizer reckons one
// entry's, so that a project of many entries does not regrow it and copy its tokens.
bool Project::Tokenize(Vorn::Array<Token>& tokens, Vorn::Array<Token>& comments, TokenStore& store) {
    Errors->WasError = false;
    uint32_t codeSize = 0;
    for (const CodeEntry& entry : Entries) codeSize += entry.Code.Size();
    const uint32_t expectedTokens = codeSize / 3 + 1;
    if (tokens.Capacity() < expectedTokens) {
        tokens.SetCapacity(expectedTokens);
        Platform::AdviseHugePages(tokens.begin(), size_t{tokens.Capacity()} * sizeof(Token));
    }
    Tokenizer tokenizer(Errors, store);
    for (const CodeEntry& entry : Entries) tokenizer.Tokenize(entry, tokens, comments);
    tokens.PushBack(tokenizer.EndToken);
    return !Errors->WasError;
}

void AssignComments(RootNode* root, const Vorn::Array<Token>& comments) {
    if (comments.Size() == 0) {
        FixParentPointers(root, nullptr);
        return;
    }
    NodesByOrigin origins;
    LineCollector(origins).Collect(root);
    for (auto& origin : origins) FillFromBelow(origin.value);
    // A comment describes the outermost node of its line (the first met), or else of the
    // nearest line below it that has a node.
    for (const Token& comment : comments) {
        const auto* origin = origins.FindPair(comment.Location().Origin);
        if (origin == nullptr) continue;
        const NodesByLine& lines = origin->value;
        const auto line = static_cast<uint32_t>(comment.Line < 1 ? 1 : comment.Line);
        if (line < lines.Size()) (*lines[line])->Comments.PushBack(comment.Text());
    }
}

}  // namespace Mivra
