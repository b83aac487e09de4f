#pragma once

#include "script/vm/LiveObjects.hpp"

class IEntity;

// The second base of gameplay components that react to contact: once registered with its
// owner's rigid body, it hears the objects whose colliders overlap the owner's.
class CollisionDelegate {
public:
    explicit CollisionDelegate(IEntity* owner) : owner(owner) {}
    CollisionDelegate(const CollisionDelegate&) = delete;
    CollisionDelegate& operator=(const CollisionDelegate&) = delete;
    // Leaves the owner's rigid body, so that it is never called once gone.
    virtual ~CollisionDelegate();

    // The other object's collider overlaps the owner's; does nothing by default.
    virtual void OnCollision(IEntity* other);

    // Joins the delegates of the owner's rigid body (slot 9); an owner without one registers
    // nothing. Components call it from their Initialize.
    void Register();

protected:
    // The owner while it lives; null once it is destroyed, which a delegate that a script holds
    // can outlive.
    IEntity* LiveOwner() const { return owner.Get(); }

private:
    Mivra::LiveReference<IEntity> owner;  // whose rigid body the delegate joins
};
