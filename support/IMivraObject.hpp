#pragma once

namespace Mivra {
class BoundType;
}

// The root of every script-visible native object.
class IMivraObject {
public:
    virtual ~IMivraObject() = default;
    // The script type of the object's own, most-derived class.
    virtual Mivra::BoundType* GetDerivedType() const = 0;
};
