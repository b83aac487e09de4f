/*
 * Puts script source through a project's check and turns the outcome into objects and text that
 * tests can compare. Code strings become project entries, Run checks them against a module, and
 * the CheckedSource then holds the tree, the built library and the errors for lookups by name,
 * which therefore come after Run. CheckCode and CheckEntries do these steps in order. Annotated
 * prints a checked subtree, and AnnotatedBody goes from source to text in one call. The native
 * library is built once and shared by its users.
 */
#include "CheckSource.hpp"

#include <algorithm>
#include <utility>

#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Field.hpp"
#include "script/types/Property.hpp"
#include "support/String.hpp"

namespace Mivra {

using Vorn::String;

namespace {

void DoNothing(Call&, ExceptionReport&) {}

// Box[T] holds its argument in the field Value.
BoundType* MakeBox(LibraryBuilder& builder, const String&, const String& instanceName,
                   const Vorn::Array<Type*>& arguments, uintptr_t) {
    BoundType* type = builder.CreateBoundType(instanceName, BoundType::ReferenceType, 64, 0);
    builder.AddBoundDefaultConstructor(type, DoNothing);
    // Each argument adds a field under the same name: an instance of Box makes one call here, one
    // of Pair, which shares this function, makes two.
    for (Type* argument : arguments) builder.AddBoundField(type, String("Value"), argument, 0, 0);
    return type;
}

BoundType* Refuse(LibraryBuilder&, const String&, const String&, const Vorn::Array<Type*>&, uintptr_t) {
    return nullptr;
}

Vorn::Array<String> Names(std::initializer_list<const char*> names) {
    Vorn::Array<String> list;
    for (const char* name : names) list.PushBack(String(name));
    return list;
}

LibraryRef BuildNatives() {
    LibraryBuilder builder{String("Natives")};
    builder.AddTemplateInstantiator(String("Box"), MakeBox, Names({"Type"}), 0);
    builder.AddTemplateInstantiator(String("Pair"), MakeBox, Names({"First", "Second"}), 0);
    builder.AddTemplateInstantiator(String("Broken"), Refuse, Names({"Type"}), 0);
    BoundType* sealed = builder.CreateBoundType(String("Sealed"), BoundType::ReferenceType, 8, 0);
    // Sealed gets a default constructor below, so it is this flag and not a lack of constructors
    // that keeps script from creating it.
    sealed->IsCreatableInScript = 0;
    builder.AddBoundDefaultConstructor(sealed, DoNothing);
    BoundType* widget = builder.CreateBoundType(String("Widget"), BoundType::ReferenceType, 8, 0);
    BoundType* gadget = builder.CreateBoundType(String("Gadget"), BoundType::ReferenceType, 8, 0);
    gadget->BaseType = widget;
    builder.AddBoundDefaultConstructor(gadget, DoNothing);
    builder.AddExtensionGetterSetter(widget, String("Doubled"), Core::GetInstance().IntegerType, nullptr, DoNothing, 0);
    builder.AddBoundField(widget, String("Size"), Core::GetInstance().IntegerType, 0, 0);
    // Real here against Integer for the field above: the type of an access to Size tells which of
    // the two the checker found.
    builder.AddExtensionGetterSetter(widget, String("Size"), Core::GetInstance().RealType, nullptr, DoNothing, 0);
    return builder.CreateLibrary();
}

}  // namespace

std::string CheckedSource::FirstError() const { return recorder.errors.empty() ? "" : recorder.errors[0].text; }

// Template instances are found by their full name, such as "Pair[Real]". The list may hold null
// entries, hence the test before the name is read.
ClassNode* CheckedSource::FindClass(const std::string& name) const {
    for (ClassNode* node : tree.Root->Classes)
        if (node != nullptr && Text(node->Name) == name) return node;
    return nullptr;
}

// Null stands for a missing class as well as for a missing function. Of several overloads the one
// listed first is returned.
FunctionNode* CheckedSource::FindFunction(const std::string& className, const std::string& name) const {
    ClassNode* owner = FindClass(className);
    if (owner == nullptr) return nullptr;
    for (FunctionNode* node : owner->Functions)
        if (Text(node->Name) == name) return node;
    return nullptr;
}

BoundType* CheckedSource::FindType(const std::string& name) const {
    return builder.TypesByName.FindValue(String(name.c_str()), nullptr);
}

const Module& CoreModule() {
    static const Module module;
    return module;
}

const Module& NativesModule() {
    // The lambda fills a module that can still change before it becomes the const static one. It
    // runs on the first call only, so later checks share the same native type objects.
    static const Module module = [] {
        Module natives;
        natives.PushBack(BuildNatives());
        return natives;
    }();
    return module;
}

void CheckedSource::AddEntries(const std::vector<std::string>& codes) {
    for (size_t i = 0; i < codes.size(); ++i) {
        std::string origin = codes.size() == 1 ? "Test.mv" : "Test" + std::to_string(i + 1) + ".mv";
        project.AddCodeFromString(String(codes[i].data(), static_cast<uint32_t>(codes[i].size())),
                                  String(origin.c_str()), nullptr);
    }
}

void CheckedSource::Run(const Module& module) { passed = project.Check(record, builder, tokens, module, false); }

// The object lives on the heap because its members point at one another, as the recorder and the
// project do at errors. The mode is set before entries are added, so it holds for the whole check.
std::unique_ptr<CheckedSource> CheckEntries(const std::vector<std::string>& codes, const Module& module,
                                            bool tolerant) {
    auto checked = std::make_unique<CheckedSource>();
    checked->errors.TolerantMode = tolerant;
    checked->AddEntries(codes);
    checked->Run(module);
    return checked;
}

std::unique_ptr<CheckedSource> CheckCode(const std::string& code, const Module& module, bool tolerant) {
    return CheckEntries({code}, module, tolerant);
}

std::string InFunction(const std::string& body) { return "class A { function F() { " + body + " } }"; }

// With count 3, first "class T0 {}" and linked "class T<n> : T<m> {}" the result is "class T0 {}
// class T1 : T0 {} class T2 : T1 {} ". A count of 1 or less gives first alone.
std::string TypeChain(const std::string& first, const std::string& linked, int count, bool deepestFirst) {
    std::vector<std::string> declarations{first};
    for (int n = 1; n < count; ++n) {
        std::string declaration = linked;
        // Both marks are three characters long. The search restarts at the front after each
        // replacement and ends because digits never form a mark.
        for (auto [mark, number] : {std::pair{"<n>", n}, std::pair{"<m>", n - 1}})
            for (size_t at; (at = declaration.find(mark)) != std::string::npos;)
                declaration.replace(at, 3, std::to_string(number));
        declarations.push_back(declaration);
    }
    if (deepestFirst) std::reverse(declarations.begin(), declarations.end());
    std::string code;
    for (const std::string& declaration : declarations) code += declaration + " ";
    return code;
}

// Needs a checked tree, as the type of every expression is read. Children come in the order
// PopulateChildren lists them, which need not be source order: an IfNode shows its statements
// before its condition.
std::string Annotated(SyntaxNode* node) {
    std::string text = Text(node->ToString());
    if (auto* expression = dynamic_cast<ExpressionNode*>(node))
        text += ":" + Text(expression->ResultType->GetTypeName());
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    for (uint32_t i = 0; i < children.Size(); ++i)
        text += (i == 0 ? "(" : ", ") + Annotated(**children[i]) + (i + 1 == children.Size() ? ")" : "");
    return text;
}

// Code that passes must declare a class A with a function F, whose statements are read directly.
std::string AnnotatedBody(const std::string& code) {
    std::unique_ptr<CheckedSource> checked = CheckCode(code);
    if (!checked->passed) return checked->FirstError();
    std::string text;
    for (StatementNode* statement : checked->FindFunction("A", "F")->Statements)
        text += (text.empty() ? "" : " ; ") + Annotated(statement);
    return text;
}

}  // namespace Mivra
