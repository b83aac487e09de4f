/*
 * Checks the texts that EnumToString and FlagsToString give for enum values. MakeEnum builds a
 * "Colors" type whose members keep the order of the list, and Text hands the address of an int32_t
 * to the function under test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/compiler/checker/EnumText.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Property.hpp"

namespace Mivra {
namespace {

// The body can stay empty because a member's value is stored in the getter's UserData.
void Unused(Call&, ExceptionReport&) {}

// An enum type whose members are static properties with their values in their getters.
BoundType* MakeEnum(LibraryBuilder& builder, std::initializer_list<std::pair<const char*, int32_t>> members) {
    BoundType* type = builder.CreateBoundType(Vorn::String("Colors"), BoundType::ValueType, 4, 0);
    for (auto [name, value] : members) {
        Property* property = builder.AddBoundGetterSetter(type, Vorn::String(name), type, nullptr, Unused,
                                                          LibraryBuilder::StaticOption);
        // The cast keeps the 32 bits of a negative value.
        property->Get->UserData = static_cast<uint32_t>(value);
    }
    return type;
}

std::string Text(Vorn::String (*toString)(BoundType*, const void*), BoundType* type, int32_t value) {
    return toString(type, &value).Data();
}

TEST(EnumTextTest, AnEnumValueIsNamedByItsFirstMemberOrWrittenInDecimal) {
    LibraryBuilder builder(Vorn::String("Test"));
    // Green and Lime share 5, so list order decides the name.
    BoundType* type = MakeEnum(builder, {{"Red", 0}, {"Green", 5}, {"Lime", 5}});
    EXPECT_EQ(Text(EnumToString, type, 0), "Red");
    EXPECT_EQ(Text(EnumToString, type, 5), "Green");
    EXPECT_EQ(Text(EnumToString, type, -7), "-7");
}

TEST(EnumTextTest, AFlagsValueJoinsItsMembersAndShowsBitsNoMemberCovers) {
    LibraryBuilder builder(Vorn::String("Test"));
    BoundType* type = MakeEnum(builder, {{"None", 0}, {"A", 1}, {"B", 2}, {"AB", 3}});
    struct Case {
        int32_t value;
        const char* text;
    };
    // In 5, A covers bit 1 and no member covers bit 4, so the whole value follows in parentheses.
    const Case cases[] = {{3, "A | B | AB"}, {1, "A"}, {5, "A (5)"}, {0, "0"}, {8, "8"}};
    for (const Case& c : cases) EXPECT_EQ(Text(FlagsToString, type, c.value), c.text) << c.value;
}

}  // namespace
}  // namespace Mivra
