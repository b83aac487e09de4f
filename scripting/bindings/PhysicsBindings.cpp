// The script view of the physics classes: TileMapCollision, Primitive, Circle, AABB and
// RigidBody (CollisionDelegate and PhysicsManager have no members).

#include "engine/objects/IEntity.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/Circle.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "scripting/bindings/GameBinding.hpp"
#include "scripting/bindings/ScriptOwnedComponent.hpp"
#include "script/vm/NativeTeardown.hpp"

#include <unordered_map>

using Mivra::BindAdapter;
using Mivra::BindField;
using Mivra::BindMethod;
using Mivra::BoundType;
using Mivra::Call;
using Mivra::ExceptionReport;
using Mivra::LibraryBuilder;
using Mivra::LiveReference;

Mivra::BoundType* TileMapCollision::GetDerivedType() const { return Mivra::TypeId<TileMapCollision>(); }
Mivra::BoundType* Primitive::GetDerivedType() const { return Mivra::TypeId<Primitive>(); }
Mivra::BoundType* Circle::GetDerivedType() const { return Mivra::TypeId<Circle>(); }
Mivra::BoundType* AABB::GetDerivedType() const { return Mivra::TypeId<AABB>(); }
Mivra::BoundType* RigidBody::GetDerivedType() const { return Mivra::TypeId<RigidBody>(); }

namespace {

// The owners of the components that scripts made, whether on a script heap or through
// "Construct": such a component can outlive its owner, which a component of an object's own
// table never does. An entry whose component died elsewhere (a constructed component released
// by its object) is known by the component's serial and replaced when the address is used again.
struct ScriptMadeComponent {
    LiveReference<IComponent> component;
    LiveReference<IEntity> owner;
};

std::unordered_map<const IComponent*, ScriptMadeComponent>& ScriptMadeComponents() {
    static std::unordered_map<const IComponent*, ScriptMadeComponent> components;
    return components;
}

void RecordOwner(IComponent* component, IEntity* owner) { ScriptMadeComponents()[component] = {component, owner}; }

// The component's owner while it lives; null for a component without one.
IEntity* LiveOwnerOf(IComponent* component) {
    const auto found = ScriptMadeComponents().find(component);
    if (found != ScriptMadeComponents().end() && found->second.component.Get() == component) {
        return found->second.owner.Get();
    }
    return component->GetOwner();
}

// A component built in script memory, with its owner recorded.
template <typename T, typename... Parameters>
void ConstructScriptOwned(Call& call, ExceptionReport&) {
    T* component = ConstructInScriptMemory<T, Parameters...>(call);
    if (component == nullptr) return;
    IEntity* owner = nullptr;
    if constexpr (sizeof...(Parameters) > 0) owner = Mivra::Binding::ReadArgument<IEntity*>(call, 0);
    RecordOwner(component, owner);
}

// The script destructor: the component leaves its owner's shortcuts while the owner lives, then
// its release hook and destructor run (the physics system forgets it there); the script heap
// frees the memory. A component that is not listed was never built: its constructor call failed.
// No script code runs while it goes.
void DestroyScriptOwned(Call& call, ExceptionReport&) {
    const Mivra::NativeTeardown teardown;
    auto* component = call.Get<IComponent*>(Call::ThisIndex);
    if (component == nullptr || Mivra::LiveObjects::SerialOf(component) == 0) return;
    if (IEntity* owner = LiveOwnerOf(component)) {
        owner->RemoveDetachedComponent(component);
        if (owner->rigidBody != nullptr && static_cast<IComponent*>(owner->rigidBody) == component) owner->rigidBody = nullptr;
        if (owner->primitive != nullptr && static_cast<IComponent*>(owner->primitive) == component) owner->primitive = nullptr;
    }
    ScriptMadeComponents().erase(component);
    component->Release();
    component->~IComponent();
}

// "Construct": the component in engine memory, which its object destroys when it goes, whether
// or not it sits in the object's table by then. Nothing without an object, or for one being
// destroyed.
template <typename T, typename... Parameters>
T* ConstructInEngine(IEntity* owner, Parameters... arguments) {
    if (owner == nullptr || owner->RefusesWhileDestroyed("Construct")) return nullptr;
    T* component = new T(owner, arguments...);
    RecordOwner(component, owner);
    owner->AddDetachedComponent(component);
    return component;
}

// Joins the physics system (or, for the tile-map collision, does nothing) through the most
// derived Initialize; a component whose object is gone or going, or that never had one, fails.
// One that its object's table does not hold leaves the physics system when the object goes.
bool InitializeComponent(IComponent* component) {
    IEntity* owner = LiveOwnerOf(component);
    if (owner == nullptr || owner->RefusesWhileDestroyed("Initialize") || !component->Initialize()) return false;
    if (owner->GetComponent(component->GetTypeId()) != component) owner->AddDetachedComponent(component);
    return true;
}

void SetHalfSize(AABB* box, float halfWidth, float halfHeight) { box->SetHalfSize(halfWidth, halfHeight); }

void SetPosition(RigidBody* body, float x, float y) { body->Position = {x, y}; }
Vec2 GetPosition(RigidBody* body) { return body->Position; }
void SetAcceleration(RigidBody* body, float x, float y) { body->Acceleration = {x, y}; }
Vec2 GetAcceleration(RigidBody* body) { return body->Acceleration; }
void SetVelocity(RigidBody* body, float x, float y) { body->Velocity = {x, y}; }
void SetVelocityVector(RigidBody* body, Vec2 velocity) { body->Velocity = velocity; }
Vec2 GetVelocity(RigidBody* body) { return body->Velocity; }
// The mass alone: the inverse mass and inertia that the physics step uses stay.
void SetMass(RigidBody* body, float mass) { body->Mass = mass; }
float GetMass(RigidBody* body) { return body->Mass; }
void SetRotation(RigidBody* body, float rotation) { body->Rotation = rotation; }
float GetRotation(RigidBody* body) { return body->Rotation; }

void BindInitialize(LibraryBuilder& builder, BoundType* type) { BindAdapter<InitializeComponent>(builder, type, "Initialize"); }

}  // namespace

void BindTileMapCollision(LibraryBuilder& builder, BoundType* type) {
    BindInitialize(builder, type);
    builder.AddBoundConstructor(type, ConstructScriptOwned<TileMapCollision, IEntity*>, Mivra::Binding::ParametersOf<void (*)(IEntity*)>());
    builder.AddBoundDestructor(type, DestroyScriptOwned);
    BindMethod<ConstructInEngine<TileMapCollision>>(builder, type, "Construct");
}

void BindPrimitive(LibraryBuilder& builder, BoundType* type) {
    BindField<&Primitive::Active>(builder, type, "Active");
    BindField<&Primitive::Radius>(builder, type, "Radius");
}

void BindCircle(LibraryBuilder& builder, BoundType* type) {
    builder.AddBoundConstructor(type, ConstructScriptOwned<Circle>, {});
    builder.AddBoundDestructor(type, DestroyScriptOwned);
    BindInitialize(builder, type);
}

void BindAABB(LibraryBuilder& builder, BoundType* type) {
    builder.AddBoundConstructor(type, ConstructScriptOwned<AABB>, {});
    builder.AddBoundConstructor(type, ConstructScriptOwned<AABB, IEntity*>, Mivra::Binding::ParametersOf<void (*)(IEntity*)>());
    builder.AddBoundDestructor(type, DestroyScriptOwned);
    BindMethod<ConstructInEngine<AABB>>(builder, type, "Construct");
    BindAdapter<SetHalfSize>(builder, type, "SetHalfSize");
    BindInitialize(builder, type);
}

void BindRigidBody(LibraryBuilder& builder, BoundType* type) {
    BindMethod<&RigidBody::Set>(builder, type, "Set");
    BindAdapter<SetPosition>(builder, type, "SetPosition");
    BindAdapter<GetPosition>(builder, type, "GetPosition");
    BindAdapter<SetAcceleration>(builder, type, "SetAcceleration");
    BindAdapter<GetAcceleration>(builder, type, "GetAcceleration");
    BindAdapter<SetVelocity>(builder, type, "SetVelocity");
    BindAdapter<SetVelocityVector>(builder, type, "SetVelocity");
    BindAdapter<GetVelocity>(builder, type, "GetVelocity");
    BindAdapter<SetMass>(builder, type, "SetMass");
    BindAdapter<GetMass>(builder, type, "GetMass");
    BindAdapter<SetRotation>(builder, type, "SetRotation");
    BindAdapter<GetRotation>(builder, type, "GetRotation");
    BindMethod<&RigidBody::GetInverseMass>(builder, type, "GetInverseMass");
    BindMethod<&RigidBody::ApplyForce>(builder, type, "ApplyForce");
    BindMethod<&RigidBody::ApplyImpulse>(builder, type, "ApplyImpulse");
    BindMethod<&RigidBody::SetDensity>(builder, type, "SetDensity");
    BindMethod<&RigidBody::SetStatic>(builder, type, "SetStatic");
    BindField<&RigidBody::Static>(builder, type, "Static");
    BindField<&RigidBody::Kinematic>(builder, type, "Kinematic");
    BindField<&RigidBody::Ghost>(builder, type, "Ghost");
    BindField<&RigidBody::UsesGravity>(builder, type, "UsesGravity");
    BindField<&RigidBody::Mass>(builder, type, "Mass");
    BindField<&RigidBody::Rotation>(builder, type, "Rotation");
    BindField<&RigidBody::Restitution>(builder, type, "Restitution");
    BindMethod<ConstructInEngine<RigidBody, Primitive*>>(builder, type, "Construct");
    BindInitialize(builder, type);
    builder.AddBoundConstructor(type, ConstructScriptOwned<RigidBody, IEntity*, Primitive*>,
                                Mivra::Binding::ParametersOf<void (*)(IEntity*, Primitive*)>());
    builder.AddBoundDestructor(type, DestroyScriptOwned);
}
