/*
 * Collects the setup of one native library and later turns it into a finished Library.
 * Construction creates the builder and registers the object; the build then passes that builder
 * through the hooks and setup functions.
 */
#include "script/types/StaticLibrary.hpp"

#include "script/types/BoundType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/StaticLibraryRegistry.hpp"

namespace Mivra {

StaticLibrary::StaticLibrary(const Vorn::String& name) : Name(name), Builder(new LibraryBuilder(name)) {
    GetStaticLibraryRegistry().Register(this);
}

StaticLibrary::~StaticLibrary() { delete Builder; }

void StaticLibrary::SetupBinding(LibraryBuilder&) {}

void StaticLibrary::PostSetup(LibraryBuilder&) {}

int StaticLibrary::AddSetupFunction(SetupFunction function) {
    SetupFunctions.PushBack(function);
    return 0;
}

void StaticLibrary::BuildLibrary() {
    BuildState = Building;
    if (Builder == nullptr) return;
    SetupBinding(*Builder);
    for (SetupFunction function : SetupFunctions) function(this);
    SetupFunctions.Clear();
    PostSetup(*Builder);
    // The library is created only after PostSetup, so that hook can still add to the builder.
    BuiltLibrary = Builder->CreateLibrary();
    delete Builder;
    Builder = nullptr;
    BuildState = Built;
}

// Works only while the builder exists, that is until BuildLibrary deletes it.
BoundType* StaticLibrary::AddBoundType(const Vorn::String& name, int32_t size, uint32_t copyMode, BoundType* base) {
    BoundType* type = Builder->CreateBoundType(name, copyMode, size, 0);
    type->BaseType = base;
    return type;
}

}  // namespace Mivra
