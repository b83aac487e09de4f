// Listeners of the trigger pass that delete colliders or add new ones while the pass runs, with
// the broad phase and with every pair tested: the pass reaches no deleted collider, still meets
// every pair of the colliders that remain, new ones included, and ends with no gap in its list.

#include "PhysicsTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class TriggerPassRemovalTest : public PhysicsTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics->SetBroadPhase(GetParam());
    }

    // A listening object at x with a body and a collider that only the physics system lists,
    // which the test may delete; onFirstHearing runs when the object first hears a contact.
    AABB* MakeListener(const std::string& name, float x, std::function<void()> onFirstHearing = {}) {
        IEntity* object = MakeObject({x, 0.0f, 0.0f}, name);
        AddBoxBody(object, 1.0f, 1.0f)->UsesGravity = false;
        auto once = [action = std::move(onFirstHearing)]() mutable {
            if (action) {
                std::exchange(action, nullptr)();
            }
        };
        auto* listener = new Listener(object, log, once);
        object->AddComponent(ComponentType::Checkpoint, listener);
        listener->Initialize();
        colliders.push_back(std::make_unique<AABB>(object));
        colliders.back()->SetHalfSize(1.0f, 1.0f);
        colliders.back()->Initialize();
        return colliders.back().get();
    }

    void Delete(AABB* collider) {
        std::erase_if(colliders, [collider](const std::unique_ptr<AABB>& kept) { return kept.get() == collider; });
    }

    void ExpectNoGap() const {
        const std::vector<Primitive*>& listed = physics->GetPrimitives();
        EXPECT_EQ(std::count(listed.begin(), listed.end(), nullptr), 0);
        EXPECT_EQ(listed.size(), colliders.size());
    }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<AABB>> colliders;
};

TEST_P(TriggerPassRemovalTest, TheOtherSideOfAPairIsNotToldOnceItsColliderIsDeleted) {
    AABB* second = nullptr;
    MakeListener("A", 0.0f, [&] { Delete(second); });
    second = MakeListener("B", 0.5f);
    MakeListener("C", 1.0f);
    physics->CheckTriggers();
    EXPECT_EQ(log, (std::vector<std::string>{"A hears B", "A hears C", "C hears A"}));
    ExpectNoGap();
}

TEST_P(TriggerPassRemovalTest, PairsAfterOnesWhoseCollidersWentAreStillMetAndNewCollidersTakePart) {
    AABB* far = MakeListener("Far", 20.0f);
    AABB* doomed = nullptr;
    MakeListener("A", 0.0f, [&] {
        Delete(far);
        Delete(doomed);
        MakeListener("D", 0.25f);
    });
    MakeListener("B", 0.5f);
    doomed = MakeListener("Doomed", 0.75f);
    MakeListener("C", 1.0f);
    physics->CheckTriggers();
    EXPECT_EQ(log, (std::vector<std::string>{"A hears B", "B hears A", "A hears C", "C hears A", "A hears D", "D hears A", "B hears C",
                                             "C hears B", "B hears D", "D hears B", "C hears D", "D hears C"}));
    ExpectNoGap();
}

INSTANTIATE_TEST_SUITE_P(BroadPhaseOnAndOff, TriggerPassRemovalTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "BroadPhase" : "AllPairs"; });

}  // namespace
