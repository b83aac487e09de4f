// The script view of the factory and of the data trees: FactoryAccess (FactoryManager,
// DynamicElement and DataNode have no members).

#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/Sprite.hpp"
#include "scripting/bindings/GameBinding.hpp"

using Mivra::BindAdapter;
using Mivra::BindField;
using Mivra::BindMethod;

namespace {

// Red, green and blue on 0-255 and alpha on 0-1, as scripts give colours.
IEntity* CreateGameObject(FactoryAccess* factory, Vorn::String name, Vorn::String texture, Vec3 position, Vec4 colour, bool overlay) {
    return factory->CreateGameObject(name, texture, position.x, position.y, position.z, colour.x, colour.y, colour.z, colour.w, overlay);
}

// Scripts get no emitter for a name that no template has. A null owner places the emitter at the
// origin.
ParticleEmitter* CreateEmitterOn(FactoryAccess* factory, std::string templateName, IEntity* owner) {
    return factory->HasEmitterTemplate(templateName) ? factory->CreateParticleEmitter(templateName, owner) : nullptr;
}

ParticleEmitter* CreateEmitterAt(FactoryAccess* factory, std::string templateName, Vec3 position) {
    return factory->HasEmitterTemplate(templateName) ? factory->CreateParticleEmitter(templateName, position) : nullptr;
}

}  // namespace

void BindFactoryAccess(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    BindMethod<&FactoryAccess::CreateSprite>(builder, type, "CreateSprite");
    BindAdapter<CreateGameObject>(builder, type, "CreateGameObject");
    BindMethod<&FactoryAccess::ReloadLevel>(builder, type, "ReloadLevel");
    BindField<&FactoryAccess::LevelEndPoint>(builder, type, "LevelEndPoint");
    BindAdapter<CreateEmitterOn>(builder, type, "CreateParticleEmitter");
    BindAdapter<CreateEmitterAt>(builder, type, "CreateParticleEmitter");
}
