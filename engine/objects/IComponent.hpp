#pragma once

#include "script/vm/LiveObjects.hpp"
#include "support/EventHandler.hpp"

#include <cstdint>
#include <string>

class DataNode;
class DynamicElement;
class IEntity;

// The base of every native component of a game object.
class IComponent : public Mivra::EventHandler {
public:
    // Every component passes enabled = true.
    IComponent(int typeId, IEntity* owner, const char* name, bool enabled) : name(name), owner(owner), typeId(typeId), enabled(enabled) {
        Mivra::LiveObjects::Add(this);
    }
    ~IComponent() override { Mivra::LiveObjects::Remove(this); }

    // The script type of the component's own class: its bound class, or IComponent for a class
    // that scripts see only as a component.
    Mivra::BoundType* GetDerivedType() const override;

    // The base fails, so every concrete component overrides it.
    virtual bool Initialize() { return false; }
    // Reads the component's settings from a level object's properties or a ".data" node.
    virtual void Serialize(DynamicElement* element, DataNode* node);
    virtual void Update(float dt);
    // Undoes what Initialize registered elsewhere. Destroying the owner does not call it.
    virtual void Release();
    // The component deletes itself: its destructor runs and its memory goes back where it came
    // from. A component on a script heap belongs to its script handles and stays.
    virtual void Destroy();

    int GetTypeId() const { return typeId; }
    const std::string& GetName() const { return name; }
    IEntity* GetOwner() const { return owner; }

protected:
    // A component that stops following its object (a particle emitter left behind) clears it.
    void SetOwner(IEntity* newOwner) { owner = newOwner; }

private:
    std::string name;  // "Transform" for the Transform, "component" for every other component
    IEntity* owner;
    int32_t typeId;

public:
    // The graphics and physics systems skip disabled renderers and bodies; gameplay switches it.
    // It ends the base, beside the first members of the component's own class, which the
    // systems read with it.
    bool enabled;
    // Set by the script constructors: the component's memory belongs to a script heap, which
    // frees it when the script's last handle goes, so no component table may take it.
    bool ownedByScript = false;
};

// Runs the component's destructor and gives its memory back where it came from: the pooled
// kinds to their pool, every other kind to the heap. No script code runs meanwhile: script
// objects that the component held last wait for the script system's deferred destructions.
void DestroyComponent(IComponent* component);
