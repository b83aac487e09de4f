/*
 * Gives the component base class bodies for Serialize, Update and Release that do nothing.
 */
#include "engine/IComponent.hpp"

void IComponent::Serialize(DynamicElement*, DataNode*) {}

void IComponent::Update(float) {}

void IComponent::Release() {}
