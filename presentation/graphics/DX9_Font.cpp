#include "presentation/graphics/DX9_Font.hpp"

#include "engine/ComponentType.hpp"

DX9_Font::DX9_Font(IEntity* owner) : IComponent(ComponentType::DX9_Font, owner, "component", true) {}
