/*
 * Tests how a LibraryBuilder turns a template name and argument types into a bound type. The
 * module is searched for a library offering the name, the argument count is checked, and a
 * callback then makes the type unless the builder already has that instance. The callbacks record
 * their calls in a shared counter, which lets the tests tell a reused instance from a new one and
 * see which library's template was used. Failures come back as a status with a null type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "script/LiveObjectCheck.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"
#include "script/types/TemplateInstance.hpp"

namespace Mivra {
namespace {

using Vorn::String;

std::string Text(const String& text) { return std::string(text.Data(), text.Size()); }

Vorn::Array<Type*> Arguments(std::initializer_list<Type*> types) {
    Vorn::Array<Type*> arguments;
    for (Type* type : types) arguments.PushBack(type);
    return arguments;
}

Vorn::Array<String> Parameters(std::initializer_list<const char*> names) {
    Vorn::Array<String> parameters;
    for (const char* name : names) parameters.PushBack(String(name));
    return parameters;
}

TEST(TemplateInstanceNameTest, TemplateNameAndArgumentNamesInBrackets) {
    LibraryBuilder builder{String("Names")};
    // The inner type already has brackets in its name. It goes into the outer name as it stands,
    // which gives the nested result at the end of this test.
    BoundType* inner = builder.CreateBoundType(String("Array[Real]"), BoundType::ReferenceType, 8, 0);
    // The callback is null because building a name uses the template's name and the argument types
    // without making an instance.
    TemplateInstantiator array{nullptr, 0, Parameters({"Type"}), String("Array")};
    TemplateInstantiator hashMap{nullptr, 0, Parameters({"Key", "Value"}), String("HashMap")};
    EXPECT_EQ(Text(BuildTemplateInstanceName(array, Arguments({TypeId<int32_t>()}))), "Array[Integer]");
    EXPECT_EQ(Text(BuildTemplateInstanceName(hashMap, Arguments({TypeId<String>(), TypeId<int32_t>()}))),
              "HashMap[String, Integer]");
    EXPECT_EQ(Text(BuildTemplateInstanceName(array, Arguments({inner}))), "Array[Array[Real]]");
}

// Every instance the callback makes, with the user data of the template that made it.
struct Made {
    int32_t Calls = 0;
    uintptr_t LastUserData = 0;
};
// Global because the callbacks are plain functions with no object to write to. It carries over
// between tests, so the fixture resets it.
Made made;

// The instance is created in the builder passed in, which is the library asking for it and not the
// one offering the template. That is what keeps instances separate between libraries.
BoundType* MakeInstance(LibraryBuilder& builder, const String&, const String& instanceName,
                        const Vorn::Array<Type*>&, uintptr_t userData) {
    ++made.Calls;
    made.LastUserData = userData;
    return builder.CreateBoundType(instanceName, BoundType::ReferenceType, 8, 0);
}

// Returning null is how a callback turns down the arguments. It leaves the counter alone, so a
// refusal does not show up in made.Calls.
BoundType* Refuse(LibraryBuilder&, const String&, const String&, const Vorn::Array<Type*>&, uintptr_t) {
    return nullptr;
}

// A module whose libraries after Core offer templates; the builder is the library being built.
class TemplateInstanceTest : public testing::Test {
protected:
    TemplateInstanceTest() {
        made = {};
        LibraryBuilder first{String("Templates")};
        // The last argument is handed back to the callback unchanged. The first library uses 1 and
        // the second 2, so LastUserData tells whose template was used.
        first.AddTemplateInstantiator(String("Box"), MakeInstance, Parameters({"Type"}), 1);
        first.AddTemplateInstantiator(String("Pair"), MakeInstance, Parameters({"First", "Second"}), 1);
        first.AddTemplateInstantiator(String("Broken"), Refuse, Parameters({"Type"}), 1);
        // Libraries are searched in the order they are pushed, so this one must go in before the
        // second for its Box to win.
        module.PushBack(first.CreateLibrary());
        // A later library never decides for a name that an earlier one offers.
        LibraryBuilder second{String("MoreTemplates")};
        second.AddTemplateInstantiator(String("Box"), MakeInstance, Parameters({"Type", "Other"}), 2);
        second.AddTemplateInstantiator(String("Crate"), MakeInstance, Parameters({"Type"}), 2);
        module.PushBack(second.CreateLibrary());
    }

    // Declared before the module and the builder, so it is destroyed after them, when the
    // libraries and types they hold have been released.
    LiveObjectCheck check;
    Module module;
    LibraryBuilder builder{String("Script")};
    Type* integer = TypeId<int32_t>();
    Type* real = TypeId<float>();
};

TEST_F(TemplateInstanceTest, TheSameArgumentsGiveTheSameInstanceWithinOneLibrary) {
    TemplateInstanceResult first = builder.InstantiateTemplate(String("Box"), Arguments({integer}), module);
    TemplateInstanceResult again = builder.InstantiateTemplate(String("Box"), Arguments({integer}), module);
    TemplateInstanceResult other = builder.InstantiateTemplate(String("Box"), Arguments({real}), module);
    ASSERT_EQ(first.Status, TemplateInstanceStatus::Instantiated);
    ASSERT_NE(first.Type, nullptr);
    EXPECT_EQ(Text(first.Type->Name), "Box[Integer]");
    EXPECT_EQ(again.Status, TemplateInstanceStatus::Instantiated);
    EXPECT_EQ(again.Type, first.Type);
    EXPECT_EQ(Text(other.Type->Name), "Box[Real]");
    // Three requests led to two calls: Box[Integer] was made once and found again, and Box[Real]
    // was made separately.
    EXPECT_EQ(made.Calls, 2);
    EXPECT_EQ(made.LastUserData, 1u);

    // Another library being built makes its own instance.
    LibraryBuilder otherBuilder{String("OtherScript")};
    TemplateInstanceResult elsewhere = otherBuilder.InstantiateTemplate(String("Box"), Arguments({integer}), module);
    // The instance is looked up in the builder that asks, not in the module, so the same template
    // and argument give a different type here and a third call.
    EXPECT_NE(elsewhere.Type, first.Type);
    EXPECT_EQ(made.Calls, 3);
}

TEST_F(TemplateInstanceTest, TheFirstLibraryThatOffersTheTemplateDecides) {
    TemplateInstanceResult crate = builder.InstantiateTemplate(String("Crate"), Arguments({integer}), module);
    EXPECT_EQ(crate.Status, TemplateInstanceStatus::Instantiated);
    // The first library has no Crate, so the search goes on to the second, whose user data is 2.
    EXPECT_EQ(made.LastUserData, 2u);
    // "Box" of the second library takes two arguments, but the first library's "Box" decides.
    TemplateInstanceResult box = builder.InstantiateTemplate(String("Box"), Arguments({integer, real}), module);
    // Two arguments would fit the Box of the second library, but the search ends at the first
    // match by name. The count is compared with that one and the expected number reported is its
    // 1.
    EXPECT_EQ(box.Status, TemplateInstanceStatus::WrongArgumentCount);
    EXPECT_EQ(box.ExpectedCount, 1);
}

TEST_F(TemplateInstanceTest, FailuresSayWhatWentWrong) {
    struct Case {
        const char* Name;
        Vorn::Array<Type*> Arguments;
        TemplateInstanceStatus Status;
        int32_t ExpectedCount;
    };
    // Too few and too many arguments both report the 2 that Pair needs. The expected count stays 0
    // for an unknown template and for a refusal, where the number of arguments was not the
    // problem.
    const Case cases[] = {
        {"Pair", Arguments({integer}), TemplateInstanceStatus::WrongArgumentCount, 2},
        {"Pair", Arguments({integer, real, real}), TemplateInstanceStatus::WrongArgumentCount, 2},
        {"Nowhere", Arguments({integer}), TemplateInstanceStatus::NoSuchTemplate, 0},
        {"Broken", Arguments({integer}), TemplateInstanceStatus::Refused, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TemplateInstanceResult result = builder.InstantiateTemplate(String(c.Name), c.Arguments, module);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.ExpectedCount, c.ExpectedCount);
        EXPECT_EQ(result.Type, nullptr);
    }
    // Both Pair cases would have used MakeInstance, so zero calls show that the argument count is
    // checked before the callback runs.
    EXPECT_EQ(made.Calls, 0);
}

}  // namespace
}  // namespace Mivra
