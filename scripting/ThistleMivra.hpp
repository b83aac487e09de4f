#pragma once

#include "script/types/StaticLibrary.hpp"
#include "script/types/TypeId.hpp"

namespace Mivra {
class EventHandler;
}  // namespace Mivra

class AABB;
class Action;
class ActionGroup;
class ActionSequence;
class Camera;
class Circle;
class CollisionDelegate;
class DataNode;
class DX9_Font;
class DynamicElement;
class FactoryAccess;
class FactoryManager;
class FlashAnimator;
class GraphicsManager;
class HeadController;
class IComponent;
class IEntity;
class InputManager;
class ISystem;
class MArray;
class MInterface;
class MivraComponent;
class MivraFile;
class ParticleEmitter;
class PhysicsManager;
class Primitive;
class RigidBody;
class SampleCurve;
class SoundEmitter;
class SoundInstance;
class SoundManager;
class Sprite;
class SpriteRenderer;
class TileMapCollision;
class Transform;
struct ActionProperty;

// Every engine and game class that scripts see, in the order the library registers them, as
// X(native class, script name, native base or void, member binder or nullptr). Each is a
// reference type of the native class's size whose script handles are pointer handles; a
// binder adds the class's members in the order of its member table (scripting/bindings/, and
// the script component and game interface at the top of scripting/).
#define THISTLE_MIVRA_TYPE_LIST(X)                                              \
    X(ISystem, ISystem, void, nullptr)                                          \
    X(IEntity, IEntity, Mivra::EventHandler, BindIEntity)                       \
    X(IComponent, IComponent, Mivra::EventHandler, BindIComponent)              \
    X(SpriteRenderer, SpriteRenderer, IComponent, BindSpriteRenderer)           \
    X(Transform, Transform, IComponent, BindTransform)                          \
    X(FactoryAccess, FactoryAccess, void, BindFactoryAccess)                    \
    X(FactoryManager, FactoryManager, ISystem, nullptr)                         \
    X(DynamicElement, DynamicElement, void, nullptr)                            \
    X(DataNode, DataNode, void, nullptr)                                        \
    X(HeadController, HeadController, IComponent, nullptr)                      \
    X(Camera, Camera, IComponent, BindCamera)                                   \
    X(DX9_Font, SpriteText, IComponent, nullptr)                                \
    X(FlashAnimator, FlashAnimator, IComponent, nullptr)                        \
    X(GraphicsManager, GraphicsManager, ISystem, nullptr)                       \
    X(ParticleEmitter, ParticleEmitter, IComponent, BindParticleEmitter)        \
    X(Sprite, Sprite, void, nullptr)                                            \
    X(InputManager, InputManager, ISystem, BindInputManager)                    \
    X(CollisionDelegate, CollisionDelegate, void, nullptr)                      \
    X(TileMapCollision, TileMapCollision, IComponent, nullptr)                  \
    X(PhysicsManager, PhysicsManager, ISystem, nullptr)                         \
    X(Primitive, Primitive, IComponent, BindPrimitive)                          \
    X(Circle, Circle, Primitive, nullptr)                                       \
    X(AABB, AABB, Primitive, nullptr)                                           \
    X(RigidBody, RigidBody, IComponent, nullptr)                                \
    X(SoundEmitter, SoundEmitter, IComponent, BindSoundEmitter)                 \
    X(SoundInstance, Sound, void, nullptr)                                      \
    X(SoundManager, SoundManager, ISystem, nullptr)                             \
    X(Action, Action, void, BindAction)                                         \
    X(ActionGroup, ActionGroup, void, nullptr)                                  \
    X(ActionProperty, ActionProperty, void, nullptr)                            \
    X(ActionSequence, ActionSequence, void, BindActionSequence)                 \
    X(SampleCurve, SampleCurve, void, nullptr)                                  \
    X(MivraComponent, MivraComponent, IComponent, BindMivraComponent)           \
    X(MivraFile, MivraFile, void, BindMivraFile)                                \
    X(MArray, MArray, void, BindMArray)                                         \
    X(MInterface, MInterface, void, BindMInterface)

namespace Mivra {

#define THISTLE_MIVRA_DECLARE_TYPE(native, name, base, binder) \
    template <>                                                \
    NativeType& NativeTypeOf<native>();
THISTLE_MIVRA_TYPE_LIST(THISTLE_MIVRA_DECLARE_TYPE)
#undef THISTLE_MIVRA_DECLARE_TYPE

}  // namespace Mivra

// The game's binding library "ThistleMivra": the bound types of the list, built after the Core
// library by the language set-up. Its one object is made on first use, at the latest during
// static initialisation, and destroyed at process exit.
class ThistleMivra : public Mivra::StaticLibrary {
public:
    static ThistleMivra& GetInstance();

private:
    // Registers the setup function of every type of the list, in order.
    ThistleMivra();
};
