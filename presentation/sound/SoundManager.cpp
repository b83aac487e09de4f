#include "presentation/sound/SoundManager.hpp"

SoundManager::SoundManager() : ISystem("Sound", SoundSystemId) {}

bool SoundManager::Initialize() { return true; }

void SoundManager::Update(float) {}

void SoundManager::Shutdown() {}

void SoundManager::PauseAll() {}

void SoundManager::UnpauseAll() {}
