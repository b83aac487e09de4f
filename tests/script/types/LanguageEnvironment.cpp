#include <gtest/gtest.h>

#include "script/types/LanguageSetup.hpp"

namespace Mivra {
namespace {

// Sets the language up once for the test process, as the engine does at start-up, and shuts
// it down at the end.
class LanguageEnvironment : public testing::Environment {
public:
    void SetUp() override { SetupLanguage(); }
    void TearDown() override { ShutdownLanguage(); }
};

const testing::Environment* const languageEnvironment = testing::AddGlobalTestEnvironment(new LanguageEnvironment);

}  // namespace
}  // namespace Mivra
