/*
 * Checks how an entity runs and releases the components in its slots, and how it links to parent,
 * children and message listeners. RecordingComponent writes each call it receives to a shared log,
 * so most component tests compare that log with the expected slot order. The hierarchy tests look
 * at both ends of a link, since Parent and the child list must change together, and a removed
 * child leaves a null entry in the list. The fixture builds on the pooled objects setup and
 * collects message box texts in place of showing them.
 */
#include "engine/GameObjectTestSupport.hpp"

#include "engine/messages/MessageDispatcher.hpp"
#include "platform/os/MessageBox.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class IEntityTest : public PooledObjectsTest {
protected:
    void SetUp() override {
        PooledObjectsTest::SetUp();
        Platform::SetMessageBoxSink([this](const char* text, const char*) { messages.push_back(text); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before anything is torn down.
        Platform::SetMessageBoxSink(nullptr);
        PooledObjectsTest::TearDown();
    }

    std::vector<std::string> messages;
    std::vector<std::string> log;
};

TEST_F(IEntityTest, AddComponentRefusesANullComponentAndAnOccupiedSlot) {
    IEntity object(0, {}, {}, {1, 1, 1}, "Untagged", "Door", true);
    auto* kept = new RecordingComponent(23, &object, log, "kept");
    // Stays on the stack because a component that AddComponent turns down remains the caller's;
    // the entity takes over only those it accepts.
    RecordingComponent refused(23, &object, log, "refused");

    EXPECT_FALSE(object.AddComponent(23, nullptr));
    EXPECT_TRUE(object.AddComponent(23, kept));
    EXPECT_FALSE(object.AddComponent(23, &refused));

    EXPECT_EQ(messages, (std::vector<std::string>{"ERROR: NULL COMPONENT TO Door", "ERROR: COMPONENT component ALREADY ADDED TO Door"}));
    EXPECT_EQ(object.GetComponent(23), kept);
}

// Slots 7, 30 and 2 are filled in that order but initialized as 2, 7, 30. The failure in slot 7
// stops the walk before slot 30, and the retry starts again from slot 2.
TEST_F(IEntityTest, InitializeRunsTheComponentsInSlotOrderOnceAndCanBeRetriedAfterAFailure) {
    IEntity object(0, {}, {}, {1, 1, 1}, "Untagged", "object", true);
    auto* failing = new RecordingComponent(7, &object, log, "slot 7");
    object.AddComponent(7, failing);
    object.AddComponent(30, new RecordingComponent(30, &object, log, "slot 30"));
    object.AddComponent(2, new RecordingComponent(2, &object, log, "slot 2"));
    failing->initializeSucceeds = false;

    EXPECT_FALSE(object.Initialize());
    EXPECT_EQ(log, (std::vector<std::string>{"slot 2 initialized", "slot 7 initialized"}));

    log.clear();
    failing->initializeSucceeds = true;
    EXPECT_TRUE(object.Initialize());
    // After a success a further call returns true without running the components, so the log holds
    // three entries and not six.
    EXPECT_TRUE(object.Initialize());
    EXPECT_EQ(log, (std::vector<std::string>{"slot 2 initialized", "slot 7 initialized", "slot 30 initialized"}));
}

TEST_F(IEntityTest, AComponentWithoutItsOwnInitializeMakesTheObjectFail) {
    // Overrides nothing, so the result of Initialize comes from the base class, which reports
    // failure.
    class BareComponent : public IComponent {
    public:
        explicit BareComponent(IEntity* owner) : IComponent(16, owner, "component", true) {}
    };
    IEntity object(0, {}, {}, {1, 1, 1}, "Untagged", "object", true);
    object.AddComponent(16, new BareComponent(&object));

    EXPECT_FALSE(object.Initialize());
}

TEST_F(IEntityTest, UpdateSkipsTheSlotsThatTheirSystemsUpdate) {
    IEntity object(0, {}, {}, {1, 1, 1}, "Untagged", "object", true);
    for (int slot = 1; slot < ComponentType::Count; ++slot) {
        // Every component is given type 5 whatever its slot, so the skipping can depend only on
        // the slot.
        object.AddComponent(slot, new RecordingComponent(5, &object, log, std::to_string(slot)));
    }

    object.Update(0.016f);

    std::vector<std::string> expected;
    for (int slot = 1; slot < ComponentType::Count; ++slot) {
        if (slot != 1 && slot != 3 && slot != 9 && slot != 10 && slot != 11) {
            expected.push_back(std::to_string(slot) + " updated");
        }
    }
    EXPECT_EQ(log, expected);
}

// The walk has reached slot 20 when the three components are added. Slots 21 and 52 lie ahead and
// get their update in the same call, in slot order although 52 was added first; slot 5 is already
// behind and waits for the next one.
TEST_F(IEntityTest, AComponentAddedDuringUpdateIsUpdatedInTheSameWalkOnlyInALaterSlot) {
    // Adds components to its own object on its first update.
    class AddingComponent : public RecordingComponent {
    public:
        AddingComponent(IEntity* owner, std::vector<std::string>& log) : RecordingComponent(20, owner, log, "slot 20"), log(log) {}
        void Update(float dt) override {
            RecordingComponent::Update(dt);
            // Without the flag the second update would try to fill slots that are already
            // occupied.
            if (!added) {
                added = true;
                GetOwner()->AddComponent(5, new RecordingComponent(5, GetOwner(), log, "slot 5"));
                GetOwner()->AddComponent(52, new RecordingComponent(52, GetOwner(), log, "slot 52"));
                GetOwner()->AddComponent(21, new RecordingComponent(21, GetOwner(), log, "slot 21"));
            }
        }

    private:
        std::vector<std::string>& log;
        bool added = false;
    };
    IEntity object(0, {}, {}, {1, 1, 1}, "Untagged", "object", true);
    object.AddComponent(20, new AddingComponent(&object, log));

    object.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"slot 20 updated", "slot 21 updated", "slot 52 updated"}));
    log.clear();
    object.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"slot 5 updated", "slot 20 updated", "slot 21 updated", "slot 52 updated"}));
}

// Updating goes by slot and releasing by the component's own type. A sprite renderer in slot 20 is
// therefore updated although its usual slot is skipped, while the body in slot 3 is not.
TEST_F(IEntityTest, AComponentOutOfItsSlotIsUpdatedByTheSlotAndReleasedByItsType) {
    // The pool must exist before the block is taken, with blocks large enough for the recording
    // class built in them.
    CreatePool(ComponentType::SpriteRenderer, sizeof(RecordingComponent));
    {
        // The inner scope ends the entity before the last check, so a component destroyed a second
        // time would appear in the log.
        IEntity object(0, {}, {}, {1, 1, 1}, "Untagged", "object", true);
        void* block = AllocateFromPool(ComponentType::SpriteRenderer);
        object.AddComponent(20, new (block) RecordingComponent(ComponentType::SpriteRenderer, &object, log, "renderer in slot 20"));
        object.AddComponent(3, new RecordingComponent(ComponentType::RigidBody, &object, log, "body in slot 3"));

        object.Update(0.016f);
        EXPECT_EQ(log, std::vector<std::string>{"renderer in slot 20 updated"});
        log.clear();
        object.ReleaseComponents();
        EXPECT_EQ(object.GetComponent(20), nullptr);
        // The renderer's block went back to pool 1, so it is handed out next.
        EXPECT_EQ(AllocateFromPool(ComponentType::SpriteRenderer), block);
    }
    // Components are released in slot order, 3 before 20, not in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"body in slot 3 destroyed", "renderer in slot 20 destroyed"}));
}

// Both added components carry the name "component", so the lower slot, 40, wins. The comparison is
// case sensitive, and the entity's transform can be found by name as well.
TEST_F(IEntityTest, GetComponentByNameTakesTheFirstMatchInSlotOrder) {
    IEntity object(0, {}, {}, {1, 1, 1}, "Untagged", "object", true);
    auto* first = new RecordingComponent(40, &object, log, "first");
    object.AddComponent(40, first);
    object.AddComponent(41, new RecordingComponent(41, &object, log, "second"));

    EXPECT_EQ(object.GetComponentByName("Transform"), object.GetTransform());
    EXPECT_EQ(object.GetComponentByName("component"), first);
    EXPECT_EQ(object.GetComponentByName("Component"), nullptr);
}

TEST_F(IEntityTest, MovingAChildLeavesANullEntryWithItsFormerParent) {
    IEntity first(0, {}, {}, {1, 1, 1}, "Untagged", "first", true);
    IEntity second(1, {}, {}, {1, 1, 1}, "Untagged", "second", true);
    IEntity child(2, {}, {}, {1, 1, 1}, "Untagged", "Hand", true);

    first.AddChild(&child);
    second.AddChild(&child);
    EXPECT_EQ(first.GetChildren(), std::vector<IEntity*>{nullptr});
    // The search has to step over the null entry that the move left behind.
    EXPECT_EQ(first.FindChildByName("Hand"), nullptr);
    EXPECT_EQ(second.FindChildByName("Hand"), &child);
    EXPECT_EQ(child.Parent, &second);

    // Re-adding a child leaves a null entry where it was and appends it again.
    child.AttachTo(&second);
    EXPECT_EQ(second.GetChildren(), (std::vector<IEntity*>{nullptr, &child}));

    // Removing clears the entry without shrinking the list, so with the one left by the second
    // attach there are now two null entries.
    second.RemoveChildByName("Hand");
    EXPECT_EQ(child.Parent, nullptr);
    EXPECT_EQ(second.GetChildren(), (std::vector<IEntity*>{nullptr, nullptr}));
}

TEST_F(IEntityTest, NullObjectsGivenToTheHierarchyDoNothing) {
    IEntity parent(0, {}, {}, {1, 1, 1}, "Untagged", "parent", true);
    IEntity child(1, {}, {}, {1, 1, 1}, "Untagged", "child", true);
    parent.AddChild(&child);
    // Leaves one null entry and a child without a parent, the state that none of the null calls
    // below may alter.
    parent.RemoveChild(&child);

    parent.RemoveChild(nullptr);
    parent.AddChild(nullptr);
    parent.AddChildAtWorldPosition(nullptr);
    child.AttachTo(nullptr);
    child.AttachAtWorldPosition(nullptr);

    EXPECT_EQ(parent.GetChildren(), std::vector<IEntity*>{nullptr});
    EXPECT_EQ(child.Parent, nullptr);
}

// Only the parent's translation is taken off when attaching: 12 - 10 = 2, 6 - 5 = 1, 3 - 2 = 1.
// Its 90 degree rotation and scale of 2 play no part, which is why whole numbers can be compared
// exactly.
TEST_F(IEntityTest, AttachingAndDetachingAtWorldPositionKeepTheWorldTranslation) {
    IEntity parent(0, {10, 5, 2}, {0, 0, 90}, {2, 2, 2}, "Untagged", "parent", true);
    IEntity child(1, {12, 6, 3}, {0, 0, 15}, {1, 1, 1}, "Untagged", "child", true);
    parent.GetTransform()->UpdateWorld();

    child.AttachAtWorldPosition(&parent);
    EXPECT_EQ(child.GetTransform()->Translation.x, 2.0f);
    EXPECT_EQ(child.GetTransform()->Translation.y, 1.0f);
    EXPECT_EQ(child.GetTransform()->Translation.z, 1.0f);

    // Refreshes the child's world translation under its new parent; detaching then takes that as
    // the local translation.
    child.GetTransform()->UpdateWorld();
    child.DetachAtWorldPosition();
    const Transform& transform = *child.GetTransform();
    EXPECT_EQ(child.Parent, nullptr);
    EXPECT_EQ(transform.Translation.x, transform.WorldTranslation.x);
    EXPECT_EQ(transform.Translation.y, transform.WorldTranslation.y);
    // Rotation and scale keep the child's own local values, not the 90 degrees and factor 2 of the
    // parent.
    EXPECT_EQ(transform.Rotation.z, 15.0f);
    EXPECT_EQ(transform.Scale.x, 1.0f);
}

// Destroying the middle of a three-level chain has to undo links in both directions and free the
// listener owned by its component. Any pointer left over would be followed by the steps after it.
TEST_F(IEntityTest, ADestroyedObjectLeavesItsParentItsChildrenAndTheDispatcher) {
    struct CountingListener : MessageListener {
        explicit CountingListener(int& deletions) : deletions(deletions) {}
        ~CountingListener() override { ++deletions; }
        void OnMessage(const Message*) override { ++received; }
        int& deletions;
        int received = 0;
    };
    IEntity* parent = MakeObject(0, "parent");
    IEntity* middle = MakeObject(1, "middle");
    IEntity* grandchild = MakeObject(2, "grandchild", {1, 2, 0});
    parent->AddChild(middle);
    middle->AddChild(grandchild);
    auto* component = new RecordingComponent(41, middle, log, "switch");
    middle->AddComponent(41, component);
    int deletions = 0;
    // The component is given as owner, which is how destroying its entity leads to the listener's
    // deletion.
    MessageDispatcher::Instance->Register(DestroyMessageType, new CountingListener(deletions), component);

    DestroyObject(middle);

    EXPECT_EQ(parent->GetChildren(), std::vector<IEntity*>{nullptr});
    EXPECT_EQ(grandchild->Parent, nullptr);
    // With no parent the world y equals the local 2; a stale Parent would lead into the destroyed
    // object here.
    grandchild->GetTransform()->UpdateWorld();
    EXPECT_EQ(grandchild->GetTransform()->WorldTranslation.y, 2.0f);
    EXPECT_EQ(deletions, 1);
    Message destroy{DestroyMessageType};
    // Sent to a list that must be empty by now, since its one listener has been deleted.
    MessageDispatcher::Instance->Send(&destroy);

    DestroyObject(grandchild);
    DestroyObject(parent);
    MessageDispatcher::Instance->Clear();
    // Still 1 after Clear: the listener had left the dispatcher, so it was not deleted twice.
    EXPECT_EQ(deletions, 1);
}

}  // namespace
