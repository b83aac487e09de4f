#include "engine/objects/IEntity.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/messages/DebugText.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/os/MessageBox.hpp"
#include "script/vm/LiveObjects.hpp"
#include "scripting/ScriptComponents.hpp"

#include <algorithm>
#include <bit>
#include <new>
#include <typeinfo>
#include <utility>

namespace {

constexpr size_t MaxTagLength = 99;

// Slots whose components their systems update: the sprite renderer, the particle emitter, the
// rigid body and the two colliders.
bool IsUpdatedByItsSystem(int slot) {
    return slot == ComponentType::SpriteRenderer || slot == ComponentType::ParticleEmitter || slot == ComponentType::RigidBody ||
           slot == ComponentType::AABB || slot == ComponentType::Circle;
}

// Whether Update leaves the component in the slot alone: its system updates it, or it is a
// Transform, which has nothing to do in an update.
bool IsSkippedByUpdate(int slot, const IComponent& component) { return IsUpdatedByItsSystem(slot) || typeid(component) == typeid(Transform); }

void ShowError(const std::string& text) { Platform::MessageBox(nullptr, text.c_str(), nullptr, Platform::MB_OK); }

// Makes the object's local translation relative to the world translation of the frame object;
// nothing when either lacks its Transform.
void MoveIntoFrameOf(const IEntity& object, const IEntity& frame) {
    Transform* own = object.GetTransform();
    const Transform* base = frame.GetTransform();
    if (own == nullptr || base == nullptr) {
        return;
    }
    own->Translation.x -= base->WorldTranslation.x;
    own->Translation.y -= base->WorldTranslation.y;
    own->Translation.z -= base->WorldTranslation.z;
}

}  // namespace

IEntity::IEntity(int id, Vec3 translation, Vec3 rotation, Vec3 scale, const std::string& tag, const std::string& name, bool visible)
    : Visible(visible), Name(name), id(id), tag(tag.substr(0, MaxTagLength)) {
    if (void* block = AllocateFromPool(ComponentType::Transform)) {
        Place(ComponentType::Transform, new (block) Transform(this, translation, rotation, scale));
    }
    Mivra::LiveObjects::Add(this);
}

IEntity::~IEntity() {
    if (!beingDestroyed) {
        StartDestruction();
    }
    ReleaseComponents();
    // Last: handles that scripts hold to this object go null with it.
    Mivra::LiveObjects::Remove(this);
}

void IEntity::StartDestruction() {
    // First: from here on the object takes no new link, component or sequence, so nothing it
    // releases is replaced behind it.
    beingDestroyed = true;
    Actions.Close();
    // Nothing may reach this object through the hierarchy once it is gone. The children stay
    // listed until the components are released, as a component may take them along (the head
    // destroys its children), but they no longer have this object as their parent.
    Detach();
    for (IEntity* child : children) {
        if (child != nullptr) {
            child->Parent = nullptr;
        }
    }
    scriptComponents.Release();
}

bool IEntity::Initialize() {
    if (initialised) {
        return true;
    }
    if (RefusesWhileDestroyed("Initialize")) {
        return false;
    }
    for (IComponent* component : components) {
        if (component != nullptr && !component->Initialize()) {
            return false;
        }
    }
    scriptComponents.InitializeAll();
    initialised = true;
    return true;
}

void IEntity::Update(float dt) {
    if (Actions != nullptr) {
        Actions->Update(dt);
    }
    scriptComponents.UpdateAll(dt);
    // The next updated slot is looked up anew after every update, which may add or release
    // components: the walk meets the slots as a test of each slot in turn would.
    for (int slot = 0; slot < ComponentType::Count; ++slot) {
        const uint64_t pending = updatedSlots >> slot;
        if (pending == 0) {
            break;
        }
        slot += std::countr_zero(pending);
        components[slot]->Update(dt);
    }
}

Transform* IEntity::GetTransform() const { return static_cast<Transform*>(components[ComponentType::Transform]); }

IComponent* IEntity::GetComponentByName(const std::string& name) const {
    for (IComponent* component : components) {
        if (component != nullptr && component->GetName() == name) {
            return component;
        }
    }
    return nullptr;
}

bool IEntity::AddComponent(int typeId, IComponent* component) {
    if (typeId < 0 || typeId >= ComponentType::Count || (component != nullptr && component->ownedByScript) || beingDestroyed) {
        return false;
    }
    if (component == nullptr) {
        ShowError("ERROR: NULL COMPONENT TO " + Name);
        return false;
    }
    if (components[typeId] != nullptr) {
        ShowError("ERROR: COMPONENT " + component->GetName() + " ALREADY ADDED TO " + Name);
        return false;
    }
    Place(typeId, component);
    RemoveDetachedComponent(component);
    return true;
}

void IEntity::Place(int slot, IComponent* component) {
    components[slot] = component;
    const uint64_t bit = uint64_t{1} << slot;
    updatedSlots = component != nullptr && !IsSkippedByUpdate(slot, *component) ? updatedSlots | bit : updatedSlots & ~bit;
}

void IEntity::AddUninitializedMivraComponent(const std::string& className) {
    if (RefusesWhileDestroyed("AddUninitializedMivraComponent")) {
        return;
    }
    const Mivra::Handle component = ScriptComponents::New(className);
    ScriptComponents::CallCreate(component, this);
    AddMivraComponentHandle(component);
}

void IEntity::AddMivraComponent(const std::string& className) {
    if (RefusesWhileDestroyed("AddMivraComponent")) {
        return;
    }
    const Mivra::Handle component = ScriptComponents::New(className);
    ScriptComponents::CallCreate(component, this);
    ScriptComponents::CallInitialize(component);
    AddMivraComponentHandle(component);
}

void IEntity::AddMivraComponentHandle(const Mivra::Handle& component) { scriptComponents.Add(component); }

Mivra::Handle IEntity::GetMivraComponent(const std::string& className) const { return scriptComponents.Find(className); }

bool IEntity::Adopt(IEntity* child, const char* operation) {
    if (child == nullptr || RefusesWhileDestroyed(operation) || child->RefusesWhileDestroyed(operation) || !CanAdopt(child)) {
        return false;
    }
    if (child->Parent != nullptr) {
        child->Parent->RemoveChild(child);
    }
    child->Parent = this;
    children.push_back(child);
    return true;
}

void IEntity::AddChild(IEntity* child) { Adopt(child, "AddChild"); }

void IEntity::AddChildAtWorldPosition(IEntity* child) {
    if (Adopt(child, "AddChildAtWorldPosition")) {
        MoveIntoFrameOf(*child, *this);
    }
}

void IEntity::AttachTo(IEntity* parent) {
    if (parent != nullptr) {
        parent->Adopt(this, "AttachTo");
    }
}

void IEntity::AttachAtWorldPosition(IEntity* parent) {
    if (parent != nullptr && parent->Adopt(this, "AttachAtWorldPosition")) {
        MoveIntoFrameOf(*this, *parent);
    }
}

void IEntity::RemoveChild(IEntity* child) {
    if (child == nullptr) {
        return;
    }
    for (IEntity*& entry : children) {
        if (entry == child) {
            // An object being destroyed still lists the children it let go, which may have
            // another parent by now.
            if (child->Parent == this) {
                child->Parent = nullptr;
            }
            entry = nullptr;
        }
    }
}

void IEntity::RemoveChildByName(const std::string& name) {
    for (IEntity* child : children) {
        if (child != nullptr && child->Name == name) {
            RemoveChild(child);
        }
    }
}

void IEntity::Detach() {
    if (Parent != nullptr) {
        Parent->RemoveChild(this);
    }
}

void IEntity::DetachAtWorldPosition() {
    Detach();
    if (Transform* own = GetTransform()) {
        own->Translation = own->WorldTranslation;
    }
}

IEntity* IEntity::FindChildByName(const std::string& name) const {
    for (IEntity* child : children) {
        if (child != nullptr && child->Name == name) {
            return child;
        }
    }
    return nullptr;
}

bool IEntity::CanAdopt(const IEntity* child) const {
    if (child == nullptr) {
        return false;
    }
    for (const IEntity* ancestor = this; ancestor != nullptr; ancestor = ancestor->Parent) {
        if (ancestor == child) {
            return false;
        }
    }
    return true;
}

void IEntity::Destroy() {
    if (RefusesWhileDestroyed("Destroy")) {
        return;
    }
    for (IEntity* child : children) {
        if (child != nullptr) {
            FactoryAccess::Instance->DestroyObject(child->GetId());
        }
    }
    FactoryAccess::Instance->DestroyObject(id);
}

bool IEntity::RefusesWhileDestroyed(const char* operation) const {
    if (beingDestroyed) {
        NoteRefused(operation, "the object is being destroyed");
    }
    return beingDestroyed;
}

void IEntity::NoteRefused(const std::string& operation, const std::string& reason) const {
    WriteDebugNote("Game object \"" + Name + "\": " + operation + " refused: " + reason + ".");
}

void IEntity::AddDetachedComponent(IComponent* component) {
    if (component != nullptr && std::ranges::find(detachedComponents, component) == detachedComponents.end()) {
        detachedComponents.push_back(component);
    }
}

void IEntity::RemoveDetachedComponent(IComponent* component) { std::erase(detachedComponents, component); }

void IEntity::ReleaseComponents() {
    scriptComponents.Release();
    Actions.Release();
    const std::vector<IComponent*> detached = std::exchange(detachedComponents, {});
    for (IComponent* component : detached) {
        component->Release();
    }
    for (int slot = 0; slot < ComponentType::Count; ++slot) {
        IComponent* component = components[slot];
        if (component == nullptr) {
            continue;
        }
        if (MessageDispatcher::Instance != nullptr) {
            MessageDispatcher::Instance->ReleaseListenersOf(component);
        }
        DestroyComponent(component);
        Place(slot, nullptr);
    }
    for (IComponent* component : detached) {
        if (!component->ownedByScript) {
            DestroyComponent(component);
        }
    }
}
