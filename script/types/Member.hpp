#pragma once

#include "script/types/DocumentedObject.hpp"

namespace Mivra {

class Type;

// A function, property or field of a type. Members belong to their library, never to the
// type that lists them.
class Member : public DocumentedObject {
public:
    // The identity of the member's own class; null until the language set-up has created it.
    BoundType* GetDerivedType() const override;

    // The type the member belongs to.
    Type* Owner = nullptr;
};

}  // namespace Mivra
