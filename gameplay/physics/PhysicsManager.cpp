#include "gameplay/physics/PhysicsManager.hpp"

PhysicsManager* PhysicsManager::Instance = nullptr;

PhysicsManager::PhysicsManager() : ISystem("Physics", PhysicsSystemId) {}

bool PhysicsManager::Initialize() { return true; }

void PhysicsManager::Update(float) {}

void PhysicsManager::Shutdown() {}
