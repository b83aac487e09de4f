#pragma once

#include <memory>

#include "script/compiler/CodeEntry.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/Token.hpp"
#include "script/compiler/TokenStore.hpp"
#include "script/compiler/parser/Parser.hpp"
#include "support/Array.hpp"
#include "support/EventHandler.hpp"
#include "support/String.hpp"

namespace Mivra {

class LibraryBuilder;
class LibraryRef;
class Module;
class RootNode;

// The entry point of the compiler: the script sources of one library, as code entries in the
// order added, and the sink their errors go to. While it is checked the project sends
// "TypeParsed" through its own event handler, one event per script type.
class Project : public EventHandler {
public:
    // The sink is not owned.
    explicit Project(CompilationErrors* errors) : Errors(errors) {}

    void AddCodeFromString(const Vorn::String& code, const Vorn::String& origin, void* userData);
    // The whole text file, with its name as the origin; false, and nothing added, when it cannot
    // be read. No compile error is raised for it.
    bool AddCodeFromFile(const Vorn::String& fileName, void* userData);

    // Compiles the code entries, against the libraries of the module, into a new library of
    // the name: the front of the compilation below, then the code generator. The library keeps
    // copies of the code entries. An empty reference when any stage raised an error; the errors
    // went to the sink as they arose. In expression mode the code is one expression, which
    // becomes the body of the static function "[ExpressionMain]" of the class
    // "[ExpressionProgram]".
    LibraryRef Compile(const Vorn::String& libraryName, const Module& module, bool expressionMode);

    // The front of a compilation: tokenizes every entry into one token stream, parses it into
    // the tree, attaches comments to the nodes they precede and runs the type checker, which
    // makes the script's types and members through the builder. Every compilation starts
    // without an error; each stage runs only when the ones before raised none. The tokens are
    // freed once parsed: the nodes keep copies of what they read. Tokens that a failed tokenizing
    // leaves stay valid until the next check or the project goes. True when no stage raised an error.
    bool Check(TreeRecord& tree, LibraryBuilder& builder, Vorn::Array<Token>& tokens, const Module& module,
               bool expressionMode);

    const Vorn::Array<CodeEntry>& GetEntries() const { return Entries; }

private:
    // Check, then code generation into the builder's functions; false when Check failed.
    bool CheckAndGenerate(LibraryBuilder& builder, const Module& module, bool expressionMode);
    bool Parse(TreeRecord& tree, Vorn::Array<Token>& tokens, bool expressionMode);
    bool Tokenize(Vorn::Array<Token>& tokens, Vorn::Array<Token>& comments, TokenStore& store);

    // Not owned.
    CompilationErrors* Errors;
    Vorn::Array<CodeEntry> Entries;
    // The texts and entries of the tokens being parsed, and of those that a failed tokenizing
    // leaves, until the next check.
    std::unique_ptr<TokenStore> TokenTexts;
};

}  // namespace Mivra
