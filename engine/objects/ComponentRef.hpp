#pragma once

#include "engine/objects/IComponent.hpp"
#include "script/vm/LiveObjects.hpp"

// A component of another object held by a component that does not own it (a claw of the wall,
// the animator of a body part): it gives the component only while it lives, so that a component
// destroyed with its object, or a new one built in its memory, is never reached.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    // A null component gives an empty reference.
    ComponentRef(T* component) : component(component) {}

    // The component while it lives, otherwise null.
    T* Get() const { return static_cast<T*>(component.Get()); }

private:
    // Taken as the IComponent it was listed as, whatever T's other bases.
    Mivra::LiveReference<IComponent> component;
};
