/*
 * Checks the life of objects in the factory: listing, initialising, updating, queued destruction
 * and the unloading of a level. Objects carry a component that writes each event to a shared log,
 * so the order of events can be compared as a list of strings. An object's id is its index, and a
 * destroyed object leaves a null at that index until an unload empties the list. Several tests
 * create objects in the middle of a pass over the list, which the factory has to withstand.
 */
#include "engine/AssetFileTestSupport.hpp"
#include "engine/GameObjectTestSupport.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/ComponentCreator.hpp"
#include "engine/factory/FactoryManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The members are public because components defined inside the tests call AddObject through a
// reference to the fixture.
class FactoryManagerTest : public PooledObjectsTest {
public:
    void TearDown() override {
        // The objects have to go here: their components write to the log when destroyed, and the
        // log, declared after the factory, is gone before the factory's own destructor runs.
        factory.UnloadLevel();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
        PooledObjectsTest::TearDown();
    }

    // A new object of the factory, with a component that logs under the object's name.
    IEntity* AddObject(const std::string& name) {
        IEntity* object = MakeObject(factory.GetObjectCount(), name);
        // The component is given to the object before the object is listed, so no pass of the
        // factory can meet the object without it.
        object->AddComponent(16, new RecordingComponent(16, object, log, name));
        factory.AddObject(object);
        return object;
    }

    FactoryManager factory{nullptr};
    std::vector<std::string> log;
};

// The queue holds first child, second child, parent. It is worked off from the back, so the parent
// goes before its children and the second child before the first.
TEST_F(FactoryManagerTest, DestroyQueuesTheChildrenThenTheObjectAndTheLastQueuedGoesFirst) {
    IEntity* parent = AddObject("parent");
    IEntity* first = AddObject("first child");
    IEntity* second = AddObject("second child");
    parent->AddChild(first);
    parent->AddChild(second);

    parent->Destroy();
    // Nothing has been destroyed yet, so code that runs between Destroy and the flush can still
    // use the object.
    EXPECT_TRUE(log.empty());
    factory.FlushDestroyQueue();

    EXPECT_EQ(log, (std::vector<std::string>{"parent destroyed", "second child destroyed", "first child destroyed"}));
    EXPECT_EQ(factory.GetObjects(), (std::vector<IEntity*>{nullptr, nullptr, nullptr}));
}

// With objects 0 to 5 listed, -1, 6 and 1000 lie outside. From the back of the queue, the later 3
// is destroyed first, then 5, and the earlier 3 finds an empty place and is dropped.
TEST_F(FactoryManagerTest, IdsQueuedTwiceOrOutsideTheListAreDroppedAndIdsNeverShift) {
    for (int id = 0; id < 6; ++id) {
        AddObject("object " + std::to_string(id));
    }
    for (const int id : {3, 5, 3, -1, 6, 1000}) {
        FactoryAccess::Instance->DestroyObject(id);
    }
    factory.FlushDestroyQueue();

    EXPECT_EQ(log, (std::vector<std::string>{"object 3 destroyed", "object 5 destroyed"}));
    // The count includes emptied places, which is why object 4 keeps its index and its id.
    EXPECT_EQ(factory.GetObjectCount(), 6);
    EXPECT_EQ(factory.GetObjects()[3], nullptr);
    EXPECT_EQ(factory.GetObjects()[4]->GetId(), 4);
}

TEST_F(FactoryManagerTest, AnObjectListedAfterOneMadeDuringItsConstructionStillGetsItsOwnIndexAsId) {
    // A component of the outer object made and listed the inner one first, so both were made
    // with the same id; destroying the outer one by its id must not hit the inner one.
    IEntity* outer = MakeObject(factory.GetObjectCount(), "outer");
    IEntity* inner = AddObject("inner");
    // Listing is what settles the id: the outer object was made with 0 but lands at index 1 and is
    // given 1.
    factory.AddObject(outer);
    EXPECT_EQ(inner->GetId(), 0);
    EXPECT_EQ(outer->GetId(), 1);

    FactoryAccess::Instance->DestroyObject(outer->GetId());
    factory.FlushDestroyQueue();
    EXPECT_EQ(factory.GetObjects(), (std::vector<IEntity*>{inner, nullptr}));
}

// The spawned object is appended while the factory is still walking the list. The pass has to
// notice the new length, and it cannot hold on to iterators, since the vector may reallocate.
TEST_F(FactoryManagerTest, InitializeAlsoInitialisesObjectsMadeDuringThePass) {
    class SpawningComponent : public IComponent {
    public:
        SpawningComponent(IEntity* owner, FactoryManagerTest& test) : IComponent(18, owner, "component", true), test(test) {}
        bool Initialize() override {
            test.AddObject("spawned");
            return true;
        }

    private:
        FactoryManagerTest& test;
    };
    IEntity* wall = AddObject("wall");
    wall->AddComponent(18, new SpawningComponent(wall, *this));

    EXPECT_TRUE(factory.Initialize());
    // The wall's logging component runs before its spawning one, and the new object is reached
    // later in the same pass.
    EXPECT_EQ(log, (std::vector<std::string>{"wall initialized", "spawned initialized"}));
}

TEST_F(FactoryManagerTest, UpdateReachesTheLiveObjectsInIdOrder) {
    AddObject("first");
    AddObject("second")->Destroy();
    AddObject("third");
    factory.FlushDestroyQueue();
    // Drops the "second destroyed" entry, so that the log holds only what Update causes.
    log.clear();

    factory.Update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"first updated", "third updated"}));
}

TEST_F(FactoryManagerTest, UnloadLevelDestroysEveryObjectAndStartsIdsAgain) {
    AddObject("first");
    AddObject("second");
    // Object 1 is left in the queue on purpose, to see what the unload does with it. The log below
    // shows both objects destroyed once and in list order, so the queued one was not taken first.
    factory.QueueDestroy(1);

    factory.UnloadLevel();
    EXPECT_EQ(log, (std::vector<std::string>{"first destroyed", "second destroyed"}));
    EXPECT_EQ(factory.GetObjectCount(), 0);

    // The queued id was flushed with the level; it cannot reach the next level's object 1.
    AddObject("next level 0");
    AddObject("next level 1");
    factory.FlushDestroyQueue();
    EXPECT_EQ(factory.GetObjectCount(), 2);
    EXPECT_NE(factory.GetObjects()[1], nullptr);
}

// The component's destructor lists a new object while the unload is running, so that object misses
// the destruction and stays in the list.
TEST_F(FactoryManagerTest, ObjectsMadeWhileALevelUnloadsSurviveItAsAPossibleLeak) {
    class SpawningOnDestruction : public IComponent {
    public:
        SpawningOnDestruction(IEntity* owner, FactoryManagerTest& test) : IComponent(18, owner, "component", true), test(test) {}
        ~SpawningOnDestruction() override { test.AddObject("late"); }

    private:
        FactoryManagerTest& test;
    };
    IEntity* spawner = AddObject("spawner");
    spawner->AddComponent(18, new SpawningOnDestruction(spawner, *this));
    AssetFileTest::MessageCapture messages;

    factory.UnloadLevel();
    EXPECT_EQ(messages.texts, std::vector<std::string>{"There are still live game objects after level unload. Possible memory leak."});
    // The list is kept as it is because of the survivor: index 0 is the emptied place of the
    // spawner and index 1 is "late". Ids would start from 0 only after a list could be cleared.
    EXPECT_EQ(factory.GetObjectCount(), 2);
    EXPECT_NE(factory.FindObjectByName("late"), nullptr);

    // The next unload finds every object destroyed and starts the ids again.
    messages.texts.clear();
    // The second unload destroys "late" and, with no survivor this time, clears the list without a
    // message.
    factory.UnloadLevel();
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(factory.GetObjectCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"spawner destroyed", "late destroyed"}));
}

// The camera is a special case: an object named "Camera" answers to both spellings. Other names
// have to match exactly, as the failed search for "Player" shows.
TEST_F(FactoryManagerTest, TheCameraObjectIsFoundByItsLowerCaseNameUntilItIsDestroyed) {
    IEntity* player = AddObject("player");
    IEntity* camera = AddObject("Camera");

    EXPECT_EQ(factory.FindObjectByName("camera"), camera);
    EXPECT_EQ(factory.FindObjectByName("Camera"), camera);
    EXPECT_EQ(factory.FindObjectByName("player"), player);
    EXPECT_EQ(factory.FindObjectByName("Player"), nullptr);

    camera->Destroy();
    factory.FlushDestroyQueue();
    // The camera must not be found through a pointer kept from before its destruction.
    EXPECT_EQ(factory.FindObjectByName("camera"), nullptr);
}

TEST_F(FactoryManagerTest, CreatorsAreKnownByTheirExactNames) {
    IEntity* object = AddObject("crate");
    ComponentCreator* creator = factory.FindCreator("Transform");
    ASSERT_NE(creator, nullptr);
    // Create makes the component for its owner but does not add it to the object, so the object
    // will not destroy it.
    auto* made = static_cast<Transform*>(creator->Create(object));
    EXPECT_EQ(made->GetOwner(), object);
    EXPECT_EQ(made->Scale.x, 0.0f);
    // The component lives in pool memory, so it is ended by an explicit destructor call and its
    // block is then given back; delete would be wrong for it.
    made->~Transform();
    FreeToPool(ComponentType::Transform, made);

    EXPECT_EQ(factory.FindCreator("transform"), nullptr);
}

}  // namespace
