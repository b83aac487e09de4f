// The script view of game objects, components and transforms: IEntity, IComponent and
// Transform (ISystem has no members).

#include "engine/objects/IComponent.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "presentation/graphics/DX9_Font.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/sound/SoundEmitter.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/LiveObjects.hpp"
#include "script/vm/NativeTeardown.hpp"
#include "scripting/MArray.hpp"
#include "scripting/ScriptSystem.hpp"
#include "scripting/bindings/GameBinding.hpp"

#include <algorithm>
#include <new>
#include <string>

using Mivra::BindAdapter;
using Mivra::BindAdapterGetterSetter;
using Mivra::BindField;
using Mivra::BindMethod;
using Mivra::BoundType;
using Mivra::Call;
using Mivra::ExceptionReport;
using Mivra::LibraryBuilder;

Mivra::BoundType* IEntity::GetDerivedType() const { return Mivra::TypeId<IEntity>(); }
Mivra::BoundType* IComponent::GetDerivedType() const { return Mivra::TypeId<IComponent>(); }
Mivra::BoundType* Transform::GetDerivedType() const { return Mivra::TypeId<Transform>(); }

// A component argument together with where its memory lives. A script hands an object it made
// itself by a handle of the script heap, which alone may free it.
struct ComponentArgument {
    IComponent* component;
    bool onScriptHeap;
};

template <>
struct Mivra::Binding::ScriptConversion<ComponentArgument> {
    static Type* ScriptType() { return TypeId<IComponent>(); }
    static ComponentArgument Read(Call& call, int32_t index) {
        const Handle& handle = *call.GetHandlePointer(index);
        auto* component = static_cast<IComponent*>(handle.Dereference());
        const bool onScriptHeap = handle.Manager != nullptr && handle.Manager->IsHeapManager();
        return {component, onScriptHeap || (component != nullptr && component->ownedByScript)};
    }
};

namespace {

// The type id of a component that a script makes as a plain IComponent: no slot of any table.
constexpr int ScriptComponentTypeId = -1;

void ConstructComponent(Call& call, ExceptionReport&) {
    if (void* memory = call.Get<void*>(Call::ThisIndex)) {
        auto* component = new (memory) IComponent(ScriptComponentTypeId, nullptr, "", true);
        component->ownedByScript = true;
    }
}

// Clears the object's shortcuts to a component that goes while the object stays.
void ForgetShortcutsTo(IEntity& entity, const IComponent* component) {
    auto forget = [component](auto*& shortcut) {
        if (shortcut == component) {
            shortcut = nullptr;
        }
    };
    forget(entity.transform);
    forget(entity.sprite);
    forget(entity.rigidBody);
    forget(entity.primitive);
    forget(entity.headController);
    forget(entity.spriteText);
    forget(entity.particleEmitter);
    forget(entity.soundEmitter);
}

// A component is listed from its construction on; one that is not was never built (its
// pre-constructor or its constructor call failed) and has nothing to undo. No script code runs
// while it goes.
void DestroyComponent(Call& call, ExceptionReport&) {
    const Mivra::NativeTeardown teardown;
    auto* component = call.Get<IComponent*>(Call::ThisIndex);
    if (component != nullptr && Mivra::LiveObjects::SerialOf(component) != 0) {
        component->Release();
        IEntity* owner = component->GetOwner();
        if (owner != nullptr && Mivra::LiveObjects::SerialOf(owner) != 0) {
            ForgetShortcutsTo(*owner, component);
        }
        component->~IComponent();
    }
}

// Why the object's component table refuses the component, or empty when it may take it: the
// table takes only engine components of this object, each into the slot of its own type id, as
// the object releases them by that id.
std::string ReasonToRefuse(const IEntity& entity, int32_t typeId, ComponentArgument argument) {
    const IComponent& component = *argument.component;
    if (argument.onScriptHeap) {
        return "a script made the component, and only the script's handles free it";
    }
    if (component.GetOwner() != &entity) {
        return "the component belongs to another object";
    }
    if (component.GetTypeId() != typeId) {
        return "the component's type id is " + std::to_string(component.GetTypeId()) + ", not " + std::to_string(typeId);
    }
    return {};
}

// Null and an occupied slot are reported by the object, with a message box.
void AddComponent(IEntity* entity, int32_t typeId, ComponentArgument argument) {
    if (argument.component != nullptr) {
        if (entity->RefusesWhileDestroyed("AddComponent")) {
            return;
        }
        if (const std::string reason = ReasonToRefuse(*entity, typeId, argument); !reason.empty()) {
            entity->NoteRefused("AddComponent", reason);
            return;
        }
    }
    entity->AddComponent(typeId, argument.component);
}

// A new list of the children on the script heap, empty entries included, kept by the script's
// handle.
ScriptObject<MArray> GetAllChildren(IEntity* entity) {
    Mivra::ExceptionReport report;
    ScriptObject<MArray> children{ScriptSystem::Instance->GetState()->AllocateDefaultConstructedHeapObject(Mivra::TypeId<MArray>(), report, 0)};
    if (auto* list = static_cast<MArray*>(children.Object.Dereference())) {
        for (IEntity* child : entity->GetChildren()) {
            list->Add(child);
        }
    }
    return children;
}

ActionSequence* GetActions(IEntity* entity) { return static_cast<ActionSequence*>(entity->Actions.get()); }
// The object advances the sequence from now on without owning it.
void SetActions(IEntity* entity, ActionSequence* sequence) {
    if (!entity->RefusesWhileDestroyed("Actions")) {
        entity->Actions.Use(sequence);
    }
}

// A property name given as a template argument.
template <size_t Size>
struct PropertyName {
    constexpr PropertyName(const char (&name)[Size]) { std::copy_n(name, Size, text); }
    char text[Size];
};

// The component shortcuts take null or a component of the object itself, so that no shortcut
// outlives its component: an object's components go with it, and a script's own components
// clear their owner's shortcuts when they go. The Transform shortcut is never null.
template <typename T, T* IEntity::*Shortcut>
T* GetShortcut(IEntity* entity) {
    return entity->*Shortcut;
}

template <typename T, T* IEntity::*Shortcut, PropertyName Name, bool Nullable>
void SetShortcut(IEntity* entity, T* component) {
    if (component == nullptr ? !Nullable : component->GetOwner() != entity) {
        entity->NoteRefused(Name.text, component == nullptr ? "the shortcut cannot be null" : "the component belongs to another object");
        return;
    }
    entity->*Shortcut = component;
}

template <typename T, T* IEntity::*Shortcut, PropertyName Name, bool Nullable = true>
void BindShortcut(LibraryBuilder& builder, BoundType* type) {
    BindAdapterGetterSetter<GetShortcut<T, Shortcut>, SetShortcut<T, Shortcut, Name, Nullable>>(builder, type, Name.text);
}

}  // namespace

void BindComponentDestructor(LibraryBuilder& builder, BoundType* type) { builder.AddBoundDestructor(type, DestroyComponent); }

void BindIComponent(LibraryBuilder& builder, BoundType* type) {
    builder.AddBoundConstructor(type, ConstructComponent, {});
    BindComponentDestructor(builder, type);
}

void BindIEntity(LibraryBuilder& builder, BoundType* type) {
    BindMethod<&IEntity::GetComponentByName>(builder, type, "GetComponent");
    BindMethod<&IEntity::Destroy>(builder, type, "Destroy");
    BindField<&IEntity::Visible>(builder, type, "Visible");
    BindAdapterGetterSetter<GetActions, SetActions>(builder, type, "Actions");
    BindField<&IEntity::InheritRotation>(builder, type, "InheritRotation");
    BindField<&IEntity::InheritPosition>(builder, type, "InheritPosition");
    BindField<&IEntity::InheritScale>(builder, type, "InheritScale");
    BindField<&IEntity::Pivot>(builder, type, "Pivot");
    BindShortcut<SoundEmitter, &IEntity::soundEmitter, "SoundEmitter">(builder, type);
    BindField<&IEntity::Parent, false>(builder, type, "Parent");
    BindMethod<&IEntity::AddChild>(builder, type, "AddChild");
    BindMethod<&IEntity::RemoveChild>(builder, type, "RemoveChild");
    BindMethod<&IEntity::FindChildByName>(builder, type, "FindChildByName");
    BindAdapter<GetAllChildren>(builder, type, "GetAllChildren");
    BindMethod<&IEntity::RemoveChildByName>(builder, type, "RemoveChildByName");
    BindMethod<&IEntity::AttachTo>(builder, type, "AttachTo");
    BindMethod<&IEntity::AttachAtWorldPosition>(builder, type, "AttachAtWorldPosition");
    BindMethod<&IEntity::DetachAtWorldPosition>(builder, type, "DetachAtWorldPosition");
    BindMethod<&IEntity::Detach>(builder, type, "Detach");
    BindMethod<&IEntity::AddChildAtWorldPosition>(builder, type, "AddChildAtWorldPosition");
    BindMethod<&IEntity::GetName>(builder, type, "GetName");
    BindShortcut<Transform, &IEntity::transform, "Transform", false>(builder, type);
    BindShortcut<RigidBody, &IEntity::rigidBody, "RigidBody">(builder, type);
    BindShortcut<SpriteRenderer, &IEntity::sprite, "Sprite">(builder, type);
    BindShortcut<Primitive, &IEntity::primitive, "Primitive">(builder, type);
    BindShortcut<DX9_Font, &IEntity::spriteText, "SpriteText">(builder, type);
    BindAdapter<AddComponent>(builder, type, "AddComponent");
    BindMethod<&IEntity::AddMivraComponent>(builder, type, "AddMivraComponent");
    BindField<&IEntity::Name>(builder, type, "Name");
    BindMethod<&IEntity::Initialize>(builder, type, "Initialize");
    BindMethod<&IEntity::AddUninitializedMivraComponent>(builder, type, "AddUninitializedMivraComponent");
}

void BindTransform(LibraryBuilder& builder, BoundType* type) {
    BindField<&Transform::Translation>(builder, type, "Translation");
    BindField<&Transform::Rotation>(builder, type, "Rotation");
    BindField<&Transform::Scale>(builder, type, "Scale");
    BindField<&Transform::WorldTranslation>(builder, type, "WorldTranslation");
    BindField<&Transform::WorldRotation>(builder, type, "WorldRotation");
    BindField<&Transform::WorldScale>(builder, type, "WorldScale");
}
