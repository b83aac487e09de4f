/*
 * Checks the process-wide effects of setting the language up: the registered handle managers, the
 * single Core library and the heap after shutdown. The first two tests rely on a setup that has
 * already run and call it again to see that nothing changes. The last one shuts the language down,
 * which it can do only in the child process of a death test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "script/types/CoreLibrary.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/Library.hpp"
#include "script/types/StaticLibraryRegistry.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "script/vm/HeapManager.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/StackManager.hpp"
#include "script/vm/StringManager.hpp"
#include "support/Memory.hpp"

namespace Mivra {
namespace {

TEST(LanguageSetupTest, TheHandleManagersAreRegisteredOnceAndTheRegistryIsLocked) {
    HandleManagerRegistry& registry = HandleManagerRegistry::GetInstance();
    HandleManager* strings = registry.FindShared(StringManager::Id);
    EXPECT_NE(dynamic_cast<StringManager*>(strings), nullptr);
    EXPECT_NE(dynamic_cast<PointerManager*>(registry.FindShared(PointerManager::Id)), nullptr);
    EXPECT_EQ(registry.FindFactory(HeapManager::Id), CreateHeapManager);
    EXPECT_EQ(registry.FindFactory(StackManager::Id), CreateStackManager);
    EXPECT_TRUE(registry.IsLocked());

    SetupLanguage();
    // The same address as before shows that the second call did not replace the shared manager.
    EXPECT_EQ(registry.FindShared(StringManager::Id), strings);
}

TEST(LanguageSetupTest, ASecondSetUpBuildsNothingNew) {
    LibraryRef core = Core::GetInstance().GetLibrary();
    uint32_t types = core->OwnedTypes.Size();
    // Taken while the local reference is held, so that reference is part of both counts and a
    // difference can come only from the second setup.
    uint32_t references = core->CountReferences();

    SetupLanguage();

    EXPECT_EQ(Core::GetInstance().GetLibrary().Get(), core.Get());
    EXPECT_EQ(core->OwnedTypes.Size(), types);
    EXPECT_EQ(core->CountReferences(), references);
    EXPECT_EQ(GetStaticLibraryRegistry().GetBuildState(), StaticLibrary::Built);
}

// Looks at the heap "Global" after every other object of the process with static storage has
// been destroyed: it is made before all of them, so it is destroyed after them.
struct ExitCheck {
    // Set only in the child process, so the normal end of the test program passes without the
    // check.
    bool armed = false;
    ~ExitCheck() {
        // The process is already exiting when this runs, so std::_Exit ends it at once with a
        // status that the death test does not accept.
        if (armed && Vorn::Memory::GetGlobalHeap()->Counters().liveAllocations != 0) std::_Exit(3);
    }
};

// Priorities up to 100 are reserved for the implementation, so 101 is the earliest a program may
// use.
__attribute__((init_priority(101))) ExitCheck exitCheck;

TEST(LanguageSetupDeathTest, SetUpAndShutDownLeaveNoHeapBlockOnceTheProcessHasEnded) {
    EXPECT_EXIT(
        {
            SetupLanguage();
            ShutdownLanguage();
            exitCheck.armed = true;
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Mivra
