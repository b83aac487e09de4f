#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorRecorder.hpp"
#include "script/compiler/Project.hpp"
#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"

namespace Mivra {

// The Core library alone, and Core followed by a library of native types for tests: the
// templates "Box" (one parameter; its instances have a default constructor and a field Value of
// the argument's type), "Pair" (two) and "Broken" (which refuses), "Sealed" (not creatable in
// script), "Widget" (a class without constructors), "Gadget" (a class derived from Widget, with a
// default constructor), the field Size of Widget and the instance extension properties Doubled
// and Size (which the field hides) of Widget.
const Module& CoreModule();
const Module& NativesModule();

// One check of script source through the project: the tokens the tree points into, the tree,
// the library being built and every error raised.
struct CheckedSource {
    CompilationErrors errors;
    ErrorRecorder recorder{errors};
    Project project{&errors};
    Vorn::Array<Token> tokens;
    SyntaxTree tree;
    TreeRecord record{tree.Root, nullptr};
    LibraryBuilder builder{Vorn::String("Test")};
    bool passed = false;

    // Adds the code as the entry "Test.mv" (or the entries, as "Test1.mv", "Test2.mv" ...).
    void AddEntries(const std::vector<std::string>& codes);
    // Checks what was added.
    void Run(const Module& module = NativesModule());

    // The first error's whole text in style 0; empty when none was raised.
    std::string FirstError() const;
    // The class or template instance of the name in the tree; null when there is none.
    ClassNode* FindClass(const std::string& name) const;
    // The first function of the name in the class of the name.
    FunctionNode* FindFunction(const std::string& className, const std::string& name) const;
    BoundType* FindType(const std::string& name) const;
};

// Checks the code as the entries above; in tolerant mode every stage runs to its end.
std::unique_ptr<CheckedSource> CheckCode(const std::string& code, const Module& module = NativesModule(),
                                         bool tolerant = false);
std::unique_ptr<CheckedSource> CheckEntries(const std::vector<std::string>& codes,
                                            const Module& module = NativesModule(), bool tolerant = false);

// The code as the body of the function F of the class A.
std::string InFunction(const std::string& body);

// Declarations on one line of the types numbered 0 to count - 1: first declares type 0, linked
// each other one, with <n> standing for its number and <m> for the number before it. Type 0
// comes first, or with deepestFirst last, after the others from the highest number down.
std::string TypeChain(const std::string& first, const std::string& linked, int count, bool deepestFirst = false);

// The subtree as text: each node's text, with ":" and the type of an expression, and its
// children in parentheses.
std::string Annotated(SyntaxNode* node);
// The statements of the function F of the class A, annotated and joined by " ; "; the first
// error's text when the code does not check.
std::string AnnotatedBody(const std::string& code);

}  // namespace Mivra
