#include "presentation/graphics/ParticleEmitter.hpp"

#include "engine/ComponentType.hpp"

ParticleEmitter::ParticleEmitter(IEntity* owner) : IComponent(ComponentType::ParticleEmitter, owner, "component", true) {}
