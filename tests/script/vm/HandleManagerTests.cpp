/*
 * Checks the heap, stack, pointer and string handle managers and the registry that hands out their
 * ids. Most tests fill a Handle through a manager's ObjectToHandle and then compare what
 * Dereference, Hash, the flags and the reference counts answer. The tests of listed objects also
 * change the static LiveObjects list, which outlives the fixture, so they remove what they added
 * before they end.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <set>
#include <string>

#include "../LiveObjectCheck.hpp"
#include "../types/TypeStore.hpp"
#include "HeapObjects.hpp"
#include "script/types/Type.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "script/vm/LiveObjects.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/StackManager.hpp"
#include "script/vm/StringManager.hpp"

namespace Mivra {
namespace {

// Only the address of this byte matters: it is handed to the managers as their owner and compared
// with what GetOwner answers.
char stateStandIn;
ExecutableState* const someState = reinterpret_cast<ExecutableState*>(&stateStandIn);

// The hash expected for heap, stack and pointer handles: the low 32 bits of the address, so
// 0x100000010 gives 0x10.
uint32_t AddressHash(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

// Members are destroyed in reverse order, so live goes before the heap it refers to, and the
// handles local to a test are gone before both.
class HandleManagerTest : public testing::Test {
protected:
    HeapManager heap{someState};
    StackManager stack{someState};
    PointerManager pointers;
    StringManager strings;
    LiveObjectCheck live{heap};
    TypeStore store;
    // HandleTo reads this on each call, so a test can point it at another type to get handles of
    // that type.
    BoundType* thing = store.Class("Thing", nullptr, 24);

    // The type and manager must be set before ObjectToHandle runs, because the pointer manager
    // decides by the stored type whether an unlisted address gives a null handle.
    Handle HandleTo(HandleManager& manager, void* object) {
        Handle handle;
        handle.StoredType = thing;
        handle.Manager = &manager;
        manager.ObjectToHandle(object, handle);
        return handle;
    }
};

// An object listed in LiveObjects keeps a serial of its own: a pointer handle made while it
// lives reads as null once it is gone, even when a new object is listed at its address. Objects
// that are not listed are not checked.
TEST_F(HandleManagerTest, PointerHandlesToListedObjectsReadAsNullOnceTheObjectIsGone) {
    int memory = 0;
    int unlisted = 0;
    LiveObjects::Add(&memory);
    const Handle first = HandleTo(pointers, &memory);
    const LiveReference<int> reference(&memory);
    const Handle plain = HandleTo(pointers, &unlisted);
    EXPECT_EQ(first.Dereference(), &memory);
    EXPECT_EQ(reference.Get(), &memory);

    // The memory itself stays valid here; only the listing ends, and that alone must turn both
    // references null.
    LiveObjects::Remove(&memory);
    EXPECT_EQ(first.Dereference(), nullptr);
    EXPECT_EQ(reference.Get(), nullptr);

    // Listing the same address again gives it a new serial. The old handle and reference keep the
    // earlier one and stay null, while a handle made now resolves.
    LiveObjects::Add(&memory);
    const Handle second = HandleTo(pointers, &memory);
    EXPECT_EQ(first.Dereference(), nullptr);
    EXPECT_EQ(reference.Get(), nullptr);
    EXPECT_EQ(second.Dereference(), &memory);
    EXPECT_EQ(plain.Dereference(), &unlisted);
    LiveObjects::Remove(&memory);
}

// A type that lists its objects, and every type derived from it, gets a pointer handle only to a
// listed object: a pointer to one that is already gone makes a null handle, not one that the
// manager trusts because it never had a serial.
TEST_F(HandleManagerTest, APointerToAGoneObjectOfAListedTypeMakesANullHandle) {
    BoundType* listed = store.Class("Listed");
    // The mark is set on the base alone, before derived is made from it; the loop then expects the
    // same answers for both types.
    listed->ObjectsListed = 1;
    BoundType* derived = store.Class("Derived", listed);
    int gone = 0;
    int alive = 0;
    // Adding and removing leaves an address that was listed once and no longer is, while there is
    // still memory to point at.
    LiveObjects::Add(&gone);
    LiveObjects::Remove(&gone);
    LiveObjects::Add(&alive);
    for (BoundType* type : {listed, derived}) {
        thing = type;
        EXPECT_EQ(HandleTo(pointers, &gone).Dereference(), nullptr) << type->Name.Data();
        EXPECT_EQ(HandleTo(pointers, &alive).Dereference(), &alive) << type->Name.Data();
    }
    // The address is the same as in the loop, so the different answer comes from the type alone.
    thing = store.Class("Unlisted");
    EXPECT_EQ(HandleTo(pointers, &gone).Dereference(), &gone) << "objects of other types are not checked";
    LiveObjects::Remove(&alive);
}

// Heap and stack managers belong to the state they were made with, while pointer and string
// managers have no owner. CanDelete gets an empty handle, so its answer here depends on the kind
// of manager, not on an object.
TEST_F(HandleManagerTest, NamesOwnersAndDeletion) {
    struct Case {
        HandleManager* manager;
        const char* name;
        ExecutableState* owner;
        bool canDelete;
    };
    const Case cases[] = {
        {&heap, "Heap Object", someState, true},
        {&stack, "Stack Object", someState, false},
        {&pointers, "Global Pointer", nullptr, false},
        {&strings, "String", nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.manager->GetName().Data()), c.name);
        EXPECT_EQ(c.manager->GetOwner(), c.owner) << c.name;
        EXPECT_EQ(c.manager->CanDelete(Handle()), c.canDelete) << c.name;
    }
    // The factories return a base pointer that the caller owns, so the casts below are needed to
    // tell which kind was made.
    std::unique_ptr<HandleManager> madeHeap(CreateHeapManager(someState));
    std::unique_ptr<HandleManager> madeStack(CreateStackManager(someState));
    EXPECT_NE(dynamic_cast<HeapManager*>(madeHeap.get()), nullptr);
    EXPECT_NE(dynamic_cast<StackManager*>(madeStack.get()), nullptr);
    EXPECT_EQ(madeHeap->GetOwner(), someState);
    EXPECT_EQ(madeStack->GetOwner(), someState);
}

TEST_F(HandleManagerTest, HeapObjectsAreZeroedAlignedAndKnowTheirType) {
    Handle object = NewObject(heap, thing);
    auto* bytes = static_cast<unsigned char*>(object.Dereference());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
    for (int i = 0; i < thing->Size; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(HeapManager::GetBlockType(bytes), thing);
    EXPECT_EQ(heap.Hash(object), AddressHash(bytes));

    // An offset moves what Dereference answers but not the object's start, which HandleToObject
    // still gives.
    object.Offset = 4;
    EXPECT_EQ(object.Dereference(), bytes + 4);
    EXPECT_EQ(heap.HandleToObject(object), bytes) << "the manager answers the object's start";

    // Equality compares resolved addresses, so the offset must be back at 0 before the comparison
    // with remade. Making a handle from the raw address counts too: one reference from NewObject
    // and one from HandleTo make 2.
    object.Offset = 0;
    Handle remade = HandleTo(heap, bytes);
    EXPECT_EQ(ReferenceCount(object), 2);
    EXPECT_TRUE(remade == object);
}

TEST_F(HandleManagerTest, StackAndPointerHandlesHoldTheAddress) {
    int32_t value = 0;
    Handle onStack = HandleTo(stack, &value);
    Handle global = HandleTo(pointers, &value);
    EXPECT_EQ(onStack.Dereference(), &value);
    EXPECT_EQ(global.Dereference(), &value);
    EXPECT_EQ(onStack.Flags, 0);
    EXPECT_EQ(global.Flags, Handle::NotCounted);
    EXPECT_EQ(stack.Hash(onStack), AddressHash(&value));
    EXPECT_EQ(pointers.Hash(global), AddressHash(&value));
    // The answer is 1, not 0, although the test added no reference.
    EXPECT_EQ(stack.ReleaseReference(onStack), 1);
}

TEST_F(HandleManagerTest, AStringHandleCarriesAReferenceToItsString) {
    // The text holds one reference itself, the handle adds a second and its copy a third; leaving
    // the block gives both back.
    Vorn::String text("hello");
    {
        Handle handle = HandleTo(strings, &text);
        EXPECT_EQ(text.ReferenceCount(), 2);
        // The string sits in the handle's own data, so this address lies inside the handle and
        // lasts only as long as it does.
        EXPECT_EQ(handle.Dereference(), static_cast<void*>(handle.Data));
        EXPECT_TRUE(*static_cast<Vorn::String*>(handle.Dereference()) == text);
        EXPECT_EQ(strings.Hash(handle), ByteHash(text.Data(), text.Size()));
        Handle copy(handle);
        EXPECT_EQ(text.ReferenceCount(), 3);
    }
    EXPECT_EQ(text.ReferenceCount(), 1);

    Handle last;
    {
        Vorn::String temporary("temporary");
        last = HandleTo(strings, &temporary);
    }
    auto* held = static_cast<Vorn::String*>(last.Dereference());
    EXPECT_EQ(std::string(held->Data()), "temporary") << "the handle keeps the text alive";
    // This reference belongs to no handle, so it is given back by hand. ReleaseReference answers 2
    // although the count falls from 2 to 1: its result is not the number of references left.
    strings.AddReference(last);
    EXPECT_EQ(held->ReferenceCount(), 2);
    EXPECT_EQ(strings.ReleaseReference(last), 2) << "never an object to destroy";
    EXPECT_EQ(held->ReferenceCount(), 1);
}

// A String's stored hash reads every second byte of a text of 32 to 63 bytes; the handle's hash
// reads them all, so texts that differ in a skipped byte still hash apart.
TEST_F(HandleManagerTest, AStringHandleHashesEveryByteOfItsText) {
    // Both texts are 44 bytes long and differ only at index 32. The assertion on the stored hashes
    // guards the premise: if they differed, the last check would prove nothing.
    Vorn::String one("Assets/Levels/Generated/Section-1/Tiles.data");
    Vorn::String other("Assets/Levels/Generated/Section-3/Tiles.data");
    ASSERT_EQ(one.Hash(), other.Hash());
    EXPECT_NE(strings.Hash(HandleTo(strings, &one)), strings.Hash(HandleTo(strings, &other)));
}

TEST_F(HandleManagerTest, StringHandlesCompareAndHashByText) {
    // Texts of 64 bytes hash every third byte from the end, so these two differ only in a
    // byte that the hash skips.
    const std::string sixtyFour(64, 'x');
    std::string differentFirstByte = sixtyFour;
    differentFirstByte[0] = 'y';
    Vorn::String a(sixtyFour.c_str()), sameText(sixtyFour.c_str()), b(differentFirstByte.c_str());
    // With equal stored hashes, only a comparison of the text itself can tell a from b.
    ASSERT_EQ(a.Hash(), b.Hash());

    Handle handleA = HandleTo(strings, &a);
    Handle handleSameText = HandleTo(strings, &sameText);
    Handle handleB = HandleTo(strings, &b);
    EXPECT_TRUE(handleA == handleSameText);
    EXPECT_EQ(strings.Hash(handleA), strings.Hash(handleSameText));
    EXPECT_FALSE(handleA == handleB);
    EXPECT_FALSE(handleA == Handle());
}

TEST(HandleManagerRegistryTest, IdsRegistrationsAndTheLock) {
    // Declared before the registry, so it is destroyed after it. The manager passed to
    // RegisterShared is not deleted by the test.
    LiveObjectCheck live;
    HandleManagerRegistry registry;
    int32_t first = registry.NewId();
    int32_t second = registry.NewId();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    auto* shared = new PointerManager();
    registry.RegisterShared(first, shared);
    registry.RegisterFactory(second, CreateStackManager);
    EXPECT_EQ(registry.FindShared(first), shared);
    EXPECT_EQ(registry.FindShared(second), nullptr);
    EXPECT_EQ(registry.FindFactory(second), &CreateStackManager);
    EXPECT_EQ(registry.FindFactory(first), nullptr);

    // Once locked, the registry answers -1 for a new id and ignores registrations: first had no
    // factory before, and still has none after the call.
    registry.Lock();
    EXPECT_EQ(registry.NewId(), -1);
    registry.RegisterFactory(first, CreateHeapManager);
    EXPECT_EQ(registry.FindFactory(first), nullptr);
}

TEST(HandleManagerRegistryTest, EveryManagerKindHasItsOwnId) {
    // A set drops duplicates, so a size of 4 means that all ids differ. Its first element is the
    // smallest, so none of them is the -1 of a locked registry.
    std::set<int32_t> ids = {HeapManager::Id, StackManager::Id, PointerManager::Id, StringManager::Id};
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_GE(*ids.begin(), 0);
    EXPECT_EQ(BoundType(Vorn::String("Thing"), BoundType::ReferenceType, 4, 0).HandleManagerId, HeapManager::Id);
}

}  // namespace
}  // namespace Mivra
