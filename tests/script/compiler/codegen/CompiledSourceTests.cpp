#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "EmittedCode.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Project.hpp"
#include "script/library/console/Console.hpp"
#include "script/library/console/ConsoleEvent.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

// The code generator on source that went through the whole front of the pipeline: the
// instruction sequences of operator, cast and loop forms, where instructions are located, and
// the compile road itself.

namespace Mivra {
namespace {

using I = Instruction;
using Vorn::String;

// One compilation of source through a project, linked into a state with the Core library.
class Compiled : public EventHandler {
public:
    explicit Compiled(const std::string& code, bool expressionMode = false) {
        ConnectMemberFunction(&errors, String("CompilationError"), &Compiled::OnError, this);
        Project project(&errors);
        project.AddCodeFromString(String(code.c_str()), String("Test.mv"), nullptr);
        library = project.Compile(String("Test"), Module(), expressionMode);
        if (library.IsEmpty()) return;
        Module linked;
        linked.PushBack(library);
        state = linked.Link();
        ConnectMemberFunction(&ConsoleEventHandler(), String("ConsoleWrite"), &Compiled::OnWrite, this);
    }
    ~Compiled() override { delete state; }

    // The static function of the class; null when there is none.
    Function* Find(const char* className, const char* name) const {
        BoundType* type = library->TypesByName.FindValue(String(className), nullptr);
        if (type == nullptr) return nullptr;
        const Vorn::Array<Function*>* overloads = type->GetOverloadedStaticFunctions(String(name));
        return overloads != nullptr && overloads->Size() != 0 ? *(*overloads)[0] : nullptr;
    }
    Function* Find(const char* name) const { return Find("Program", name); }

    // Runs the static function without arguments; what it wrote to the console.
    std::string Run(Function* function) {
        output.clear();
        ExceptionReport report;
        Call call(function, state);
        call.Invoke(report);
        EXPECT_FALSE(report.HasPendingException());
        return output;
    }

    CompilationErrors errors;
    LibraryRef library;
    ExecutableState* state = nullptr;
    std::string firstError;
    std::string output;

private:
    void OnError(ErrorEvent* event) {
        if (firstError.empty()) firstError = event->GetFormattedMessage(0).Data();
    }
    void OnWrite(ConsoleEvent* event) { output.append(event->Text.Data(), event->Text.Size()); }
};

// The index of the record with the opcode, the first one or as many later as skip says; -1
// when there is none.
int32_t IndexOf(const Function* function, Instruction opcode, int32_t skip = 0) {
    std::vector<Instruction> opcodes = Opcodes(function);
    for (size_t i = 0; i < opcodes.size(); ++i)
        if (opcodes[i] == opcode && skip-- == 0) return static_cast<int32_t>(i);
    return -1;
}

std::string Program(const std::string& members) { return "class Program\n{\n" + members + "\n}\n"; }

// An operand is exchanged into the order the operator's row was registered for: the vector
// comes first, so its code runs before the literal's.
TEST(CompiledSourceTest, OperandsOfAMirroredRowAreExchanged) {
    Compiled compiled(Program("[Static] function F(v : Integer2) : Integer2 { return 3 * v; }"));
    ASSERT_FALSE(compiled.library.IsEmpty()) << compiled.firstError;
    const Function* function = compiled.Find("F");
    int32_t multiply = IndexOf(function, I::ScalarMultiplyInteger2);
    ASSERT_GE(multiply, 0);
    const auto& record = RecordAt<BinaryInstruction>(function, static_cast<uint32_t>(multiply));
    EXPECT_EQ(record.Left.Kind, OperandKind::Local);
    EXPECT_EQ(record.Left.Offset, function->FunctionType->Parameters[0]->StackOffset);
    EXPECT_EQ(record.Right.Kind, OperandKind::Constant);
}

// A cast that reuses the value emits nothing; a primitive one converts into a new slot, here
// the return slot that the value goes to.
TEST(CompiledSourceTest, CastsEmitOnlyWhatTheConversionNeeds) {
    Compiled compiled("enum Color { Red, Green }\n" +
                      Program("[Static] function E(c : Color) : Integer { return c as Integer; }\n"
                              "[Static] function R(r : Real) : Integer { return r as Integer; }"));
    ASSERT_FALSE(compiled.library.IsEmpty()) << compiled.firstError;
    EXPECT_EQ(Opcodes(compiled.Find("E")), (std::vector<Instruction>{I::CopyInteger, I::Return}));
    const Function* real = compiled.Find("R");
    EXPECT_EQ(Opcodes(real), (std::vector<Instruction>{I::ConvertRealToInteger, I::Return}));
    EXPECT_EQ(RecordAt<UnaryInstruction>(real, 0).ResultLocal, 0);
}

// A do-while whose iterations have scopes falls through past its final EndScope, which only a
// break runs.
TEST(CompiledSourceTest, ADoWhileFallsThroughPastTheEndScopeThatBreaksRun) {
    Compiled compiled(Program(
        "[Static] function Ten() : String { return \"10\"; }\n"
        "[Static] function Main() {\n"
        "  var i = 0;\n"
        "  do { var ten = Program.Ten(); i += ten.ByteCount * 5; if (i > 25) { break; } } while (i < 100)\n"
        "  Console.WriteLine(i);\n"
        "}"));
    ASSERT_FALSE(compiled.library.IsEmpty()) << compiled.firstError;
    const Function* main = compiled.Find("Main");
    std::vector<Instruction> opcodes = Opcodes(main);
    int32_t repeat = IndexOf(main, I::IfTrueRelativeGoTo);
    ASSERT_GE(repeat, 0);
    EXPECT_EQ(opcodes[static_cast<size_t>(repeat) - 1], I::EndScope);
    ASSERT_EQ(opcodes[static_cast<size_t>(repeat) + 1], I::RelativeGoTo);
    EXPECT_EQ(opcodes[static_cast<size_t>(repeat) + 2], I::EndScope);
    const auto& exit = RecordAt<ValueInstruction>(main, static_cast<uint32_t>(repeat) + 1);
    EXPECT_EQ(exit.JumpOffset, static_cast<int32_t>(sizeof(ValueInstruction) + sizeof(BareInstruction)));
    EXPECT_EQ(compiled.Run(compiled.Find("Main")), "30\n");
}

// A null given where a delegate is expected is copied as a whole delegate, whatever the null's
// own type: into a variable, a field, a parameter and a return value. A static function's
// delegate is a constant too.
TEST(CompiledSourceTest, NullGivenForADelegateIsCopiedAsADelegate) {
    Compiled compiled(
        "class Holder { var Action : delegate () = null; }\n" +
        Program("[Static] function Take(action : delegate ()) : Boolean { return action == null; }\n"
                "[Static] function Give() : delegate () { return null; }\n"
                "[Static] function Main() {\n"
                "  var action : delegate () = null;\n"
                "  var holder = new Holder();\n"
                "  holder.Action = Program.Main;\n"
                "  holder.Action = null;\n"
                "  Console.WriteLine(Program.Take(null), Program.Give() == action, holder.Action == null);\n"
                "}"));
    ASSERT_FALSE(compiled.library.IsEmpty()) << compiled.firstError;
    const Function* holder = compiled.library->TypesByName.FindValue(String("Holder"), nullptr)->PreConstructor;
    int32_t nullCopies = 0;
    const std::vector<const Function*> functions{compiled.Find("Main"), compiled.Find("Give"), holder};
    for (const Function* function : functions) {
        std::vector<Instruction> opcodes = Opcodes(function);
        for (uint32_t i = 0; i < opcodes.size(); ++i) {
            const auto& copy = RecordAt<CopyInstruction>(function, i);
            // The copy after a call's preparation is of the constant delegate's this handle.
            bool thisCopy = i > 0 && opcodes[i - 1] == I::PrepForFunctionCall;
            bool fromConstant = GetInstructionSize(opcodes[i]) == sizeof(CopyInstruction) &&
                                copy.Source.Kind == OperandKind::Constant;
            if (!fromConstant || thisCopy) continue;
            EXPECT_EQ(opcodes[i], I::CopyDelegate);
            ++nullCopies;
        }
    }
    EXPECT_EQ(nullCopies, 6) << "a variable, a field twice, a parameter, a return value and the constant "
                                "delegate of a static function";
    EXPECT_EQ(compiled.Run(compiled.Find("Main")), "true, true, true\n");
}

// A parameter handed on to a function of the same signature lies at the same offset in both
// frames, so an argument that names it and the callee's parameter that receives it share their
// offsets: the copy between the two frames must still be made. Every kind of value goes through
// one and two levels of static calls, an assignment of a call's result, and two levels of
// methods called on this.
TEST(CompiledSourceTest, ParametersAreHandedOnThroughCallsOfTheSameSignature) {
    struct Case {
        const char* type;
        const char* value;
        // How a result r of the type is shown.
        const char* shown;
        const char* expected;
    };
    const Case cases[] = {
        {"Integer", "21", "r * 2", "42"},
        {"Boolean", "true", "r", "true"},
        {"Real", "2.5", "r", "2.5"},
        {"DoubleInteger", "12345678912345d", "r", "12345678912345"},
        {"DoubleReal", "0.25d", "r", "0.25"},
        {"Integer2", "Integer2(3, 4)", "r", "(3, 4)"},
        {"Real3", "Real3(1.0, 2.0, 3.0)", "r", "(1, 2, 3)"},
        {"Real4", "Real4(1.5, 2.5, 3.5, 4.5)", "r", "(1.5, 2.5, 3.5, 4.5)"},
        {"Pair", "Pair(7)", "r.First + r.Second", "9.5"},
        {"Named", "new Named()", "r.Name", "named"},
        {"ref Pair", "new Pair(8)", "r.First", "8"},
        {"String", "\"text\"", "r", "text"},
        {"delegate (n : Integer) : Integer", "Program.Triple", "r(5)", "15"},
        {"any", "\"boxed\"", "r", "boxed"},
    };
    for (const Case& c : cases) {
        std::string type = c.type;
        std::string source =
            "struct Pair { var First : Integer = 0; var Second : Real = 2.5; constructor(first : Integer) { "
            "this.First = first; } }\n"
            "class Named { var Name : String = \"named\"; }\n"
            "class Relay {\n"
            "  function One(a : " + type + ") : " + type + " { return this.Two(a); }\n"
            "  function Two(a : " + type + ") : " + type + " { return this.Same(a); }\n"
            "  function Same(a : " + type + ") : " + type + " { return a; }\n"
            "}\n" +
            Program("[Static] function Triple(n : Integer) : Integer { return n * 3; }\n"
                    "[Static] function Same(a : " + type + ") : " + type + " { return a; }\n"
                    "[Static] function One(a : " + type + ") : " + type + " { return Program.Same(a); }\n"
                    "[Static] function Two(a : " + type + ") : " + type + " { return Program.One(a); }\n"
                    "[Static] function Assigned(a : " + type + ", b : " + type + ") : " + type + " {\n"
                    "  b = Program.Same(a);\n"
                    "  return b;\n"
                    "}\n"
                    "[Static] function Show(r : " + type + ") { Console.WriteLine(" + c.shown + "); }\n"
                    "[Static] function Main() {\n"
                    "  var relay = new Relay();\n"
                    "  var value = " + c.value + ";\n"
                    "  Program.Show(Program.One(value));\n"
                    "  Program.Show(Program.Two(value));\n"
                    "  Program.Show(Program.Assigned(value, value));\n"
                    "  Program.Show(relay.One(value));\n"
                    "}");
        Compiled compiled(source);
        ASSERT_FALSE(compiled.library.IsEmpty()) << c.type << ": " << compiled.firstError;
        std::string line = std::string(c.expected) + "\n";
        EXPECT_EQ(compiled.Run(compiled.Find("Main")), line + line + line + line) << c.type;
    }
}

// Instructions point at the node that made them: a call at its "(", an operator at its
// operator, a property read at its ".".
TEST(CompiledSourceTest, InstructionsAreLocatedAtTheirNodes) {
    Compiled compiled("class Box { var Size : Integer { get { return 4; } } }\n" +
                      Program("[Static] function Twice(n : Integer) : Integer { return n * 2; }\n"
                              "[Static] function F(box : Box) : Integer {\n"
                              "  return Program.Twice(box.Size) + 1;\n"
                              "}"));
    ASSERT_FALSE(compiled.library.IsEmpty()) << compiled.firstError;
    const Function* function = compiled.Find("F");
    struct Case {
        Instruction opcode;
        int32_t skip;
        int32_t character;
    };
    // "  return Program.Twice(box.Size) + 1;": the call of Twice at its "(" (23), the getter's
    // call inside it at the "." (27), the sum at the "+" (34).
    const Case cases[] = {{I::PrepForFunctionCall, 0, 23}, {I::PrepForFunctionCall, 1, 27}, {I::FunctionCall, 0, 27},
                          {I::FunctionCall, 1, 23},        {I::AddInteger, 0, 34}};
    for (const Case& c : cases) {
        int32_t index = IndexOf(function, c.opcode, c.skip);
        ASSERT_GE(index, 0);
        uint32_t offset = *function->Code->InstructionOffsets[static_cast<uint32_t>(index)];
        std::optional<CodeLocation> location = function->GetCodeLocation(static_cast<int32_t>(offset));
        ASSERT_TRUE(location.has_value());
        EXPECT_EQ(location->PrimaryLine, 6);
        EXPECT_EQ(location->PrimaryCharacter, c.character) << static_cast<int32_t>(c.opcode);
        EXPECT_EQ(std::string(location->FunctionName.Data()), "F");
    }
}

// Each compilation makes a library of its own, which keeps copies of the code entries; one
// that fails gives an empty reference and does not make the next one fail.
TEST(CompiledSourceTest, EachCompilationMakesItsOwnLibrary) {
    CompilationErrors errors;
    Project broken(&errors);
    broken.AddCodeFromString(String("class A { var X : Nothing; }"), String("Broken.mv"), nullptr);
    Project sound(&errors);
    sound.AddCodeFromString(String("class A { var X : Integer = 1; }"), String("Sound.mv"), nullptr);
    EXPECT_TRUE(broken.Compile(String("Test"), Module(), false).IsEmpty());
    LibraryRef first = sound.Compile(String("Test"), Module(), false);
    LibraryRef second = sound.Compile(String("Test"), Module(), false);
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_NE(first.Get(), second.Get());
    ASSERT_EQ(first->Entries.Size(), 1u);
    EXPECT_EQ(std::string(first->Entries[0]->Origin.Data()), "Sound.mv");
    EXPECT_NE(first->TypesByName.FindValue(String("A"), nullptr), second->TypesByName.FindValue(String("A"), nullptr));
}

// In expression mode the one expression is the body of a made-up static function.
TEST(CompiledSourceTest, AnExpressionCompilesIntoTheBodyOfAMadeUpFunction) {
    Compiled compiled("Console.WriteLine(6 * 7, \"`2 + 3`\")", true);
    ASSERT_FALSE(compiled.library.IsEmpty()) << compiled.firstError;
    Function* main = compiled.Find("[ExpressionProgram]", "[ExpressionMain]");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(compiled.Run(main), "42, 5\n");
}

// Structs S0 to Slast on one line, each holding two of the one before: S0 takes 16 bytes and
// Sn 2^(n+4).
std::string DoublingStructs(int last) {
    std::string code = "struct S0 { var A : Real4; }";
    for (int n = 1; n <= last; ++n)
        code += " struct S" + std::to_string(n) + " { var A : S" + std::to_string(n - 1) + "; var B : S" +
                std::to_string(n - 1) + "; }";
    return code + "\n";
}

// Where the text of the code is, as the first error's text names it.
std::string LocationOf(const std::string& code, const std::string& text) {
    const size_t position = code.find(text);
    const size_t lineStart = code.rfind('\n', position) + 1;
    const auto line = std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(position), '\n') + 1;
    return "  In Test.mv at line " + std::to_string(line) + ", character " + std::to_string(position - lineStart + 1);
}

// Type sizes, field offsets and frame sizes stay within 1 GiB, so that no sum of two of them can
// carry past the 32-bit numbers that hold them: a type that would take more is refused where it
// is declared, the innermost first, and so is a function whose frame would.
TEST(CompiledSourceTest, TypesAndFramesTakeAtMostOneGibibyte) {
    const std::string twice27 = [] {
        std::string type = "Real4";
        for (int i = 0; i < 27; ++i) type = "Twice[" + type + "]";
        return type;
    }();
    struct Case {
        std::string code;
        // Where the error lies and the name it names, and for a frame the function the location
        // names; nothing for code that compiles.
        std::string refused;
        std::string name;
        bool frame = false;
        std::string within = "";
    };
    const Case cases[] = {
        {DoublingStructs(26) + "class Largest { var Big : S26; }", "", ""},
        {DoublingStructs(26) + "class Past { var Big : S26; var After : Boolean; }", "class Past", "Past"},
        {DoublingStructs(26) + "class Base { var Big : S26; } class Derived : Base { var After : Integer; }",
         "class Derived", "Derived"},
        {DoublingStructs(28) + "class Program { [Static] function Main() { var s = S28(); } }", "struct S27 ", "S27"},
        {"struct Twice[T] { var A : T; var B : T; }\nclass H { var X : " + twice27 + "; }", "struct Twice",
         twice27},
        {DoublingStructs(25) + "class P { [Static] function F(a : S25, b : S25) { } }", "", ""},
        {DoublingStructs(25) + "class P { [Static] function F(a : S25, b : S25, c : S25) { } }", "function F", "F",
         true, "F"},
        {DoublingStructs(25) + "class P { [Static] function F(a : S25, b : S25) : S25 { return a; } }",
         "function F", "F", true, "F"},
        {DoublingStructs(25) + "class P { [Static] function F() { var a = S25(); var b = S25(); } }", "function F",
         "F", true, "F"},
        {DoublingStructs(25) + "class P { var A : S25 = S25(); var B : S25 = S25(); }", "class P",
         "[PreConstructor]P", true},
    };
    for (const Case& c : cases) {
        Compiled compiled(c.code);
        if (c.refused.empty()) {
            EXPECT_EQ(compiled.firstError, "");
            continue;
        }
        const std::string message =
            c.frame ? "The parameters, local variables and temporary values of the function '" + c.name +
                          "' would take more than 1073741824 bytes, the most that one call may take."
                    : "The type '" + c.name +
                          "' would take more than 1073741824 bytes, the most that a value or an object may take.";
        const std::string within = c.within.empty() ? "" : " (within function " + c.within + ")";
        EXPECT_EQ(compiled.firstError, LocationOf(c.code, c.refused) + within + ":\n    " + message + "\n")
            << c.refused;
    }
}

}  // namespace
}  // namespace Mivra
