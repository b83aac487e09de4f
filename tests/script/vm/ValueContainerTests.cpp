/*
 * Checks element lifetimes in Vorn::Array and Vorn::HashMap by counting: each test fills a
 * container, changes it and compares ReferenceCount or large.live with the number of elements that
 * should remain. The containers live in an inner block, so that the checks after it see what their
 * destructors released.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "../LiveObjectCheck.hpp"
#include "../types/TypeStore.hpp"
#include "CountedValueType.hpp"
#include "HeapObjects.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/StringManager.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/Array.hpp"
#include "support/HashMap.hpp"

namespace Mivra {
namespace {

// Arrays and hash maps of handles, delegates and Anys keep every reference count and every
// held value exact through growth, gaps, erasure and destruction.
class ValueContainerTest : public testing::Test {
protected:
    HeapManager heap{nullptr};
    StringManager strings;
    // Eight bytes more than AnyInlineCapacity, so a value of this type does not fit within that
    // capacity.
    CountedValueType large{"Large", static_cast<int32_t>(AnyInlineCapacity + 8)};
    // Declared after heap and large, so it is destroyed before them: it refers to heap, and its
    // watch function reads large.live.
    LiveObjectCheck live{heap};
    TypeStore store;
    BoundType* thing = store.Class("Thing");
    BoundType* integer = store.Value("Integer", 4);
    BoundType* real = store.Value("Real", 4);
    BoundType* string = store.Class("String");

    ValueContainerTest() {
        live.Watch("values of Large", [this] { return large.live; });
    }

    // Each call makes a new string object, so two keys of equal text match by content and not by
    // identity. The local handle ends with the call; the Any returned has to keep the string by
    // itself.
    Any StringKey(const char* text) {
        Vorn::String value(text);
        Handle handle;
        handle.StoredType = string;
        handle.Manager = &strings;
        strings.ObjectToHandle(&value, handle);
        return Any(&handle, string);
    }
};

TEST_F(ValueContainerTest, ArraysOfHandlesAndDelegatesHoldOneReferencePerElement) {
    Handle object = NewObject(heap, thing);
    {
        Vorn::Array<Handle> handles;
        for (int i = 0; i < 6; ++i) handles.PushBack(object);
        // The argument lies in the array that grows, so its storage may be replaced while it is
        // being copied.
        handles.PushBack(*handles[0]);
        EXPECT_EQ(ReferenceCount(object), 8) << "growing while copying an element of the array";

        // The gap is raw storage that the count does not include yet: both slots are constructed
        // in place, and only then does SetCount take them in.
        Handle* gap = handles.OpenGap(handles[2], 2);
        new (gap) Handle(object);
        new (gap + 1) Handle();
        handles.SetCount(handles.Size() + 2);
        EXPECT_EQ(ReferenceCount(object), 9);
        handles.Erase(handles[0], 3);
        EXPECT_EQ(ReferenceCount(object), 6);
        // Six elements are left, a null handle and five references; the first two stay, so the
        // count is one for the null's neighbour and one for object.
        handles.Resize(2);
        EXPECT_EQ(ReferenceCount(object), 2);
        handles.Resize(10);
        EXPECT_TRUE(handles[9]->IsNull());

        // handles still holds one reference here, so five delegates bring the count to 2 + 5 = 7.
        Vorn::Array<Delegate> delegates;
        delegates.PushBack()->This = object;
        for (int i = 0; i < 4; ++i) delegates.PushBack(*delegates[0]);
        EXPECT_EQ(ReferenceCount(object), 7);
        delegates.Erase(delegates[1], 2);
        EXPECT_EQ(ReferenceCount(object), 5);
    }
    EXPECT_EQ(ReferenceCount(object), 1);
    object = Handle();
    EXPECT_EQ(heap.GetLiveCount(), 0u);
}

TEST_F(ValueContainerTest, ArraysOfAnysCopyAndDestroyTheirValuesThroughTheirTypes) {
    unsigned char bytes[AnyInlineCapacity + 8] = {7};
    Handle object = NewObject(heap, thing);
    {
        Vorn::Array<Any> values;
        for (int i = 0; i < 6; ++i) values.PushBack(Any(bytes, &large));
        values.PushBack(Any(&object, thing));
        values.PushBack();
        EXPECT_EQ(large.live, 6);
        EXPECT_EQ(ReferenceCount(object), 2);
        EXPECT_TRUE(large.ValuesEqual(values[5]->GetData(), bytes));

        values.Erase(values[0], 2);
        values.PopBack();
        EXPECT_EQ(large.live, 4);
        // Of four Large values and the handle, the first three values stay, which also releases
        // object.
        values.Resize(3);
        EXPECT_EQ(large.live, 3);
        EXPECT_EQ(ReferenceCount(object), 1);
    }
    EXPECT_EQ(large.live, 0);
}

TEST_F(ValueContainerTest, HashMapsKeyedByAnyFindEqualValuesOfTheSameTypeOnly) {
    int32_t one = 1;
    // The float gets the bit pattern of the integer 1, so only the stored type tells the two keys
    // apart.
    float oneBits;
    std::memcpy(&oneBits, &one, sizeof(one));
    unsigned char bytes[AnyInlineCapacity + 8] = {1, 2, 3};
    {
        Vorn::HashMap<Any, Any> map;
        map[Any(&one, integer)] = Any(bytes, &large);
        map[Any(&oneBits, real)] = Any(&one, integer);
        map[StringKey("name")] = StringKey("value");
        map[Any()] = Any(&one, integer);
        for (int32_t i = 100; i < 140; ++i) map[Any(&i, integer)] = Any(bytes, &large);
        // Four single keys and forty from the loop; 1 + 40 of their values are Large.
        EXPECT_EQ(map.Count(), 44u);
        EXPECT_EQ(large.live, 41);

        const Any* found = &map.FindPair(Any(&one, integer))->value;
        EXPECT_EQ(found->GetStoredType(), &large);
        EXPECT_EQ(map.FindPair(Any(&oneBits, real))->value, Any(&one, integer));
        ASSERT_NE(map.FindPair(StringKey("name")), nullptr) << "equal texts in different nodes";
        EXPECT_NE(map.FindPair(Any()), nullptr);
        EXPECT_EQ(Vorn::KeyTraits<Any>::Hash(Any()), 0u);

        map.Erase(map.FindPair(Any(&one, integer)));
        int32_t key = 120;
        map.Erase(map.FindPair(Any(&key, integer)));
        EXPECT_EQ(map.FindPair(Any(&one, integer)), nullptr);
        EXPECT_EQ(large.live, 39);
    }
    EXPECT_EQ(large.live, 0);
}

}  // namespace
}  // namespace Mivra
