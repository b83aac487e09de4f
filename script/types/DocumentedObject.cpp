/*
 * Finds an attribute by a linear scan that stops at the first equal name.
 */
#include "script/types/DocumentedObject.hpp"

namespace Mivra {

bool DocumentedObject::HasAttribute(const Vorn::String& name) const {
    for (const Attribute& attribute : Attributes)
        if (attribute.Name == name) return true;
    return false;
}

}  // namespace Mivra
