#pragma once

#include "engine/objects/ComponentType.hpp"
#include "engine/objects/EntityActions.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"
#include "scripting/ScriptComponentList.hpp"
#include "support/EventHandler.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DX9_Font;
class HeadController;
class ParticleEmitter;
class Primitive;
class RigidBody;
class SoundEmitter;
class SpriteRenderer;
class Transform;

// A game object: a table of native components indexed by component type id, a list of script
// components (objects of script classes deriving from MivraComponent), an action sequence made
// on first use, a parent and children for the transform hierarchy, a name and a visible flag.
// Objects live in blocks of the entity pool; the factory owns them, and its live-object list
// gives them their id.
class IEntity : public Mivra::EventHandler {
public:
    // Slot 0 gets a Transform from pool 0 (it stays empty when the pool has no block).
    IEntity(int id, Vec3 translation, Vec3 rotation, Vec3 scale, const std::string& tag, const std::string& name, bool visible);
    // Starts the destruction unless it has begun (StartDestruction), then releases the components.
    ~IEntity() override;
    // The first part of the destruction: from here on the object refuses every new link,
    // component, script component and action sequence (RefusesWhileDestroyed), leaves its parent,
    // lets its children go and deletes its script components. Their script destructors run now,
    // and still reach the object, whole; the factory runs this part before the rest, in which no
    // script code may run.
    void StartDestruction();

    Mivra::BoundType* GetDerivedType() const override;

    // Initialises the components in slot order, then runs the script components' "Initialize";
    // false at the first native component that fails, and a later call starts again. Once it
    // has succeeded, later calls do nothing and return true. An object being destroyed fails.
    virtual bool Initialize();
    // Advances the action sequence, runs the script components' "Update" (not while the key B
    // is held), then updates the components in slot order, except the renderer, particle
    // emitter, rigid body and collider slots, whose systems update them.
    virtual void Update(float dt);

    int GetId() const { return id; }
    // The factory makes the id the object's index in its live-object list.
    void SetId(int newId) { id = newId; }
    Transform* GetTransform() const;
    // No range check: typeId is 0-52.
    IComponent* GetComponent(int typeId) const { return components[typeId]; }
    // The first component in slot order whose name is exactly name, or null.
    IComponent* GetComponentByName(const std::string& name) const;
    std::string GetName() const { return Name; }
    std::string& GetNameRef() { return Name; }
    void SetName(const std::string& name) { Name = name; }
    void Show() { Visible = true; }
    void Hide() { Visible = false; }
    bool IsVisible() const { return Visible; }

    // Stores the component in slot typeId. A null component or an occupied slot is reported in a
    // message box and gives false; the component is then not stored, and its caller still owns it.
    // A type id outside the table, a component that lives on a script heap, which only its
    // script handles may free, and any component while this object is being destroyed are
    // refused without a message box.
    bool AddComponent(int typeId, IComponent* component);

    // Script components of the named class of the compiled game scripts: a new
    // object, whose "Create" gets this object, then appended to the script components. Its
    // "Initialize" runs at once (AddMivraComponent) or with this object's own Initialize. A name
    // that is no script component class creates nothing, and neither does an object being
    // destroyed.
    void AddUninitializedMivraComponent(const std::string& className);
    void AddMivraComponent(const std::string& className);
    // Appends a script component made elsewhere; a handle to no object is ignored.
    void AddMivraComponentHandle(const Mivra::Handle& component);
    // The first script component of that class; a null handle when there is none.
    Mivra::Handle GetMivraComponent(const std::string& className) const;

    // Hierarchy. A null object argument does nothing, and so does a link that would make an
    // object its own ancestor or that involves an object being destroyed. Removing a child
    // leaves a null entry in the children, which every walk skips; a child's local values stay
    // unless said otherwise.
    void AddChild(IEntity* child);
    // Adds the child and makes its local translation relative to this object's world translation.
    void AddChildAtWorldPosition(IEntity* child);
    void AttachTo(IEntity* parent);
    void AttachAtWorldPosition(IEntity* parent);
    void RemoveChild(IEntity* child);
    void RemoveChildByName(const std::string& name);
    void Detach();
    // Detaches and keeps the world translation as the local one; rotation and scale stay.
    void DetachAtWorldPosition();
    IEntity* FindChildByName(const std::string& name) const;
    // Whether the object may become a child of this one: it is not null, not this object and
    // not one of its ancestors.
    bool CanAdopt(const IEntity* child) const;
    const std::vector<IEntity*>& GetChildren() const { return children; }

    // A component that a script made for this object outside its table: when this object goes,
    // its release hook runs, so that no system keeps working for a gone object, and one in engine
    // memory is destroyed with the object's own components (a script's own component belongs to
    // the script heap, which frees it). Its own destruction must remove it first; storing it in
    // the table takes it out.
    void AddDetachedComponent(IComponent* component);
    void RemoveDetachedComponent(IComponent* component);

    // Queues the direct children, then this object, for destruction at the end of the frame.
    // Nothing once the object is being destroyed.
    void Destroy();
    // Deletes the script components that are left, the action sequence, runs the release hooks of
    // the detached components, then releases every component of the table by its own type id:
    // pooled types back to their pools, the others deleted. Their listeners leave the
    // dispatcher; their release hooks are not called. Last go the detached components in engine
    // memory.
    void ReleaseComponents();

    // True, after saying on the debug output that the operation was refused, once the object's
    // destruction has begun: the destructors of its script components, and native code that runs
    // while it releases its components, may still reach it, but it takes nothing new that would
    // outlive it.
    bool RefusesWhileDestroyed(const char* operation) const;
    // Says on the debug output that an operation on this object was refused, and why, so that the
    // script that asked for it can be told what went wrong.
    void NoteRefused(const std::string& operation, const std::string& reason) const;

    // Empty until an action is first added (Action::GetSequence, which makes an ActionSequence)
    // or a script sets a sequence; released before the components, so that no step writes into
    // a released component.
    EntityActionSlot Actions;

private:
    // What Update reads of every object, declared beside Actions so that a frame over many
    // objects reads few cache lines of each. Bit s of updatedSlots is set while slot s holds a
    // component that Update updates, so that an update walks only the slots in use.
    uint64_t updatedSlots = 0;
    static_assert(ComponentType::Count <= 64);
    ScriptComponentList scriptComponents;
    std::array<IComponent*, ComponentType::Count> components{};

public:
    // Shortcuts to components, written by the components themselves and by scripts.
    Transform* transform = nullptr;
    SpriteRenderer* sprite = nullptr;
    RigidBody* rigidBody = nullptr;
    Primitive* primitive = nullptr;  // the AABB or Circle collider
    HeadController* headController = nullptr;
    DX9_Font* spriteText = nullptr;
    ParticleEmitter* particleEmitter = nullptr;
    SoundEmitter* soundEmitter = nullptr;

    // Set by the factory's grab-target claim, read by the grabbing hand.
    bool grabClaimed = false;

    // How the transform follows the parent.
    bool InheritRotation = true;
    bool InheritPosition = true;
    bool InheritScale = true;
    bool Pivot = true;  // the parent's rotation turns the offset from it

    IEntity* Parent = nullptr;
    bool Visible;
    std::string Name;

private:
    int32_t id;
    std::vector<IEntity*> children;  // in the order of attachment; removed children leave null
    // Stores the component, or null, in the slot and keeps updatedSlots in step with the table.
    void Place(int slot, IComponent* component);
    // Makes the object a child of this one, unless the link is refused (see the hierarchy
    // operations); operation names the refused call on the debug output.
    bool Adopt(IEntity* child, const char* operation);

    std::vector<IComponent*> detachedComponents;  // each once, in the order added
    bool initialised = false;
    bool beingDestroyed = false;
    std::string tag;  // kept as given; nothing reads it
};

// Puts the component into the object's slot and gives it back; a component the object refuses
// is destroyed, and null given back.
template <class T>
T* PlaceComponent(IEntity& object, int slot, T* component) {
    if (object.AddComponent(slot, component)) {
        return component;
    }
    DestroyComponent(component);
    return nullptr;
}
