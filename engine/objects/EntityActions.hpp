#pragma once

#include "script/vm/LiveObjects.hpp"

#include <cstddef>
#include <memory>

// What a game object needs of an action sequence: to advance it before its components each
// frame, and to delete it. The sequence itself, and every way of filling it, belong to the
// action system, which is built on the objects and lists every sequence as a live object.
class EntityActions {
public:
    virtual ~EntityActions() = default;
    virtual void Update(float dt) = 0;

protected:
    EntityActions() = default;
    EntityActions(const EntityActions&) = default;
    EntityActions& operator=(const EntityActions&) = default;
};

// The sequence a game object advances, and the sequence it owns. The object owns the sequence
// the action system made for it; a script may set any other sequence (its own, another object's)
// in its place, which the object then advances without owning it, and stops advancing once that
// sequence is deleted elsewhere. The owned sequence stays while it is replaced, until the object
// releases its components, so that the handles scripts keep to it stay valid.
class EntityActionSlot {
public:
    // The sequence being advanced; null for none.
    EntityActions* get() const { return current.Get(); }
    EntityActions* operator->() const { return get(); }
    EntityActions& operator*() const { return *get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // The sequence the object owns, advanced or not; null until the action system makes one.
    EntityActions* GetOwned() const { return owned.get(); }
    // The new sequence becomes the object's own and the one it advances; once the slot is closed
    // it is deleted instead.
    void Own(std::unique_ptr<EntityActions> sequence);
    // The object advances the sequence, which it does not own, from now on; null stops it.
    // Nothing once the slot is closed.
    void Use(EntityActions* sequence);
    // The object is going: nothing is advanced, and no sequence is taken from now on. The owned
    // sequence stays until Release.
    void Close();
    // Deletes the owned sequence; nothing is advanced afterwards.
    void Release();

private:
    std::unique_ptr<EntityActions> owned;
    Mivra::LiveReference<EntityActions> current;
    bool closed = false;
};
