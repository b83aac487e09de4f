#pragma once

#include <type_traits>

#include "support/IMivraObject.hpp"

namespace Mivra {

// A downcast, tested against the class, of an object that derives IMivraObject: the object
// when it is a Target, null for null and for an object of another class. A const object casts
// to a const Target.
template <typename Target, typename Object>
    requires std::is_base_of_v<IMivraObject, std::remove_const_t<Object>>
Target* DynamicCast(Object* object) {
    return dynamic_cast<Target*>(object);
}

}  // namespace Mivra
