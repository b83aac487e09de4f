/*
 * Tests the script templates HashMap, KeyValue and Property, from the types they produce down to
 * the native storage behind their objects. A test first makes its instances through the builder;
 * the first New then creates the library and allocates an object. Members are called by name
 * through On or CheckCalls, which give results as text, and some tests cast the dereferenced
 * handle to the native type to look at its storage directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../CoreCall.hpp"
#include "../MemberCalls.hpp"
#include "script/library/collections/ScriptHashMap.hpp"
#include "script/types/Field.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"
#include "script/types/NativeFrame.hpp"
#include "script/types/Property.hpp"
#include "support/HashMap.hpp"

namespace Mivra {
namespace {

using namespace MemberTesting;
using Vorn::String;

// Instances made in a script library being built, as the compiler makes them; their members
// are called once the library is created.
class CollectionTemplatesTest : public testing::Test, public MemberCalls {
protected:
    // This body runs before the fixture's members are destroyed, so an object left in Returned is
    // let go while the library, builder and module still exist.
    ~CollectionTemplatesTest() override { Returned = Handle(); }

    BoundType* Instance(const char* name, std::vector<Type*> arguments) {
        Vorn::Array<Type*> list;
        for (Type* argument : arguments) list.PushBack(argument);
        TemplateInstanceResult result = builder.InstantiateTemplate(String(name), list, module);
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value; after a failure the test goes on with whatever type came back.
        EXPECT_EQ(result.Status, TemplateInstanceStatus::Instantiated) << name;
        return result.Type;
    }

    // Creates the library on first use: every instance must be made before.
    Handle New(BoundType* type) {
        if (library.Get() == nullptr) library = builder.CreateLibrary();
        return state.AllocateDefaultConstructedHeapObject(type, *report, 0);
    }

    // Names in binding order; constructors and the destructor are kept apart from AllFunctions and
    // do not appear.
    static std::vector<std::string> MemberNames(const BoundType* type) {
        std::vector<std::string> names;
        for (const Function* function : type->AllFunctions) names.push_back(function->Name.Data());
        return names;
    }

    // Members are destroyed in reverse order, so the library goes before the builder and the
    // module it was made from.
    Module module;
    LibraryBuilder builder{String("Script")};
    LibraryRef library;
    Type* integer = TypeId<int32_t>();
    Type* text = TypeId<String>();
};

TEST_F(CollectionTemplatesTest, InstancesAreNamedByTheirArgumentsAndMadeOnce) {
    BoundType* map = Instance("HashMap", {text, integer});
    // Instances are compared by pointer: the same arguments give the same type, and swapping key
    // and value gives another.
    EXPECT_EQ(Instance("HashMap", {text, integer}), map);
    EXPECT_NE(Instance("HashMap", {integer, text}), map);
    EXPECT_EQ(map->Name, String("HashMap[String, Integer]"));
    EXPECT_EQ(map->CopyMode, BoundType::ReferenceType);
    EXPECT_EQ(MemberNames(map), (std::vector<std::string>{"GetOrDefault", "GetOrError", "Contains", "SetOrOverwrite",
                                                          "SetOrIgnore", "SetOrError", "Add", "RemoveOrError",
                                                          "RemoveOrIgnore", "Clear", "[GetCount]"}));
    // The overload is picked by name and argument count, here the key and the default value.
    const Function* getOrDefault = FindOverload(map, "GetOrDefault", 2);
    EXPECT_EQ(getOrDefault->FunctionType->Parameters[1]->Name, String("defaultValue"));
    EXPECT_EQ(getOrDefault->FunctionType->Return, integer);
    EXPECT_EQ(map->Constructors.Size(), 1u);
    EXPECT_NE(map->Destructor, nullptr);

    BoundType* pair = Instance("KeyValue", {text, integer});
    EXPECT_EQ(pair->Name, String("KeyValue[String, Integer]"));
    EXPECT_EQ(MemberNames(pair), (std::vector<std::string>{"[GetKey]", "[SetKey]", "[GetValue]", "[SetValue]"}));
}

TEST_F(CollectionTemplatesTest, HashMapMembersFindStoreAndRemoveByKey) {
    Handle map = New(Instance("HashMap", {text, integer}));
    // The rows run in order on one map, so each result depends on those above. An empty text means
    // the member returned nothing. SetOrOverwrite answers whether it replaced a value, SetOrIgnore
    // whether it stored one: "a" gives false then true with the first, and false with the second
    // because the key is taken. The refused Add then still reports the value '2'.
    CheckCalls(map, {
                 {"[GetCount]", {}, "0"},
                 {"Contains", {"a"}, "false"},
                 {"GetOrDefault", {"a", 7}, "7"},
                 {"GetOrError", {"a"}, "error: The key 'a' was not found within the map"},
                 {"SetOrOverwrite", {"a", 1}, "false"},
                 {"SetOrOverwrite", {"a", 2}, "true"},
                 {"GetOrError", {"a"}, "2"},
                 {"SetOrIgnore", {"a", 3}, "false"},
                 {"SetOrIgnore", {"b", 4}, "true"},
                 {"GetOrDefault", {"b", 7}, "4"},
                 {"Add", {"a", 5}, "error: The key 'a' already existed within the map with a value of '2'"},
                 {"SetOrError", {"b", 5}, "error: The key 'b' already existed within the map with a value of '4'"},
                 {"Add", {"c", 6}, ""},
                 {"[GetCount]", {}, "3"},
                 {"RemoveOrIgnore", {"z"}, "false"},
                 {"RemoveOrError", {"z"}, "error: The key 'z' was not found within the map"},
                 {"RemoveOrIgnore", {"a"}, "true"},
                 {"RemoveOrError", {"b"}, ""},
                 {"Contains", {"a"}, "false"},
                 {"GetOrError", {"c"}, "6"},
                 {"[GetCount]", {}, "1"},
                 {"Clear", {}, ""},
                 {"[GetCount]", {}, "0"},
                 {"Contains", {"c"}, "false"},
                 {"Add", {"c", 8}, ""},
                 {"GetOrError", {"c"}, "8"},
             });
    using StringToInteger = ScriptHashMap<KeyMapStorage, PlainMapStorage<4>>;
    // The cast must name the exact native map behind HashMap[String, Integer], with its 4-byte
    // plain values. The map never held more than three entries, so the capacity is still that of
    // the first allocation.
    EXPECT_EQ(static_cast<StringToInteger*>(map.Dereference())->Capacity(), 16u) << "Clear keeps the table";
}

TEST_F(CollectionTemplatesTest, HashMapGrowsAndRemovesThroughAHundredKeys) {
    Handle map = New(Instance("HashMap", {integer, text}));
    // The native view of the same object, used to watch the capacity while the script members do
    // the work.
    auto& table = *static_cast<ScriptHashMap<PlainMapStorage<4>, ValueMapStorage>*>(map.Dereference());
    std::vector<uint32_t> capacities;
    for (int32_t key = 0; key < 100; ++key) {
        ASSERT_EQ(On(map, "SetOrError", {key * 7919, "v" + std::to_string(key)}), "");
        // A capacity is recorded only when it changes, which leaves the sequence of growths.
        if (capacities.empty() || capacities.back() != table.Capacity()) capacities.push_back(table.Capacity());
    }
    // With growth at four fifths full, 64 slots take 51 keys and 128 take 102, so a hundred keys
    // end at 128.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{16, 32, 64, 128}));
    EXPECT_EQ(On(map, "Add", {7919 * 42, "again"}),
              "error: The key '332598' already existed within the map with a value of 'v42'");
    // Half the keys go, and the loop below looks up all hundred again: a removal must not make a
    // remaining key unreachable.
    for (int32_t key = 0; key < 100; key += 2) ASSERT_EQ(On(map, "RemoveOrIgnore", {key * 7919}), "true") << key;
    EXPECT_EQ(On(map, "[GetCount]"), "50");
    for (int32_t key = 0; key < 100; ++key) {
        // Strings come back in quotes, so key 3 is expected as 'v3' and the removed key 2 as the
        // default 'gone'.
        std::string expected = key % 2 == 0 ? "'gone'" : "'v" + std::to_string(key) + "'";
        ASSERT_EQ(On(map, "GetOrDefault", {key * 7919, "gone"}), expected) << key;
    }
}

// A map of plain keys and values does the calls of its members in thunks, which decline, leaving
// the call to the member's native, exactly when the member raises or this is null. A map of
// String keys and plain values has thunks too, which do not borrow this; a map whose values lie
// in Anys, or whose keys lie in Anys of another type, has none.
TEST_F(CollectionTemplatesTest, PlainMapThunksDeclineExactlyWhenTheMemberRaises) {
    // All four instances are made before New, which creates the library.
    BoundType* type = Instance("HashMap", {integer, integer});
    BoundType* textKeys = Instance("HashMap", {text, integer});
    BoundType* rangeKeys = Instance("HashMap", {TypeId<StringRange>(), integer});
    BoundType* textValues = Instance("HashMap", {integer, text});
    Handle map = New(type);
    struct Case {
        const char* member;
        std::vector<int32_t> arguments;
        // What the thunk returns: true when it did the call, false when it declined. The result is
        // compared only for calls that were done and return something.
        bool done;
        int32_t result;
    };
    // The rows share one map. The second Add declines and leaves 10 in place, SetOrOverwrite
    // replaces it with 12, and key 2 is stored with 13 and removed again. Contains and the last
    // RemoveOrIgnore are done calls whose result is false, not declined ones.
    const Case cases[] = {
        {"Add", {1, 10}, true, 0},          {"Add", {1, 11}, false, 0},         {"GetOrError", {1}, true, 10},
        {"GetOrError", {2}, false, 0},      {"GetOrDefault", {2, 7}, true, 7},  {"Contains", {2}, true, 0},
        {"SetOrOverwrite", {1, 12}, true, 1}, {"SetOrIgnore", {2, 13}, true, 1}, {"SetOrError", {2, 14}, false, 0},
        {"RemoveOrError", {3}, false, 0},   {"RemoveOrError", {2}, true, 0},    {"RemoveOrIgnore", {2}, true, 0},
        {"GetOrError", {1}, true, 12},
    };
    const Handle none;
    for (const Case& c : cases) {
        const Function* function = FindOverload(type, c.member, static_cast<uint32_t>(c.arguments.size()));
        // At least 64 zeroed bytes, so the frame has storage for arguments and result even if the
        // function asks for less.
        std::vector<unsigned char> frame(std::max<size_t>(function->RequiredStackSize, 64));
        // Each argument is copied to the offset its parameter has in the frame, as a real call
        // would lay it out.
        for (uint32_t i = 0; i < c.arguments.size(); ++i)
            std::memcpy(&frame[function->FunctionType->Parameters[i]->StackOffset], &c.arguments[i], sizeof(int32_t));
        // The call on null goes first and uses the same frame as the next one, so a declining
        // thunk must leave the arguments as they were.
        EXPECT_FALSE(function->Thunk(NativeFrame(frame.data(), *function, &none))) << c.member << " on null";
        ASSERT_EQ(function->Thunk(NativeFrame(frame.data(), *function, &map)), c.done) << c.member;
        EXPECT_TRUE(function->ThunkBorrowsThis) << c.member;
        Type* returned = function->FunctionType->Return;
        // A declined call or one without a result leaves nothing to read; the row also skips the
        // comparisons with the other instances below.
        if (!c.done || returned == Core::GetVoidType()) continue;
        int32_t result = 0;
        // The result lies at the start of the frame. A Boolean fills one byte, so only that is
        // copied and the zeroed rest of the integer makes it 0 or 1.
        std::memcpy(&result, frame.data(), returned == integer ? sizeof(int32_t) : sizeof(bool));
        EXPECT_EQ(result, c.result) << c.member;
        const auto arity = static_cast<uint32_t>(c.arguments.size());
        const Function* textKeyed = FindOverload(textKeys, c.member, arity);
        EXPECT_NE(textKeyed->Thunk, nullptr) << c.member;
        EXPECT_FALSE(textKeyed->ThunkBorrowsThis) << c.member;
        EXPECT_EQ(FindOverload(rangeKeys, c.member, arity)->Thunk, nullptr) << c.member;
        EXPECT_EQ(FindOverload(textValues, c.member, arity)->Thunk, nullptr) << c.member;
    }
    // Only key 1 is left, and an ordinary call sees what the thunks did to the map.
    EXPECT_EQ(On(map, "[GetCount]"), "1");
}

TEST_F(CollectionTemplatesTest, KeysOfReferenceTypesAreTheSameKeyWhenTheirHandlesAreEqual) {
    Handle map = New(Instance("HashMap", {TypeId<StringRange>(), integer}));
    Handle first = Range("x");
    Handle sameText = Range("x");
    // The two ranges have the same text but are separate objects, so they make two keys. A null
    // handle is a valid key as well, which brings the count to three.
    CheckCalls(map, {
                 {"Add", {first, 1}, ""},
                 {"Contains", {first}, "true"},
                 {"Contains", {sameText}, "false"},
                 {"Add", {sameText, 2}, ""},
                 {"Add", {Null{}, 3}, ""},
                 {"GetOrError", {Null{}}, "3"},
                 {"[GetCount]", {}, "3"},
             });
}

TEST_F(CollectionTemplatesTest, AnyKeysAreTheSameKeyOnlyWithTheSameType) {
    Handle map = New(Instance("HashMap", {Core::GetAnyType(), text}));
    // An Integer 1 and a Real 1 are different keys because the stored type takes part in the
    // comparison. An Any without a value is a key too, not an error.
    CheckCalls(map, {
                 {"Add", {AnyOf(int32_t{1}, integer), "integer"}, ""},
                 {"Add", {AnyOf(1.0f, TypeId<float>()), "real"}, ""},
                 {"Add", {Any(), "empty"}, ""},
                 {"GetOrError", {AnyOf(int32_t{1}, integer)}, "'integer'"},
                 {"GetOrError", {AnyOf(1.0f, TypeId<float>())}, "'real'"},
                 {"GetOrError", {Any()}, "'empty'"},
                 {"GetOrError", {AnyOf(int32_t{2}, integer)}, "error: The key '2' was not found within the map"},
             });
}

// Stored values hold their references until they are replaced, removed, cleared or the map goes.
TEST_F(CollectionTemplatesTest, StoredObjectsAreReleased) {
    Handle map = New(Instance("HashMap", {integer, TypeId<StringRange>()}));
    // Twenty entries do not fit in a first table of 16 slots, so the map also grows while it holds
    // references.
    for (int32_t key = 0; key < 20; ++key) On(map, "Add", {key, Range("value")});
    On(map, "SetOrOverwrite", {1, Range("other")});
    On(map, "RemoveOrIgnore", {2});
    // A returned object is kept in Returned, which is then used as the target of the next call.
    On(map, "GetOrError", {3});
    EXPECT_EQ(On(Returned, "ToString"), "'value'");
    On(map, "Clear");
    // These five entries stay in the map, so their references are left for its destruction to
    // release.
    for (int32_t key = 0; key < 5; ++key) On(map, "Add", {key, Range("again")});
}

TEST_F(CollectionTemplatesTest, KeyValueHoldsDefaultValuesOfItsTypesUntilSet) {
    BoundType* textToInteger = Instance("KeyValue", {text, integer});
    BoundType* integerToRange = Instance("KeyValue", {integer, TypeId<StringRange>()});
    Handle pair = New(textToInteger);
    CheckCalls(pair, {
                  {"[GetKey]", {}, "''"},
                  {"[GetValue]", {}, "0"},
                  {"[SetKey]", {"k"}, ""},
                  {"[SetValue]", {41}, ""},
                  {"[GetKey]", {}, "'k'"},
                  {"[GetValue]", {}, "41"},
              });
    // The object is laid out as two Anys, key first and value second. Each carries the type the
    // instance was made with.
    const auto* held = static_cast<const Any*>(pair.Dereference());
    EXPECT_EQ(held[0].GetStoredType(), text);
    EXPECT_EQ(held[1].GetStoredType(), integer);

    Handle ranges = New(integerToRange);
    // The second value takes the place of the first; reading it back through Returned shows which
    // one is held.
    On(ranges, "[SetValue]", {Range("first")});
    On(ranges, "[SetValue]", {Range("second")});
    On(ranges, "[GetValue]");
    EXPECT_EQ(On(Returned, "ToString"), "'second'");
}

TEST_F(CollectionTemplatesTest, PropertyHoldsAGetterAndASetterDelegate) {
    Type* real = TypeId<float>();
    BoundType* property = Instance("Property", {real});
    EXPECT_EQ(property->Name, String("Property[Real]"));
    Field* get = property->GetInstanceField(String("Get"));
    Field* set = property->GetInstanceField(String("Set"));
    // Both fields are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(get != nullptr && set != nullptr);
    // Get lies at the start and Set right behind it, with nothing else in the object; the cast to
    // an array of delegates further down relies on this.
    EXPECT_EQ(get->Offset, 0);
    EXPECT_EQ(set->Offset, static_cast<int32_t>(DelegateSize));
    EXPECT_EQ(property->Size, static_cast<int32_t>(2 * DelegateSize));
    auto* getType = static_cast<DelegateType*>(get->PropertyType);
    auto* setType = static_cast<DelegateType*>(set->PropertyType);
    EXPECT_EQ(getType->Parameters.Size(), 0u);
    EXPECT_EQ(getType->Return, real);
    ASSERT_EQ(setType->Parameters.Size(), 1u);
    EXPECT_EQ(setType->Parameters[0]->Name, String("value"));
    EXPECT_EQ(setType->Parameters[0]->ParameterType, real);
    EXPECT_EQ(setType->Return, Core::GetVoidType());
    // The builder returns the same pointer for the same parameter type, parameter name and return
    // type, so equal delegate types need no deeper comparison.
    EXPECT_EQ(setType, builder.GetDelegateType(OneParameter(real, String("value")), Core::GetVoidType()))
        << "the delegate types are the builder's shared ones";

    Handle object = New(property);
    // Index 0 is Get and index 1 is Set. A new property has neither a function nor a this in them.
    const auto* delegates = static_cast<const Delegate*>(object.Dereference());
    EXPECT_EQ(delegates[0].CalledFunction, nullptr);
    EXPECT_TRUE(delegates[1].This.IsNull());
    // A delegate's this is released with the property.
    Handle target = Range("target");
    Delegate bound;
    bound.CalledFunction = FindOverload(TypeId<StringRange>(), "ToString", 0);
    bound.This = target;
    {
        // The field is written through its setter function, as a script call would do it. The
        // argument is a copy of bound constructed in place in the call's own storage, and the
        // block ends the call before the result is checked.
        Call call(set->Set, &state);
        call.SetHandle(Call::ThisIndex, object);
        new (call.GetArgumentPointer(0, DelegateSize, nullptr, 0, 1)) Delegate(bound);
        call.Invoke(*report);
    }
    // The pointer taken before the call still refers to the same object, so it shows the delegate
    // just stored.
    EXPECT_TRUE(delegates[1].This == target);
}

}  // namespace
}  // namespace Mivra
