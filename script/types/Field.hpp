#pragma once

#include <cstdint>

#include "script/types/Property.hpp"

namespace Mivra {

// A property stored inside the owner's value or object, with a generated getter and setter.
class Field : public Property {
public:
    using Property::Property;

    BoundType* GetDerivedType() const override;

    // The byte offset of the field's value inside the owner's value or object.
    int32_t Offset = 0;
};

}  // namespace Mivra
