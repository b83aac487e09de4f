/*
 * Checks how a FactoryManager's update drives the action sequence that belongs to an entity.
 * Action::Sequence creates the sequence when it is first asked for and later returns the same one,
 * cleared. The tests show that the sequence advances before the entity's components, and that
 * destroying the entity ends its steps.
 */
#include "engine/GameObjectTestSupport.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "gameplay/actions/Action.hpp"
#include "gameplay/actions/ActionGroup.hpp"
#include "gameplay/actions/ActionSequence.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Notes the owner's translation x whenever it is updated.
class TranslationReader : public IComponent {
public:
    TranslationReader(IEntity* owner, std::vector<float>& seen) : IComponent(16, owner, "component", true), seen(seen) {}
    void Update(float) override { seen.push_back(GetOwner()->GetTransform()->Translation.x); }

private:
    std::vector<float>& seen;
};

class EntityActionsTest : public PooledObjectsTest {
protected:
    void TearDown() override {
        // The level is unloaded while the access instance and the base fixture are still in place.
        // The static pointer is set to null after the delete, so that the next test does not find
        // a deleted instance.
        factory.UnloadLevel();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        PooledObjectsTest::TearDown();
    }

    IEntity* AddObject(Vec3 translation = {}) {
        IEntity* object = MakeObject(factory.GetObjectCount(), "object", translation);
        factory.AddObject(object);
        return object;
    }

    FactoryManager factory{nullptr};
};

TEST_F(EntityActionsTest, AnObjectAdvancesItsSequenceBeforeItsComponents) {
    IEntity* object = AddObject({2, 0, 0});
    std::vector<float> seen;
    object->AddComponent(16, new TranslationReader(object, seen));
    EXPECT_EQ(object->Actions, nullptr);

    ActionSequence* sequence = Action::Sequence(object);
    ASSERT_EQ(sequence, object->Actions.get());
    Action::PointerProperty(sequence, &object->GetTransform()->Translation, Vec3{10, 0, 0}, 1, 0);
    factory.Update(0.25f);
    factory.Update(0.25f);
    // The second update stores 2 + (10 - 2) * 0.25 = 4 before the component reads it. With the
    // components first, the reader would have seen 2 twice.
    EXPECT_EQ(seen, (std::vector<float>{2, 4}));

    // Asked again, the object's sequence is the same one, stopped and emptied.
    Action::Delay(sequence, 1);
    EXPECT_EQ(Action::Sequence(object), sequence);
    EXPECT_FALSE(sequence->IsRunning());
    EXPECT_EQ(Action::Sequence(nullptr), nullptr);
}

TEST_F(EntityActionsTest, ADestroyedObjectsStepsWriteNoMore) {
    // Lives outside the object, so it can still be read after the object is gone and would show a
    // late write.
    float outside = 0;
    IEntity* object = AddObject();
    ActionGroup* group = Action::Group(Action::Sequence(object));
    Action::PointerProperty(group, &object->GetTransform()->Translation.x, 8, 1, 0);
    Action::PointerProperty(group, &outside, 8, 1, 0);
    for (int frame = 0; frame < 3; ++frame) {
        factory.Update(0.25f);
    }
    // The first frame goes to the group's zero-length delay, the second stores 0 and the third 8 *
    // 0.25 = 2.
    ASSERT_EQ(outside, 2);

    object->Destroy();
    factory.FlushDestroyQueue();
    // Four more frames would have taken the tween to its end value 8.
    for (int frame = 0; frame < 4; ++frame) {
        factory.Update(0.25f);
    }
    EXPECT_EQ(outside, 2);
}

}  // namespace
