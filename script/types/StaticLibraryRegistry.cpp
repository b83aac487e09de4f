/*
 * Collects static libraries and builds them once, in dependency order. The whole order is worked
 * out by a depth-first walk before the first library is built.
 */
#include "script/types/StaticLibraryRegistry.hpp"

#include "script/types/StaticLibrary.hpp"

namespace Mivra {

void StaticLibraryRegistry::Register(StaticLibrary* library) {
    // The insertion reports whether the pointer was new, which keeps Libraries free of duplicates.
    if (BuildState == StaticLibrary::NotBuilt && Registered.InsertNoOverwrite(library, {})) Libraries.PushBack(library);
}

void StaticLibraryRegistry::BuildAll() {
    if (BuildState != StaticLibrary::NotBuilt) return;
    BuildState = StaticLibrary::Building;
    Vorn::Array<StaticLibrary*> order;
    for (StaticLibrary* library : Libraries) Visit(library, order);
    for (StaticLibrary* library : order) library->BuildLibrary();
    Libraries.Clear();
    BuildState = StaticLibrary::Built;
}

void StaticLibraryRegistry::Visit(StaticLibrary* library, Vorn::Array<StaticLibrary*>& order) {
    // If A and B depend on each other and A is visited first, the walk returns to A here, so B is
    // appended before A.
    if (library->InProgress != 0) {
        library->Visited = 1;
        return;
    }
    if (library->Visited != 0) return;
    library->InProgress = 1;
    for (StaticLibrary* dependency : library->Dependencies) Visit(dependency, order);
    order.PushBack(library);
    library->Visited = 1;
    library->InProgress = 0;
}

StaticLibraryRegistry& GetStaticLibraryRegistry() {
    // Being made on first call, the registry is ready for libraries constructed during static
    // initialisation in whatever order.
    static StaticLibraryRegistry registry;
    return registry;
}

}  // namespace Mivra
