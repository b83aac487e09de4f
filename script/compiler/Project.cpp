#include "script/compiler/Project.hpp"

#include "platform/os/PageMemory.hpp"
#include "script/compiler/CommentAssignment.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/checker/TypeChecker.hpp"
#include "script/compiler/codegen/CodeGenerator.hpp"
#include "script/compiler/syntax/SyntaxTree.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "support/StringFile.hpp"

namespace Mivra {

using Vorn::String;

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
    CodeGenerator(Errors).GenerateCode(&root, builder);
    return !Errors->WasError;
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

}  // namespace Mivra
