#pragma once

// What a game object needs of the action sequence it owns: to advance it before its components
// each frame, and to delete it. The sequence itself, and every way of filling it, belong to the
// action system, which is built on the objects.
class EntityActions {
public:
    virtual ~EntityActions() = default;
    virtual void Update(float dt) = 0;

protected:
    EntityActions() = default;
    EntityActions(const EntityActions&) = default;
    EntityActions& operator=(const EntityActions&) = default;
};
