#pragma once

#include <cstdint>

#include "script/compiler/CodeLocation.hpp"
#include "script/types/Member.hpp"
#include "support/String.hpp"

namespace Mivra {

class Function;

// A value reached through a getter and a setter.
class Property : public Member {
public:
    Property() = default;
    // A property whose attributes are kept on the heap; null stands for the heap "Global".
    explicit Property(Vorn::Memory::Heap* heap) : Member(heap) {}

    BoundType* GetDerivedType() const override;
    // Name + " : " + the property's type name, preceded by "[Static] " for a static property.
    Vorn::String ToString() const override;

    Vorn::String Name;
    uint8_t IsStatic = 0;
    // A function without parameters returning PropertyType.
    Function* Get = nullptr;
    // A function of one parameter "value" of PropertyType, returning Void.
    Function* Set = nullptr;
    Type* PropertyType = nullptr;
    // Where a script property is declared.
    CodeLocation Location;
};

}  // namespace Mivra
