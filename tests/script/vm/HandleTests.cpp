/*
 * Checks Handle itself: how copies, assignments and releases move the reference count, when a
 * handle resolves to null, which handles are equal and what Delete accepts. Most tests make an
 * object on the fixture's heap, drop handles by assigning an empty one or leaving a block, and
 * then read ReferenceCount and GetLiveCount. The last group hooks the release step of its types
 * and records the calls in a shared list, which shows the order in which an object is released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LiveObjectCheck.hpp"
#include "../types/TypeStore.hpp"
#include "HeapObjects.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/StackManager.hpp"
#include "script/vm/StringManager.hpp"

namespace Mivra {
namespace {

// Release steps run only for a manager that belongs to a state; these tests need no more of
// a state than a non-null address.
char stateStandIn;
ExecutableState* const someState = reinterpret_cast<ExecutableState*>(&stateStandIn);

class HandleTest : public testing::Test {
protected:
    HeapManager heap{someState};
    // Declared after the heap, so it is destroyed while the heap it refers to still exists.
    LiveObjectCheck live{heap};
    TypeStore store;
    BoundType* thing = store.Class("Thing");
};

TEST_F(HandleTest, CopiesAndAssignmentsCountReferencesAndTheLastReleaseFreesTheObject) {
    Handle first = NewObject(heap, thing);
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(ReferenceCount(first), 1);
    {
        Handle copy(first);
        Handle assigned;
        assigned = copy;
        EXPECT_EQ(ReferenceCount(first), 3);
        // Self-assignment must leave the count at 3; with a single handle, releasing before adding
        // would free the object it is about to keep.
        assigned = assigned;
        EXPECT_EQ(ReferenceCount(first), 3);

        Handle second = NewObject(heap, thing);
        // Assigning gives back the old reference and takes a new one: the first object goes from 3
        // to 2, the second from 1 to 2. At the end of the block, copy, assigned and second all go,
        // which leaves 1 and 0.
        assigned = second;
        EXPECT_EQ(ReferenceCount(first), 2);
        EXPECT_EQ(ReferenceCount(second), 2);
        EXPECT_EQ(heap.GetLiveCount(), 2u);
    }
    EXPECT_EQ(heap.GetLiveCount(), 1u) << "the second object went with its last handle";
    EXPECT_EQ(ReferenceCount(first), 1);
}

TEST_F(HandleTest, UncountedHandlesNeverFreeTheirObject) {
    // The last argument asks for an uncounted handle, as the flag check confirms. Copies and
    // assignments then leave the count at 1.
    Handle pinned = NewObject(heap, thing, 1);
    EXPECT_EQ(pinned.Flags & Handle::NotCounted, Handle::NotCounted);
    // Kept because the test drops its only handle below and later needs the address to make
    // another.
    void* object = pinned.Dereference();
    {
        Handle copy(pinned);
        Handle assigned;
        assigned = pinned;
        EXPECT_EQ(ReferenceCount(pinned), 1);
    }
    pinned = Handle();
    EXPECT_EQ(heap.GetLiveCount(), 1u);

    // The test sets no flags on this handle; ObjectToHandle must find out from the object that it
    // is uncounted.
    Handle remade;
    remade.StoredType = thing;
    remade.Manager = &heap;
    heap.ObjectToHandle(object, remade);
    EXPECT_EQ(remade.Flags & Handle::NotCounted, Handle::NotCounted);
    EXPECT_EQ(ReferenceCount(remade), 1);
    // Dropping this handle would not free the object, so it takes an explicit Delete.
    EXPECT_TRUE(remade.Delete());
    EXPECT_EQ(heap.GetLiveCount(), 0u);
}

TEST_F(HandleTest, HandlesToADeletedObjectResolveToNullAlsoAfterTheSlotIsReused) {
    Handle original = NewObject(heap, thing);
    Handle copy(original);
    Handle remade;
    remade.StoredType = thing;
    remade.Manager = &heap;
    // A handle made from the raw address counts like a copy, so original, copy and remade make 3.
    heap.ObjectToHandle(original.Dereference(), remade);
    EXPECT_EQ(ReferenceCount(original), 3);

    // Delete does not wait for the count to reach zero: it frees the object at once, and all three
    // handles then read as null.
    EXPECT_TRUE(original.Delete());
    EXPECT_TRUE(original.IsNull());
    EXPECT_TRUE(copy.IsNull());
    EXPECT_TRUE(remade.IsNull());
    EXPECT_TRUE(copy == Handle());

    Handle successor = NewObject(heap, thing);
    // Without the same slot in both handles, the checks below would pass without testing reuse.
    ASSERT_EQ(successor.GetDataWord(1), copy.GetDataWord(1)) << "the freed slot is taken first";
    EXPECT_TRUE(copy.IsNull());
    EXPECT_FALSE(copy == successor);
    // Called on the manager directly, so the manager itself has to notice that the handle is
    // stale.
    heap.Delete(copy);
    EXPECT_FALSE(successor.IsNull()) << "deleting through a stale handle frees nothing";
    {
        Handle staleCopy(copy);
        Handle staleAssigned;
        staleAssigned = remade;
        EXPECT_EQ(ReferenceCount(successor), 1) << "stale handles count nothing for the slot's new object";
    }
    // This was the only counted reference to the new object, so it is freed although copy and
    // remade still name its slot.
    successor = Handle();
    EXPECT_EQ(heap.GetLiveCount(), 0u);
}

// Handles that a heap manager fills carry its mark and are counted in line; one whose mark is
// missing goes through the manager and must count the same object the same way.
TEST_F(HandleTest, AHeapHandleWithoutItsMarkIsFoundAndCountedThroughItsManagerAlike) {
    Handle marked = NewObject(heap, thing);
    ASSERT_EQ(marked.Flags & Handle::HeapObject, Handle::HeapObject);
    Handle unmarked(marked);
    // Clearing the mark changes no count: the two handles still hold one reference each, and the
    // copy made below is the third.
    unmarked.Flags &= ~Handle::HeapObject;
    EXPECT_EQ(unmarked.Dereference(), marked.Dereference());
    {
        Handle copy(unmarked);
        EXPECT_EQ(ReferenceCount(marked), 3);
        EXPECT_TRUE(copy == marked);
    }
    EXPECT_EQ(ReferenceCount(marked), 2);
    // The marked handle is dropped first so that the last reference is the one released through
    // the manager.
    marked = Handle();
    EXPECT_EQ(heap.GetLiveCount(), 1u);
    unmarked = Handle();
    EXPECT_EQ(heap.GetLiveCount(), 0u) << "the last reference, released through the manager, frees the object";
}

TEST_F(HandleTest, EqualityComparesWhatTheHandlesResolveTo) {
    StackManager stack(someState);
    PointerManager pointers;
    int32_t objects[2] = {};
    auto handleTo = [&](HandleManager& manager, void* object) {
        Handle handle;
        handle.StoredType = thing;
        handle.Manager = &manager;
        manager.ObjectToHandle(object, handle);
        return handle;
    };
    Handle heapObject = NewObject(heap, thing);
    Handle heapObjectAgain(heapObject);
    Handle member(heapObject);
    // Same object, but it resolves 4 bytes further on, so it must not equal a handle to the start.
    member.Offset = 4;

    struct Case {
        const char* what;
        Handle a, b;
        bool equal;
    };
    // The stack and pointer pair shows that the kind of manager does not matter when the addresses
    // agree. The cases hold their own handles, so the heap objects live as long as the array.
    const Case cases[] = {
        {"two null handles", Handle(), Handle(), true},
        {"null and an object", Handle(), heapObject, false},
        {"one heap object", heapObject, heapObjectAgain, true},
        {"two heap objects", heapObject, NewObject(heap, thing), false},
        {"an object and its member", heapObject, member, false},
        {"stack and pointer at one address", handleTo(stack, &objects[0]), handleTo(pointers, &objects[0]), true},
        {"stack and pointer at two addresses", handleTo(stack, &objects[0]), handleTo(pointers, &objects[1]), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    }
}

TEST_F(HandleTest, OnlyWholeHeapObjectsCanBeDeleted) {
    StackManager stack(someState);
    PointerManager pointers;
    StringManager strings;
    int32_t local = 0;
    Vorn::String text("text");
    Handle heapObject = NewObject(heap, thing);
    Handle member(heapObject);
    member.Offset = 8;

    Handle others[3];
    HandleManager* managers[3] = {&stack, &pointers, &strings};
    void* objects[3] = {&local, &local, &text};
    // A refused Delete must also leave the handle as it was, still resolving to its object.
    for (int i = 0; i < 3; ++i) {
        others[i].StoredType = thing;
        others[i].Manager = managers[i];
        managers[i]->ObjectToHandle(objects[i], others[i]);
        EXPECT_FALSE(others[i].Delete()) << Vorn::String(managers[i]->GetName()).Data();
        EXPECT_FALSE(others[i].IsNull());
    }
    // The object is on the heap, but the offset of 8 makes this a handle to a part of it, and a
    // part cannot be deleted alone.
    EXPECT_FALSE(member.Delete());
    EXPECT_FALSE(member.IsNull());
    Handle null;
    // Nothing is left to delete behind a null handle, and that counts as success.
    EXPECT_TRUE(null.Delete());
    // Deleting through the handle to the whole object works although member still holds a
    // reference, and member then reads as null.
    EXPECT_TRUE(heapObject.Delete());
    EXPECT_TRUE(member.IsNull());
}

TEST_F(HandleTest, AFullHeapGivesNullHandles) {
    // One handle for each slot, each holding the only reference to its object, so the heap stays
    // full while the vector does.
    std::vector<Handle> objects(HeapManager::SlotCount);
    for (Handle& object : objects) object = NewObject(heap, thing);
    EXPECT_FALSE(objects.back().IsNull());
    Handle extra = NewObject(heap, thing);
    // A full heap gives a handle without a manager, not one that names the heap but has no object.
    EXPECT_EQ(extra.Manager, nullptr);
    EXPECT_TRUE(extra.IsNull());

    // Destroying the last handle frees its object, which opens exactly one slot for the next one.
    objects.pop_back();
    EXPECT_FALSE(NewObject(heap, thing).IsNull()) << "a freed slot serves again";
}

// Records each release step as "type name at byte offset from the first object's start".
std::vector<std::string> steps;
// Each test sets this before it releases anything, since the recorded offsets are measured from
// it; SetUp does not reset it.
void* firstObject = nullptr;
// With the first object at 0x1000, a call for Member at 0x1008 is recorded as "Member at 8".
void RecordRelease(BoundType* type, void* object) {
    steps.push_back(std::string(type->Name.Data()) + " at " +
                    std::to_string(static_cast<unsigned char*>(object) - static_cast<unsigned char*>(firstObject)));
}

class ReleaseStepsTest : public HandleTest {
protected:
    // The list is shared by all tests of the group, so it has to start empty for each.
    void SetUp() override { steps.clear(); }

    BoundType* nativeBase = store.Class("NativeBase");
    BoundType* native = store.Class("Native", nativeBase);
    BoundType* scriptBase = store.Class("ScriptBase", native);
    BoundType* scriptClass = store.Class("ScriptClass", scriptBase);
    BoundType* member = store.Value("Member", 8);

    ReleaseStepsTest() {
        // Hooking even the types whose step should not run makes a wrong call show up in the list.
        for (BoundType* type : {nativeBase, native, scriptBase, scriptClass, member})
            type->FieldReleaseHook = RecordRelease;
        scriptBase->IsNative = 0;
        scriptClass->IsNative = 0;
    }
};

// The walk goes up the bases and ends after Native, the first type not marked as a script class.
// NativeBase has a hook as well, but it is not called.
TEST_F(ReleaseStepsTest, TheLastReleaseRunsTheStepsFromTheMostDerivedTypeToTheFirstNativeOne) {
    Handle object = NewObject(heap, scriptClass);
    firstObject = object.Dereference();
    Handle copy(object);
    object = Handle();
    EXPECT_TRUE(steps.empty());
    copy = Handle();
    EXPECT_EQ(steps, (std::vector<std::string>{"ScriptClass at 0", "ScriptBase at 0", "Native at 0"}));
    EXPECT_EQ(heap.GetLiveCount(), 0u);
}

TEST_F(ReleaseStepsTest, AMemberHandleHoldingTheLastReferenceReleasesTheWholeObject) {
    Handle object = NewObject(heap, scriptClass);
    firstObject = object.Dereference();
    Handle inside(object);
    // The handle now names a member 8 bytes in, yet its reference still counts for the whole
    // object. If release went by the handle's own type and address, the list would read "Member at
    // 8".
    inside.StoredType = member;
    inside.Offset = 8;
    object = Handle();
    inside = Handle();
    EXPECT_EQ(steps, (std::vector<std::string>{"ScriptClass at 0", "ScriptBase at 0", "Native at 0"}));
    EXPECT_EQ(heap.GetLiveCount(), 0u);
}

TEST_F(ReleaseStepsTest, DeletingRunsTheStepsOnceAndAStatelessManagerFreesWithoutThem) {
    Handle object = NewObject(heap, scriptClass);
    firstObject = object.Dereference();
    Handle copy(object);
    EXPECT_TRUE(object.Delete());
    EXPECT_EQ(steps.size(), 3u);
    // The steps already ran in Delete, and the stale copy must not run them again.
    copy = Handle();
    EXPECT_EQ(steps.size(), 3u);

    // A manager without a state still frees the object, as its live count shows, but the number of
    // steps stays at 3.
    HeapManager shared(nullptr);
    Handle unowned = NewObject(shared, scriptClass);
    unowned = Handle();
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(shared.GetLiveCount(), 0u);
}

}  // namespace
}  // namespace Mivra
