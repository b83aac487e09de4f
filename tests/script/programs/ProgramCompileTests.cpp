#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "script/LiveObjectCheck.hpp"
#include "script/compiler/codegen/EmittedCode.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Project.hpp"
#include "script/types/Function.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"

namespace Mivra {
namespace {

// Every script program of the end-to-end tests, compiled twice in one process: both runs give
// the same errors or the same code, and once the libraries are released nothing of either
// compilation is left.

const char ProgramFolder[] = "tests/script/programs";

// What a compilation gives, in a form that two compilations can be compared by: the texts of
// its errors, or per function its frame size and the opcodes of its code.
struct Outcome {
    std::vector<std::string> errors;
    std::map<std::string, std::pair<uint32_t, std::vector<Instruction>>> functions;

    bool operator==(const Outcome&) const = default;
};

class ErrorTexts : public EventHandler {
public:
    explicit ErrorTexts(CompilationErrors& errors) {
        ConnectMemberFunction(&errors, Vorn::String("CompilationError"), &ErrorTexts::OnError, this);
    }
    void OnError(ErrorEvent* event) { texts.emplace_back(event->GetFormattedMessage(0).Data()); }

    std::vector<std::string> texts;
};

Outcome Compile(const std::string& name, const std::string& code) {
    Outcome outcome;
    CompilationErrors errors;
    ErrorTexts texts(errors);
    Project project(&errors);
    project.AddCodeFromString(Vorn::String(code.data(), static_cast<uint32_t>(code.size())),
                              Vorn::String(name.c_str()), nullptr);
    LibraryRef library = project.Compile(Vorn::String("Test"), Module(), false);
    outcome.errors = texts.texts;
    if (library.IsEmpty()) return outcome;
    for (const Function* function : library->OwnedFunctions)
        outcome.functions[function->ToSignatureString().Data()] = {function->RequiredStackSize, Opcodes(function)};
    return outcome;
}

std::string ReadProgram(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(ProgramCompileTest, EveryProgramCompilesTwiceAlikeAndLeavesNothingLive) {
    std::vector<std::filesystem::path> programs;
    for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder))
        if (entry.path().extension() == ".mv") programs.push_back(entry.path());
    ASSERT_GE(programs.size(), 10u);
    for (const std::filesystem::path& path : programs) {
        std::string name = path.filename().string();
        std::string code = ReadProgram(path);
        LiveObjectCheck live;
        Outcome first = Compile(name, code);
        Outcome second = Compile(name, code);
        EXPECT_TRUE(first == second) << name;
        EXPECT_TRUE(first.errors.empty() != first.functions.empty()) << name << ": errors or code, never both";
    }
}

}  // namespace
}  // namespace Mivra
