#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/StringManager.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {
namespace {

TEST(SetParameterNamesTest, LowerCaseIdentifiersNameTheParametersInTurn) {
    struct Case {
        const char* names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {"", "", ""}},
        {"min, max", {"min", "max", ""}},
        {"min max", {"min", "max", ""}},
        {"Start, end", {"end", "", ""}},
        {"start, 2, if, class, t", {"start", "t", ""}},
        {"a, b, c, d, e", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        ParameterList parameters = ThreeParameters(TypeId<float>(), Vorn::String(), Vorn::String(), Vorn::String());
        SetParameterNames(parameters, c.names, c.names + std::strlen(c.names));
        std::vector<std::string> names;
        for (const DelegateParameter& parameter : parameters) {
            names.push_back(parameter.Name.Data());
            EXPECT_EQ(parameter.ParameterType, static_cast<Type*>(TypeId<float>())) << c.names;
        }
        EXPECT_EQ(names, c.expected) << c.names;
    }
}

TEST(StringHandleTest, AStringWrittenAsAHandleReadsBackAsTheSameNodeWithOneMoreReference) {
    StringManager strings;
    Vorn::String text("twelve");
    alignas(Handle) unsigned char slot[HandleSize];
    PlaceStringHandle(text, slot, strings);
    auto* handle = reinterpret_cast<Handle*>(slot);
    EXPECT_EQ(handle->GetStoredType(), TypeId<Vorn::String>());
    EXPECT_EQ(text.ReferenceCount(), 2);
    {
        Vorn::String argument = GetHandleString(*handle);
        EXPECT_EQ(argument.Data(), text.Data());
        EXPECT_EQ(text.ReferenceCount(), 3);
    }
    handle->~Handle();
    EXPECT_EQ(text.ReferenceCount(), 1);
}

TEST(StringHandleTest, ANullStringHandleReadsAsTheEmptyString) {
    Handle null;
    EXPECT_EQ(GetHandleString(null).Size(), 0u);
}

}  // namespace
}  // namespace Mivra
