#pragma once

class IEntity;

// A game object held by a component that does not own it, and that other paths may destroy
// while it is held: it gives the object only while the factory still lists it under the id it
// had when it was taken, so a destroyed object (or a new one in its memory) is never reached.
class EntityRef {
public:
    EntityRef() = default;
    // A null object gives an empty reference.
    EntityRef(IEntity* object);

    // The object while it lives, otherwise null.
    IEntity* Get() const;

private:
    IEntity* object = nullptr;
    int id = -1;
};
