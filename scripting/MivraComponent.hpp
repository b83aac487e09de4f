#pragma once

#include "engine/objects/IComponent.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/LiveObjects.hpp"

// The native part of every script component: a script class deriving from the bound type
// "MivraComponent" acts as a component of a game object. Its objects live on the game's
// script state, with this part at their start; the engine lists them in their owner's script
// components and calls their script functions, and scripts reach the owner through "Owner".
class MivraComponent : public IComponent {
public:
    // Component type 50, no owner, no name, a null self handle; made only by the script
    // constructor, so the memory is a script heap's.
    MivraComponent();

    Mivra::BoundType* GetDerivedType() const override;
    // Nothing to set up.
    bool Initialize() override { return true; }
    // Sets the script class's own fields (not those of its script bases) from the nodes of the
    // same name among node and its siblings: uint and int nodes into Integer fields, float into
    // Real, bool into Boolean, string into String, Vec2 to Vec4 into Real2 to Real4 (missing
    // numbers read 0). Any other node, or one of another kind than its field, is reported on
    // standard output and leaves the field as it was. The element is not used.
    void Serialize(DynamicElement* element, DataNode* node) override;

    // Runs the script class's "Destroy"(), when it has one, then deletes the object through its
    // own handle: the script destructors and this part's destructor run, and the script heap
    // frees the memory. An object that a script made with "new" has no own handle: it stays, and
    // so does a class's "Destroy" uncalled.
    void Destroy() override;

    // The owner as scripts see it: null once the owner is gone.
    IEntity* GetScriptOwner() const { return scriptOwner.Get(); }
    virtual void SetOwner(IEntity* owner) {
        IComponent::SetOwner(owner);
        scriptOwner = owner;
    }
    // A hook without arguments for the classes built on this one; nothing happens here.
    virtual void Hook() {}

    // The object's own handle, by which the engine calls it; null for an object that a script
    // made with "new", which the engine does not call. The engine allocates its objects so that
    // this handle does not keep them alive.
    Mivra::Handle Self;

private:
    Mivra::LiveReference<IEntity> scriptOwner;
};
