#include <gtest/gtest.h>

#include "script/compiler/ErrorCatalogue.hpp"
#include "script/compiler/KeywordTables.hpp"

namespace Mivra {
namespace {

// Builds the compiler's word lists and error catalogue once for the test process, as the
// language set-up does at start-up, and gives them back at the end.
class CompilerTestEnvironment : public testing::Environment {
public:
    void SetUp() override {
        InitializeKeywordTables();
        ErrorCatalogue::Initialize();
    }
    void TearDown() override {
        ErrorCatalogue::Shutdown();
        ShutdownKeywordTables();
    }
};

const testing::Environment* const compilerEnvironment = testing::AddGlobalTestEnvironment(new CompilerTestEnvironment);

}  // namespace
}  // namespace Mivra
