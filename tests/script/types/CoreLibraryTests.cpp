/*
 * Checks the Core library that the language setup has already built: which native types are bound,
 * in which order and with which layout, and how the lookup tables of Core refer to them. The
 * fixture takes the library from the Core singleton, and the tests compare its owned types, name
 * table and template table with literal expectations or with what TypeId answers. The last test
 * follows the search for an event handler from a type up through its bases. Nothing here changes
 * the shared library, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/CoreTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/Library.hpp"
#include "script/types/Property.hpp"
#include "script/library/Exception.hpp"
#include "script/library/random/Random.hpp"
#include "script/library/RuneIterator.hpp"
#include "script/library/StringRange.hpp"
#include "script/library/StringSplitRange.hpp"
#include "script/vm/StringManager.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/EventData.hpp"
#include "support/EventHandler.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {
namespace {

using Vorn::String;

class CoreLibraryTest : public testing::Test {
protected:
    // Every test gets its own reference to the one shared library, not a library of its own.
    LibraryRef core = Core::GetInstance().GetLibrary();
};

// Position matters here as much as content: entry i of the list is compared with the i-th bound
// type that the library owns. Binding a new type, or binding an old one at another point, means
// changing the list at the same place.
TEST_F(CoreLibraryTest, TheBoundTypesComeInTheirOrderWithTheirSizesCopyModesAndBases) {
    constexpr uint32_t V = BoundType::ValueType;
    constexpr uint32_t R = BoundType::ReferenceType;
    struct Expected {
        std::string name;
        // The sizes of the value types are written out, so a change of one fails here, whereas the
        // entries given with sizeof follow their native class.
        int32_t size;
        uint32_t copyMode;
        // Null when the type has no base.
        const char* base;
    };
    // The value types first, then the special types, the text types in the order their binders
    // first name them, Math, the matrix types, and the setup functions' types in their
    // registration order.
    std::vector<Expected> expected = {
        {"DoubleInteger", 8, V, nullptr},
        {"DoubleReal", 8, V, nullptr},
        {"Boolean", 1, V, nullptr},
        {"Boolean2", 2, V, nullptr},
        {"Boolean3", 3, V, nullptr},
        {"Boolean4", 4, V, nullptr},
        {"Integer", 4, V, nullptr},
        {"Integer2", 8, V, nullptr},
        {"Integer3", 12, V, nullptr},
        {"Integer4", 16, V, nullptr},
        {"Real", 4, V, nullptr},
        {"Real2", 8, V, nullptr},
        {"Real3", 12, V, nullptr},
        {"Real4", 16, V, nullptr},
        {"Quaternion", 16, V, nullptr},
        {"AnyHandle", 0, R, nullptr},
        {"Null", 0, R, nullptr},
        {"Void", 0, V, nullptr},
        {"[ErrorType]", 0, V, nullptr},
        {"[MultipleMethodsOfTheSameName]", 0, V, nullptr},
        {"StringRange", sizeof(StringRange), R, nullptr},
        {"Rune", 4, V, nullptr},
        {"RuneIterator", sizeof(RuneIterator), R, nullptr},
        {"String", sizeof(String), R, nullptr},
        {"StringSplitRange", sizeof(StringSplitRange), R, nullptr},
        {"Math", 0, R, nullptr},
    };
    // Real, Integer and Boolean, rows outer and columns inner.
    for (const auto& [element, size] : {std::pair{"Real", 4}, {"Integer", 4}, {"Boolean", 1}})
        for (int32_t rows = 2; rows <= 4; ++rows)
            for (int32_t columns = 2; columns <= 4; ++columns)
                expected.push_back({element + std::to_string(rows) + "x" + std::to_string(columns),
                                    rows * columns * size, V, nullptr});
    // The loop above has added nine shapes for each of three elements, for example Real2x3 with 2
    // * 3 * 4 = 24 bytes and Boolean2x3 with 6. With the 26 entries before them, Console is
    // therefore expected at index 53.
    expected.insert(expected.end(), {
        {"Console", 1, R, nullptr},
        {"Exception", sizeof(Exception), R, nullptr},
        {"EventHandler", sizeof(EventHandler), R, nullptr},
        {"Events", 1, R, nullptr},
        {"EventData", sizeof(EventData), R, nullptr},
        {"Function", sizeof(Function), R, nullptr},
        {"Property", sizeof(Property), R, nullptr},
        {"Field", sizeof(Field), R, "Property"},
        {"Random", sizeof(Random), R, nullptr},
        {"StringBuilder", sizeof(Vorn::StringBuilder), R, nullptr},
        {"Type", sizeof(Type), R, nullptr},
        {"AnyType", sizeof(AnyType), R, "Type"},
        {"IndirectionType", sizeof(IndirectionType), R, "Type"},
        {"DelegateType", sizeof(DelegateType), R, "Type"},
        {"BoundType", sizeof(BoundType), R, "Type"},
    });

    std::vector<BoundType*> bound;
    // The library also owns types of other classes, such as the any type, so the cast keeps just
    // the bound ones and leaves their order as it is.
    for (Type* type : core->OwnedTypes)
        if (auto* boundType = dynamic_cast<BoundType*>(type)) bound.push_back(boundType);
    // This has to stop the test on a mismatch, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(bound.size(), expected.size());
    for (size_t i = 0; i < bound.size(); ++i) {
        const Expected& e = expected[i];
        BoundType* type = bound[i];
        EXPECT_EQ(type->Name, String(e.name.c_str())) << i;
        EXPECT_EQ(type->Size, e.size) << e.name;
        EXPECT_EQ(type->CopyMode, e.copyMode) << e.name;
        // A missing base becomes an empty string on both sides, so a type that unexpectedly has a
        // base fails with that base's name in the message.
        EXPECT_EQ(type->BaseType != nullptr ? std::string(type->BaseType->Name.Data()) : "", e.base ? e.base : "")
            << e.name;
        // Finding the same object by name also shows that no later type has taken over the name.
        EXPECT_EQ(core->TypesByName.FindValue(type->Name, nullptr), type) << e.name;
        EXPECT_EQ(type->SourceLibrary, core.Get()) << e.name;
    }
}

TEST_F(CoreLibraryTest, NativeTypesAnswerTheCoreTypesAndStringsAreHeldByTheStringManager) {
    Core& instance = Core::GetInstance();
    EXPECT_EQ(TypeId<float>(), instance.RealType);
    EXPECT_EQ(TypeId<Real3>(), TypeId<Real3>());
    EXPECT_EQ(TypeId<Real3>()->Name, String("Real3"));
    EXPECT_EQ(TypeId<Vorn::StringRange>(), TypeId<StringRange>());
    BoundType* string = TypeId<String>();
    EXPECT_EQ(instance.StringType, string);
    EXPECT_EQ(instance.StringRangeType, TypeId<StringRange>());
    EXPECT_EQ(instance.MathType, core->TypesByName.FindValue(String("Math"), nullptr));
    // A String is copied as a handle, so its copyable size is HandleSize and not the size of the
    // native class, which the Size field holds.
    EXPECT_EQ(string->GetCopyableSize(), HandleSize);
    EXPECT_EQ(string->HandleManagerId, StringManager::Id);

    // Each family list holds the scalar and its vectors, then the nine matrices of its kind.
    const std::vector<BoundType*> reals = {instance.RealType, instance.Real2Type, instance.Real3Type, instance.Real4Type};
    // Four entries for the scalar and its vectors plus nine matrices give 13. The matrices start
    // at index 4 with rows outer and columns inner, so 2x2 is at 4, 2x3 at 5 and 4x4 at 12.
    ASSERT_EQ(instance.RealFamilyList.Size(), 13u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(*instance.RealFamilyList[i], reals[i]);
    EXPECT_EQ((*instance.RealFamilyList[4])->Name, String("Real2x2"));
    EXPECT_EQ((*instance.RealFamilyList[12])->Name, String("Real4x4"));
    EXPECT_EQ(*instance.BooleanFamilyList[3], TypeId<Boolean4>());
    EXPECT_EQ((*instance.BooleanFamilyList[5])->Name, String("Boolean2x3"));
    EXPECT_EQ(*instance.IntegerFamilyList[0], TypeId<int32_t>());
    EXPECT_EQ(instance.IntegerFamilyList.Size(), 13u);
}

TEST_F(CoreLibraryTest, TheTablesOfEachElementKindHoldItsFamily) {
    Core& instance = Core::GetInstance();
    const Core::Family reals = {instance.RealType, instance.Real2Type, instance.Real3Type, instance.Real4Type};
    const Core::Family integers = {instance.IntegerType, instance.Integer2Type, instance.Integer3Type,
                                   instance.Integer4Type};
    const Core::Family booleans = {instance.BooleanType, instance.Boolean2Type, instance.Boolean3Type,
                                   instance.Boolean4Type};
    EXPECT_EQ(instance.RealFamily, reals);
    EXPECT_EQ(instance.IntegerFamily, integers);
    EXPECT_EQ(instance.BooleanFamily, booleans);
    const float realUnit = 1.0f;
    const int32_t integerUnit = 1;
    const uint8_t booleanUnit = 1;
    const struct {
        // The numeric value of the kind is the index into each of the tables checked below.
        ElementKind kind;
        const Core::Family* family;
        // The bytes that the unit writer of this kind has to produce: a one in the native form of
        // the element.
        const void* unit;
        size_t unitSize;
    } kinds[] = {
        {ElementKind::Real, &instance.RealFamily, &realUnit, sizeof(realUnit)},
        {ElementKind::Integer, &instance.IntegerFamily, &integerUnit, sizeof(integerUnit)},
        {ElementKind::Boolean, &instance.BooleanFamily, &booleanUnit, sizeof(booleanUnit)},
    };
    for (const auto& kind : kinds) {
        auto index = static_cast<uint32_t>(kind.kind);
        // The table is expected to point at the family member of the singleton itself, not at an
        // equal copy.
        EXPECT_EQ(instance.FamilyTables[index], kind.family);
        EXPECT_EQ(instance.ElementTypes[index], (*kind.family)[0]);
        EXPECT_EQ(instance.MatrixElementTypes[index], (*kind.family)[0]);
        // The largest unit takes 4 bytes, so a buffer of 8 leaves room for the byte behind the
        // unit. Starting from zeros makes a write beyond the first element visible there, for
        // example at index 1 for Boolean.
        unsigned char written[8] = {};
        instance.UnitWriters[index](written);
        EXPECT_EQ(std::memcmp(written, kind.unit, kind.unitSize), 0) << index;
        EXPECT_EQ(written[kind.unitSize], 0) << "the writer writes one element only";
    }
}

TEST_F(CoreLibraryTest, TheTemplatesAreRegisteredWithTheirParameterNames) {
    // Property is a template here and a bound type in the first test. Both can exist because
    // templates are filed in a table of their own.
    const std::pair<const char*, std::vector<std::string>> templates[] = {
        {"Property", {"Type"}}, {"Array", {"Type"}}, {"HashMap", {"Key", "Value"}}, {"KeyValue", {"Key", "Value"}}};
    for (const auto& [name, parameters] : templates) {
        const auto* entry = core->TemplateInstantiators.FindPair(String(name));
        // The entry is dereferenced below, so a missing template has to end the test.
        ASSERT_NE(entry, nullptr) << name;
        std::vector<std::string> names;
        for (const String& parameter : entry->value.TemplateParameters) names.push_back(parameter.Data());
        // Comparing whole vectors checks the order too: Key has to come before Value.
        EXPECT_EQ(names, parameters) << name;
        EXPECT_NE(entry->value.Callback, nullptr);
    }
}

TEST_F(CoreLibraryTest, TheSpecialTypesAreReachableWithoutTheirNames) {
    EXPECT_EQ(Core::GetVoidType()->Name, String("Void"));
    EXPECT_EQ(Core::GetNullType()->Name, String("Null"));
    EXPECT_EQ(GetCoreTypes().Void, Core::GetVoidType());
    EXPECT_EQ(GetCoreTypes().ErrorType->GetTypeName(), String("[ErrorType]"));

    AnyType* any = Core::GetAnyType();
    ASSERT_NE(any, nullptr);
    // The library owns the any type but does not list it under the name "any", so code has to
    // reach it through Core::GetAnyType.
    EXPECT_NE(core->OwnedTypes.FindIndex(any), -1);
    EXPECT_EQ(core->TypesByName.FindValue(String("any"), nullptr), nullptr);

    DelegateType* defaultDelegate = Core::GetInstance().DefaultDelegateType;
    EXPECT_EQ(defaultDelegate->GetTypeName(), String("delegate ()"));
    // Unlike the any type, the default delegate type is not among the types the library owns.
    EXPECT_EQ(core->OwnedTypes.FindIndex(defaultDelegate), -1);
}

TEST_F(CoreLibraryTest, AnEventHandlerIsFoundThroughTheTypeOrItsBases) {
    EventHandler handler;
    BoundType* type = TypeId<EventHandler>();
    ASSERT_NE(type->EventHandlerHook, nullptr);
    EXPECT_EQ(GetEventHandler(type, &handler), &handler);
    EXPECT_EQ(TypeId<EventData>()->EventHandlerHook, nullptr);

    // A type on the stack, made without a builder, so that its base and hook can be changed
    // without touching the Core library.
    BoundType derived(String("Derived"), BoundType::ReferenceType, 0, 0);
    derived.BaseType = type;
    EXPECT_EQ(GetEventHandler(&derived, &handler), &handler) << "a base type answers";
    // A null answer does not end the search. The hook of the derived type runs, finds nothing, and
    // the base type EventHandler still answers with the handler.
    derived.EventHandlerHook = [](BoundType*, void*) -> EventHandler* { return nullptr; };
    EXPECT_EQ(GetEventHandler(&derived, &handler), &handler) << "a hook without an answer passes on";
    // Without an object the result is null, although the base type has a hook that answers for
    // real objects.
    EXPECT_EQ(GetEventHandler(&derived, nullptr), nullptr);
    // EventData has no hook and so gives no handler, and a null type is accepted and gives none
    // either.
    EXPECT_EQ(GetEventHandler(TypeId<EventData>(), &handler), nullptr);
    EXPECT_EQ(GetEventHandler(nullptr, &handler), nullptr);
}

}  // namespace
}  // namespace Mivra
