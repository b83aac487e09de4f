/*
 * Checks the operations that a type performs on raw memory holding one of its values: copying,
 * destroying, comparing, hashing, describing, and finding the actual type and memory behind it.
 * Value types work on their bytes, class and ref types on a Handle, and any and delegate types on
 * an Any or a Delegate. The handle, any and delegate tests also follow reference counts, since a
 * copy made in raw memory holds a reference until DestructValue releases it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../LiveObjectCheck.hpp"
#include "../vm/HeapObjects.hpp"
#include "TypeStore.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {
namespace {

std::string Text(const Vorn::String& text) { return std::string(text.Data(), text.Size()); }

// Reads index 1, so the value needs at least two bytes. Showing a byte other than the first proves
// that the hook receives the value's own address.
Vorn::String ShowSecondByte(BoundType*, const void* value) {
    return Vorn::String::Format("byte %d", static_cast<const unsigned char*>(value)[1]);
}

class ValueOperationsTest : public testing::Test {
protected:
    // Declared first because live is built from it, and so that it is destroyed last, after the
    // handles and types that the tests use.
    HeapManager heap{nullptr};
    LiveObjectCheck live{heap};
    TypeStore store;
    BoundType* integer = store.Value("Integer", 4);
    BoundType* animal = store.Class("Animal");
    BoundType* dog = store.Class("Dog", animal);
    AnyType* any = store.NewAny();
};

TEST_F(ValueOperationsTest, SlotSizesByKind) {
    struct Case {
        const char* what;
        const Type* type;
        // Copyable is what a variable of the type occupies, allocated what the value itself takes.
        // They differ for a reference type: the variable holds a handle, while the object has its
        // full size, 100 bytes for Big.
        uint32_t copyable, allocated;
    };
    const Case cases[] = {
        {"value type", store.Value("Triple", 12), 12, 12},
        {"reference type", store.Class("Big", nullptr, 100), HandleSize, 100},
        {"any", any, AnySize, AnySize},
        {"delegate", store.Signature({}, nullptr), DelegateSize, DelegateSize},
        {"ref", store.Ref(integer), HandleSize, HandleSize},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type->GetCopyableSize(), c.copyable) << c.what;
        EXPECT_EQ(c.type->GetAllocatedSize(), c.allocated) << c.what;
    }
}

TEST_F(ValueOperationsTest, ValueTypesWorkOnTheirBytes) {
    // Six bytes isn't a multiple of four, so code that worked in whole words would miss the last
    // two.
    BoundType* pair = store.Value("Pair", 6);
    unsigned char a[6] = {1, 2, 3, 4, 5, 6};
    unsigned char b[6];
    pair->CopyConstructValue(b, a);
    EXPECT_TRUE(pair->ValuesEqual(a, b));
    EXPECT_EQ(pair->HashValue(a), ByteHash(a, 6));
    // Changes the last byte, so the comparison has to reach the end of the value.
    b[5] = 9;
    EXPECT_FALSE(pair->ValuesEqual(a, b));
    // Returns the address it was given and clears all six bytes, including the 9 just written.
    EXPECT_EQ(pair->DefaultConstructValue(b), b);
    EXPECT_EQ(std::memcmp(b, "\0\0\0\0\0\0", 6), 0);
    EXPECT_EQ(pair->GetValueMemory(a), a);
    EXPECT_EQ(pair->GetValueDynamicType(a), pair);

    EXPECT_EQ(Text(pair->ValueToString(a)), "Pair") << "the default hook names the type";
    pair->ToStringHook = ShowSecondByte;
    EXPECT_EQ(Text(pair->ValueToString(a)), "byte 2");

    // By now a holds 1 to 6 and b holds zeros, yet they are equal as values of size 0, because
    // there are no bytes to compare.
    BoundType* empty = store.Value("Empty", 0);
    EXPECT_TRUE(empty->ValuesEqual(a, b));
    EXPECT_EQ(empty->HashValue(a), 0u);
}

TEST_F(ValueOperationsTest, HandleValuesCountReferencesAndFollowTheObject) {
    Handle dogObject = NewObject(heap, dog);
    // Raw memory without a destructor: the handle constructed in it has to be released by
    // DestructValue, or the count would stay at 2.
    alignas(Handle) unsigned char slot[sizeof(Handle)];
    animal->CopyConstructValue(slot, &dogObject);
    EXPECT_EQ(ReferenceCount(dogObject), 2);
    EXPECT_TRUE(animal->ValuesEqual(slot, &dogObject));
    EXPECT_EQ(animal->GetValueMemory(slot), dogObject.Dereference());
    // The slot is declared as Animal but the answer comes from the object, which is a Dog.
    EXPECT_EQ(animal->GetValueDynamicType(slot), dog);
    EXPECT_EQ(animal->HashValue(slot), heap.Hash(dogObject));
    animal->DestructValue(slot);
    EXPECT_EQ(ReferenceCount(dogObject), 1);

    Handle null;
    // With no object to ask, the declared type answers for itself.
    EXPECT_EQ(animal->GetValueDynamicType(&null), animal);
    EXPECT_EQ(animal->HashValue(&null), 0u);
    EXPECT_EQ(animal->GetValueMemory(&null), nullptr);
    EXPECT_FALSE(animal->ValuesEqual(&null, &dogObject));

    IndirectionType* ref = store.Ref(integer);
    Handle pointer;
    // Set by hand, without an object from the heap. The ref reports the stored type, Integer, and
    // falls back to itself for a null handle.
    pointer.StoredType = integer;
    pointer.Manager = &heap;
    EXPECT_EQ(ref->GetValueDynamicType(&pointer), integer);
    EXPECT_EQ(ref->GetValueDynamicType(&null), ref);
}

TEST_F(ValueOperationsTest, HandleTextsNameTheStoredTypeOrSayNull) {
    // Set on Dog and not on Animal, so the text "a Dog" further down shows that the call made
    // through Animal uses the hook of the object's own type.
    dog->ToStringHook = [](BoundType* type, const void*) {
        return Vorn::String::Concatenate(Vorn::StringRange("a "), type->Name.All());
    };
    Handle null;
    EXPECT_EQ(Text(animal->ValueToString(&null)), "(null) Animal");
    // A null ref names the type it refers to, without the word ref.
    EXPECT_EQ(Text(store.Ref(integer)->ValueToString(&null)), "(null) Integer");

    Handle dogObject = NewObject(heap, dog);
    EXPECT_EQ(Text(animal->ValueToString(&dogObject)), "a Dog");
    // A second handle to the object that is about to be deleted. It still knows its stored type,
    // so its text names Dog, where a handle that was null from the start names the declared
    // Animal.
    Handle gone(dogObject);
    ASSERT_TRUE(dogObject.Delete());
    EXPECT_EQ(Text(animal->ValueToString(&gone)), "(null) Dog");
}

TEST_F(ValueOperationsTest, AnyValuesAnswerForTheirHeldValue) {
    Any empty;
    EXPECT_EQ(Text(any->ValueToString(&empty)), "<empty>");
    EXPECT_EQ(any->HashValue(&empty), 0u);
    EXPECT_TRUE(any->ValuesEqual(&empty, &empty));
    EXPECT_EQ(any->GetValueDynamicType(&empty), any);
    // Even an empty any has memory to report: its inline storage.
    EXPECT_EQ(any->GetValueMemory(&empty), empty.Storage);

    int32_t seven = 7;
    Any number(&seven, integer);
    EXPECT_EQ(any->GetValueDynamicType(&number), integer);
    EXPECT_EQ(any->HashValue(&number), integer->HashValue(&seven));
    EXPECT_FALSE(any->ValuesEqual(&number, &empty));

    Handle dogObject = NewObject(heap, dog);
    Any object(&dogObject, animal);
    // For a held handle the answer goes one step further, to the object, and its actual type Dog
    // is reported although the any was made with Animal.
    EXPECT_EQ(any->GetValueMemory(&object), dogObject.Dereference());
    EXPECT_EQ(any->GetValueDynamicType(&object), dog);

    alignas(Any) unsigned char slot[sizeof(Any)];
    any->CopyConstructValue(slot, &object);
    // One reference each for dogObject, object and the copy in slot.
    EXPECT_EQ(ReferenceCount(dogObject), 3);
    any->DestructValue(slot);
    EXPECT_EQ(ReferenceCount(dogObject), 2);
}

TEST_F(ValueOperationsTest, DelegateValuesAnswerForTheirFunction) {
    BoundType* player = store.Class("Player");
    DelegateType* signature = store.Signature({{"text", store.Class("String")}}, store.Value("Boolean", 1));
    // Deliberately unlike the function's signature, so the checks below can tell the slot's type
    // from the type of the function held.
    DelegateType* slotType = store.Signature({}, nullptr);
    Function* check = store.Method(player, "Check", signature, true);

    Delegate null;
    EXPECT_EQ(slotType->HashValue(&null), 0u);
    EXPECT_EQ(Text(slotType->ValueToString(&null)), "(null) delegate ()");
    EXPECT_EQ(slotType->GetValueDynamicType(&null), slotType);

    Delegate toStatic;
    toStatic.CalledFunction = check;
    // Worked out by hand: the low word of the function's identity times the multiplier.
    EXPECT_EQ(slotType->HashValue(&toStatic), 0x24BABE5Du);
    EXPECT_EQ(Text(slotType->ValueToString(&toStatic)), "Player.Check(text : String) : Boolean");
    EXPECT_EQ(slotType->GetValueDynamicType(&toStatic), signature);

    // The same function with an object: the object's hash is combined by exclusive or, and
    // equality now has to compare This as well.
    Delegate bound = toStatic;
    bound.This = NewObject(heap, player);
    EXPECT_EQ(slotType->HashValue(&bound), 0x24BABE5Du ^ heap.Hash(bound.This));
    EXPECT_FALSE(slotType->ValuesEqual(&bound, &toStatic));
    alignas(Delegate) unsigned char slot[sizeof(Delegate)];
    slotType->CopyConstructValue(slot, &bound);
    // One reference in bound and one in slot; destroying the copy leaves the first.
    EXPECT_EQ(ReferenceCount(bound.This), 2);
    EXPECT_TRUE(slotType->ValuesEqual(slot, &bound));
    slotType->DestructValue(slot);
    EXPECT_EQ(ReferenceCount(bound.This), 1);
}

}  // namespace
}  // namespace Mivra
