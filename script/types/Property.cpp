/*
 * Reports a property's bound type and writes its one-line description.
 */
#include "script/types/Property.hpp"

#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Type.hpp"

namespace Mivra {

BoundType* Property::GetDerivedType() const { return TypeId<Property>(); }

Vorn::String Property::ToString() const {
    // PropertyType must be set before this is called. A static property "count" whose type name is
    // "Int" gives "[Static] count : Int".
    Vorn::String typeName = PropertyType->GetTypeName();
    Vorn::StringRange prefix(IsStatic != 0 ? "[Static] " : "");
    return Vorn::String::Concatenate(prefix, Name.All(), Vorn::StringRange(" : "), typeName.All());
}

}  // namespace Mivra
