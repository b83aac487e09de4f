#include "gameplay/components/wall/WallTarget.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/objects/Transform.hpp"
#include "gameplay/components/wall/WallComp.hpp"

namespace {

// The level's wall while it exists: looked up at every use, so that a wall destroyed before
// the target is never reached.
WallComp* LevelWall() { return FactoryAccess::Instance != nullptr ? FactoryAccess::Instance->GetWall() : nullptr; }

}  // namespace

WallTarget::WallTarget(IEntity* owner) : IComponent(ComponentType::WallTarget, owner, "component", true) {}

WallTarget::~WallTarget() {
    if (WallComp* wall = LevelWall()) {
        wall->ReleaseSlot(GetOwner());
    }
}

void WallTarget::Update(float) {
    WallComp* wall = LevelWall();
    if (claimed || wall == nullptr || GetOwner()->GetTransform()->Translation.x == wall->GetStartX()) {
        return;
    }
    claimed = wall->ClaimSlot(GetOwner());
}
