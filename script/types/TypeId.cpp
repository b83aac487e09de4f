/*
 * Makes bound types on demand: a look-up that finds an empty slot during the build of the static
 * libraries runs the set-up.
 */
#include "script/types/TypeId.hpp"

#include "script/types/StaticLibrary.hpp"
#include "script/types/StaticLibraryRegistry.hpp"

namespace Mivra {

BoundType* TypeId(NativeType& type) {
    if (type.Identity != nullptr || GetStaticLibraryRegistry().GetBuildState() != StaticLibrary::Building)
        return type.Identity;
    SetupType(type, &type.Owner());
    return type.Identity;
}

void SetupType(NativeType& type, StaticLibrary* library) {
    if (type.Identity != nullptr) return;
    if (type.Base != nullptr) SetupType(*type.Base, library);
    Vorn::String name(type.Name);
    BoundType* base = type.Base != nullptr ? TypeId(*type.Base) : nullptr;
    type.Identity = library->AddBoundType(name, type.Size, type.CopyMode, base);
    // The identity slot is filled by now, so a binder that asks for this type gets it without a
    // second set-up.
    if (type.AddMembers != nullptr) type.AddMembers(*library->GetBuilder(), type.Identity);
}

}  // namespace Mivra
