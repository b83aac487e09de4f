/*
 * Turns the rows of THISTLE_MIVRA_TYPE_LIST into the script types of one binding library. The list
 * is expanded twice here: once to define, for each row, the descriptor with its script name, size,
 * base and binding function, and once in the library's constructor to hand over the matching setup
 * functions in row order. The descriptors and the library refer to each other through functions,
 * so neither has to exist before the other. Once a type is set up, its binding function fixes how
 * its handles work and then adds the class's members.
 */
#include "scripting/ThistleMivra.hpp"

#include "engine/data/DataNode.hpp"
#include "engine/data/DynamicElement.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/app/ISystem.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionProperty.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "gameplay/actions/SampleCurve.hpp"
#include "gameplay/components/HeadController.hpp"
#include "gameplay/physics/AABB.hpp"
#include "gameplay/physics/Circle.hpp"
#include "gameplay/physics/CollisionDelegate.hpp"
#include "gameplay/physics/PhysicsManager.hpp"
#include "gameplay/physics/Primitive.hpp"
#include "gameplay/physics/RigidBody.hpp"
#include "gameplay/physics/TileMapCollision.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/DX9_Font.hpp"
#include "presentation/graphics/FlashAnimator.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/Sprite.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"
#include "presentation/input/InputManager.hpp"
#include "presentation/sound/SoundEmitter.hpp"
#include "presentation/sound/SoundInstance.hpp"
#include "presentation/sound/SoundManager.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/vm/PointerManager.hpp"
#include "scripting/MArray.hpp"
#include "scripting/MInterface.hpp"
#include "scripting/MivraComponent.hpp"
#include "scripting/MivraFile.hpp"

#include <type_traits>

using Mivra::BoundType;
using Mivra::LibraryBuilder;
using Mivra::NativeType;

// The member binders, each next to the classes of its group.
void BindIEntity(LibraryBuilder& builder, BoundType* type);
void BindIComponent(LibraryBuilder& builder, BoundType* type);
void BindTransform(LibraryBuilder& builder, BoundType* type);
void BindFactoryAccess(LibraryBuilder& builder, BoundType* type);
void BindSpriteRenderer(LibraryBuilder& builder, BoundType* type);
void BindParticleEmitter(LibraryBuilder& builder, BoundType* type);
void BindCamera(LibraryBuilder& builder, BoundType* type);
void BindHeadController(LibraryBuilder& builder, BoundType* type);
void BindSpriteText(LibraryBuilder& builder, BoundType* type);
void BindFlashAnimator(LibraryBuilder& builder, BoundType* type);
void BindGraphicsManager(LibraryBuilder& builder, BoundType* type);
void BindSprite(LibraryBuilder& builder, BoundType* type);
void BindTileMapCollision(LibraryBuilder& builder, BoundType* type);
void BindCircle(LibraryBuilder& builder, BoundType* type);
void BindAABB(LibraryBuilder& builder, BoundType* type);
void BindRigidBody(LibraryBuilder& builder, BoundType* type);
void BindInputManager(LibraryBuilder& builder, BoundType* type);
void BindSoundEmitter(LibraryBuilder& builder, BoundType* type);
void BindPrimitive(LibraryBuilder& builder, BoundType* type);
void BindAction(LibraryBuilder& builder, BoundType* type);
void BindActionSequence(LibraryBuilder& builder, BoundType* type);
void BindMivraComponent(LibraryBuilder& builder, BoundType* type);
void BindMivraFile(LibraryBuilder& builder, BoundType* type);
void BindMArray(LibraryBuilder& builder, BoundType* type);
void BindMInterface(LibraryBuilder& builder, BoundType* type);

namespace {

// Passed uncalled to each descriptor, so that building a descriptor does not itself construct the
// library. Its return type is the base StaticLibrary, which a pointer to ThistleMivra::GetInstance
// would not match.
Mivra::StaticLibrary& ThistleMivraOwner() { return ThistleMivra::GetInstance(); }

// The classes whose objects list themselves in LiveObjects from construction to destruction,
// and with them every class derived from one of them.
template <typename Native>
constexpr bool ListsItsObjects = std::is_same_v<Native, IEntity> || std::is_same_v<Native, IComponent> ||
                                 std::is_same_v<Native, DataNode> || std::is_same_v<Native, Sprite> ||
                                 std::is_same_v<Native, ActionSequence> || std::is_same_v<Native, ActionGroup>;

// Every game type's handles are pointer handles; then the class's own members, if any.
template <typename Native, auto BindMembers>
void BindGameType(LibraryBuilder& builder, BoundType* type) {
    type->HandleManagerId = Mivra::PointerManager::Id;
    // The test is for the exact class: IComponent gets 1, while Camera, which derives from it,
    // gets 0 here. The flag marks the class that does the listing.
    type->ObjectsListed = ListsItsObjects<Native> ? 1 : 0;
    // A nullptr row such as DataNode deduces std::nullptr_t, which cannot be called; if constexpr
    // drops the call for it at compile time.
    if constexpr (!std::is_null_pointer_v<decltype(BindMembers)>) BindMembers(builder, type);
}

// Made in static initialisation, so that the library is registered before the language set-up
// builds the registered libraries.
const bool registered = (ThistleMivra::GetInstance(), true);

}  // namespace

namespace Mivra {

// The script name comes from the second column, so DX9_Font becomes "SpriteText" and SoundInstance
// becomes "Sound". Each descriptor is a local static, built on the first call and the same object
// on later ones.
#define THISTLE_MIVRA_DEFINE_TYPE(native, name, base, binder)                                                    \
    template <>                                                                                                  \
    NativeType& NativeTypeOf<native>() {                                                                         \
        static NativeType type{#name,           static_cast<int32_t>(sizeof(native)), BoundType::ReferenceType, \
                               NativeBaseOf<base>(), ThistleMivraOwner,    BindGameType<native, binder>};        \
        return type;                                                                                             \
    }
// sizeof needs complete classes and the binders are template arguments, so a new row also needs
// its class's header included and its binder declared above.
THISTLE_MIVRA_TYPE_LIST(THISTLE_MIVRA_DEFINE_TYPE)
#undef THISTLE_MIVRA_DEFINE_TYPE

}  // namespace Mivra

ThistleMivra::ThistleMivra() : StaticLibrary(Vorn::String("ThistleMivra")) {
    Dependencies.PushBack(&Mivra::Core::GetInstance());
#define THISTLE_MIVRA_REGISTER_TYPE(native, name, base, binder) AddSetupFunction(Mivra::SetupType<native>);
    // Keep a base's row ahead of the rows derived from it, as IComponent precedes Primitive and
    // Primitive precedes Circle.
    THISTLE_MIVRA_TYPE_LIST(THISTLE_MIVRA_REGISTER_TYPE)
#undef THISTLE_MIVRA_REGISTER_TYPE
}

ThistleMivra& ThistleMivra::GetInstance() {
    // Whichever static initialiser asks first constructs the library, so order between source
    // files does not matter. The constructor must not call back into this function, because
    // re-entering a local static's initialisation is undefined behaviour.
    static ThistleMivra instance;
    return instance;
}
