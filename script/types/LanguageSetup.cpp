#include "script/types/LanguageSetup.hpp"

#include "script/compiler/ErrorCatalogue.hpp"
#include "script/compiler/KeywordTables.hpp"
#include "script/compiler/operators/OperatorTables.hpp"
#include "script/types/StaticLibraryRegistry.hpp"
#include "script/types/StaticRegistration.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "script/vm/HeapManager.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/StackManager.hpp"
#include "script/vm/StringManager.hpp"
#include "support/Memory.hpp"

namespace Mivra {

namespace {

// Each state makes its own heap and stack managers; all states share one pointer manager and
// one String manager. The registry is locked afterwards, so only the first set-up registers.
void RegisterHandleManagers() {
    HandleManagerRegistry& registry = HandleManagerRegistry::GetInstance();
    if (registry.IsLocked()) return;
    registry.RegisterFactory(HeapManager::Id, CreateHeapManager);
    registry.RegisterFactory(StackManager::Id, CreateStackManager);
    registry.RegisterShared(PointerManager::Id, new PointerManager());
    registry.RegisterShared(StringManager::Id, new StringManager());
    registry.Lock();
}

}  // namespace

void SetupLanguage() {
    InitializeKeywordTables();
    ErrorCatalogue::Initialize();
    RegisterHandleManagers();
    RegisterLanguageLibraries();
    GetStaticLibraryRegistry().BuildAll();
    OperatorTables::GetInstance();
}

void ShutdownLanguage() {
    Vorn::Memory::VisitMemoryGraph();
    ErrorCatalogue::Shutdown();
    ShutdownKeywordTables();
}

}  // namespace Mivra
