#pragma once

#include "script/vm/LiveObjects.hpp"

class IEntity;

// A game object held by a component that does not own it, and that other paths may destroy
// while it is held: it gives the object only while the factory still lists it under the id it
// had when it was taken, and while the object is the one that was taken. Ids start again from 0
// with every level, so the id alone could match a new object built in the old one's memory.
class EntityRef {
public:
    EntityRef() = default;
    // A null object gives an empty reference.
    EntityRef(IEntity* object);

    // The object while it lives, otherwise null.
    IEntity* Get() const;

private:
    Mivra::LiveReference<IEntity> object;
    int id = -1;
};
