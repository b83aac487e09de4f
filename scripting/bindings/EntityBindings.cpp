// The script view of game objects, components and transforms: IEntity, IComponent and
// Transform.

#include "engine/objects/IComponent.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "scripting/MArray.hpp"
#include "scripting/ScriptSystem.hpp"
#include "scripting/bindings/GameBinding.hpp"

#include <new>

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

namespace {

// The type id of a component that a script makes as a plain IComponent: no slot of any table.
constexpr int ScriptComponentTypeId = -1;

void ConstructComponent(Call& call, ExceptionReport&) {
    if (void* memory = call.Get<void*>(Call::ThisIndex)) {
        auto* component = new (memory) IComponent(ScriptComponentTypeId, nullptr, "", true);
        component->ownedByScript = true;
    }
}

void DestroyComponent(Call& call, ExceptionReport&) {
    if (auto* component = call.Get<IComponent*>(Call::ThisIndex)) {
        component->Release();
        component->~IComponent();
    }
}

// A component goes only into the slot of its own type id, as the entity releases it by that id.
void AddComponent(IEntity* entity, int32_t typeId, IComponent* component) {
    if (component == nullptr || component->GetTypeId() == typeId) {
        entity->AddComponent(typeId, component);
    }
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

Transform* GetTransform(IEntity* entity) { return entity->transform; }
// Every object keeps a Transform: null is refused.
void SetTransform(IEntity* entity, Transform* transform) {
    if (transform != nullptr) {
        entity->transform = transform;
    }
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
    BindField<&IEntity::Parent, false>(builder, type, "Parent");
    BindMethod<&IEntity::AddChild>(builder, type, "AddChild");
    BindMethod<&IEntity::RemoveChild>(builder, type, "RemoveChild");
    BindMethod<&IEntity::FindChildByName>(builder, type, "FindChildByName");
    BindAdapter<GetAllChildren>(builder, type, "GetAllChildren");
    BindMethod<&IEntity::GetName>(builder, type, "GetName");
    BindAdapterGetterSetter<GetTransform, SetTransform>(builder, type, "Transform");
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
