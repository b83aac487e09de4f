#pragma once

#include <cstdint>

#include "script/types/Attribute.hpp"
#include "support/Array.hpp"
#include "support/IMivraObject.hpp"
#include "support/String.hpp"

namespace Mivra {

// The common base of types and members: what documentation and listings show of them.
class DocumentedObject : public IMivraObject {
public:
    DocumentedObject() = default;
    // An object whose attributes are kept on the heap; null stands for the heap "Global".
    explicit DocumentedObject(Vorn::Memory::Heap* heap) : Attributes(heap) {}

    // The text of the object.
    virtual Vorn::String ToString() const = 0;

    // True when one of the object's attributes has the name.
    bool HasAttribute(const Vorn::String& name) const;

    // For a script declaration, its comment lines.
    Vorn::String Description;
    Vorn::Array<Attribute> Attributes;
    // 1 for property accessors, members a binding hides and declarations marked "Hidden":
    // still usable, but listings leave them out.
    uint8_t IsHidden = 0;
};

}  // namespace Mivra
