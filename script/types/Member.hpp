#pragma once

#include "script/types/DocumentedObject.hpp"

namespace Mivra {

class Type;

// A function, property or field of a type. Members belong to their library, never to the
// type that lists them.
class Member : public DocumentedObject {
public:
    Member() = default;
    // A member whose attributes are kept on the heap; null stands for the heap "Global".
    explicit Member(Vorn::Memory::Heap* heap) : DocumentedObject(heap) {}

    // Null: Member has no bound type of its own; Function, Property and Field answer theirs.
    BoundType* GetDerivedType() const override;

    // The type the member belongs to.
    Type* Owner = nullptr;
};

}  // namespace Mivra
