#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Project.hpp"
#include "script/library/Exception.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

// Every bound constructor of every value type of the Core library, with an argument that throws
// at each of its positions, in the three places a value is made: a variable's initializer, the
// argument of a script call and the argument of a native call. The object is made before its
// arguments are computed; the exception goes up to the host, and from the next call on the state
// waits for nothing that the construction left half made.

namespace Mivra {
namespace {

using Vorn::String;

// The program of one type: Program.Case<n>() for each case, each constructing the type once.
class TypeProgram : public EventHandler {
public:
    explicit TypeProgram(const std::string& code) {
        ConnectMemberFunction(&errors, String("CompilationError"), &TypeProgram::OnError, this);
        Project project(&errors);
        project.AddCodeFromString(String(code.c_str()), String("Test.mv"), nullptr);
        library = project.Compile(String("Test"), Module(), false);
        if (library.IsEmpty()) return;
        Module linked;
        linked.PushBack(library);
        state = linked.Link();
    }
    ~TypeProgram() override { delete state; }

    Function* Find(const std::string& name) const {
        BoundType* program = library->TypesByName.FindValue(String("Program"), nullptr);
        const Vorn::Array<Function*>* overloads = program->GetOverloadedStaticFunctions(String(name.c_str()));
        return overloads != nullptr ? *(*overloads)[0] : nullptr;
    }

    CompilationErrors errors;
    LibraryRef library;
    ExecutableState* state = nullptr;
    std::string firstError;

private:
    void OnError(ErrorEvent* event) {
        if (firstError.empty()) firstError = event->GetFormattedMessage(0).Data();
    }
};

std::string Name(const Type* type) { return type->GetTypeName().Data(); }

// The source of the type's cases, and a text per case that says which it is.
std::string CasesOf(const BoundType& type, std::vector<std::string>& cases) {
    const std::string typeName = Name(&type);
    std::map<std::string, std::string> failures;
    std::string helpers = "  [Static] function Take(value : " + typeName + ") { }\n  [Static] function Next() { }\n";
    std::string bodies;
    for (const Function* constructor : type.Constructors) {
        const auto& parameters = constructor->FunctionType->Parameters;
        for (uint32_t failing = 0; failing < parameters.Size(); ++failing) {
            std::string arguments;
            for (uint32_t i = 0; i < parameters.Size(); ++i) {
                const std::string parameter = Name(parameters[i]->ParameterType);
                if (i != 0) arguments += ", ";
                if (i != failing) {
                    arguments += parameter + "()";
                    continue;
                }
                auto [entry, added] = failures.try_emplace(parameter, "Fail" + std::to_string(failures.size()));
                if (added)
                    helpers += "  [Static] function " + entry->second + "() : " + parameter +
                               " { throw new Exception(\"boom\"); }\n";
                arguments += "Program." + entry->second + "()";
            }
            const std::string creation = typeName + "(" + arguments + ")";
            for (const std::string& statement :
                 {"var made = " + creation + ";", "Program.Take(" + creation + ");", "Console.WriteLine(" + creation + ");"}) {
                bodies += "  [Static] function Case" + std::to_string(cases.size()) + "() { " + statement + " }\n";
                cases.push_back(statement);
            }
        }
    }
    return "class Program\n{\n" + helpers + bodies + "}\n";
}

TEST(ValueConstructorArgumentTest, AnArgumentThatThrowsAnywhereLeavesNothingHalfMade) {
    uint32_t types = 0;
    for (Type* owned : Core::GetInstance().GetLibrary()->OwnedTypes) {
        auto* type = dynamic_cast<BoundType*>(owned);
        if (type == nullptr || type->CopyMode != BoundType::ValueType || type->Constructors.Size() == 0) continue;
        std::vector<std::string> cases;
        const std::string code = CasesOf(*type, cases);
        if (cases.empty()) continue;
        ++types;
        TypeProgram program(code);
        ASSERT_NE(program.state, nullptr) << program.firstError << "\n" << code;
        for (uint32_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i]);
            ExceptionReport report;
            {
                Call call(program.Find("Case" + std::to_string(i)), program.state);
                call.Invoke(report);
            }
            ASSERT_EQ(report.Objects.Size(), 1u);
            EXPECT_EQ(std::string((*report.Objects[0])->Message.Data()), "boom");
            EXPECT_TRUE(program.state->IsIdle());
            ExceptionReport next;
            Call(program.Find("Next"), program.state).Invoke(next);
            EXPECT_FALSE(next.HasPendingException());
            EXPECT_EQ(program.state->UnbuiltNativeParts, 0u);
        }
    }
    // Booleans, Integers and Reals of one to four components, Quaternion, Rune, and the 27
    // matrices.
    EXPECT_GE(types, 41u);
}

}  // namespace
}  // namespace Mivra
