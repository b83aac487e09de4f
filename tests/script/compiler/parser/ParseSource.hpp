#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Token.hpp"
#include "script/compiler/TokenStore.hpp"
#include "script/compiler/parser/Parser.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/compiler/ErrorRecorder.hpp"

namespace Mivra {

// One parse of script source: the tokens the tree points into with the store that holds their
// texts and entries, the tree, and every error raised.
struct ParsedSource {
    CompilationErrors errors;
    ErrorRecorder recorder{errors};
    TokenStore store;
    Vorn::Array<Token> tokens;
    SyntaxTree tree;
    TreeRecord record{tree.Root, nullptr};

    RootNode* Root() const { return tree.Root; }
    ClassNode* FirstClass() const { return Root()->Classes.Size() != 0 ? Root()->Classes[0] : nullptr; }
    // The statements of the first function of the first class.
    const NodeList<StatementNode>& Body() const;
    // The text of each raised error's code name.
    std::vector<std::string> ErrorNames() const;
};

struct ParseOptions {
    bool expressionMode = false;
    bool tolerant = false;
    bool reportOnlyFirstError = true;
};

// Tokenizes the code as the entry "Test.mv" (or the entries, one per code text) and parses it.
std::unique_ptr<ParsedSource> Parse(const std::string& code, ParseOptions options = {});
std::unique_ptr<ParsedSource> ParseEntries(const std::vector<std::string>& codes, ParseOptions options = {});

// The one expression of the code, parsed in expression mode, as a tree text; the errors' names
// when it did not parse.
std::string ExpressionText(const std::string& code);
// The whole tree of the code, parsed in program mode; the errors' names when it did not parse.
std::string ProgramText(const std::string& code);
// The statements of the code, placed in the body of a function, as tree texts joined by " ; ".
std::string StatementsText(const std::string& code);

}  // namespace Mivra
