#pragma once

#include "script/types/DocumentedObject.hpp"

namespace Mivra {

class Type;

// A function, property or field of a type. Members belong to their library, never to the
// type that lists them.
class Member : public DocumentedObject {
public:
    // Null: Member has no bound type of its own; Function, Property and Field answer theirs.
    BoundType* GetDerivedType() const override;

    // The type the member belongs to.
    Type* Owner = nullptr;
};

}  // namespace Mivra
