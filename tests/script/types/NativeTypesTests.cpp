/*
 * Covers two parts of binding native functions to script: taking parameter names out of a piece of
 * text, and passing strings and objects through the slots of a Call. The slot tests write a value,
 * invoke a native function, and read the result back, using the string's reference count to show
 * that handles share the text and do not copy it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../vm/NativeLibrary.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/PointerManager.hpp"
#include "script/vm/StringManager.hpp"

namespace Mivra {
namespace {

TEST(SetParameterNamesTest, LowerCaseIdentifiersNameTheParametersInTurn) {
    struct Case {
        const char* names;
        std::vector<std::string> expected;
    };
    // Words are taken from left to right. A capitalised word, a number or a keyword is skipped
    // without using up a parameter, so "start, 2, if, class, t" names the first two. Surplus words
    // are dropped, and parameters left over keep their empty names.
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

void CopyFirstArgument(Call& call, ExceptionReport&) { call.Set(Call::ReturnIndex, GetStringArgument(call, 0)); }

// Strings and native objects written into and read from the slots of a call.
class CallSlotsTest : public testing::Test {
protected:
    // The body runs after the member initializers below, so Holder and Copy are already declared
    // when the library is finished.
    CallSlotsTest() { natives.Finish(); }

    NativeLibrary natives;
    BoundType* string = TypeId<Vorn::String>();
    BoundType* holder = natives.Class("Holder");
    Function* copy = natives.Static(holder, "Copy", CopyFirstArgument, OneParameter(string), string);
    ExecutableState state;
};

TEST_F(CallSlotsTest, AStringWrittenAsAHandleReadsBackAsTheSameNodeWithOneMoreReference) {
    Vorn::String text("twelve");
    Call call(copy, &state);
    call.Set(0, text);
    auto* handle = call.GetHandlePointer(0);
    EXPECT_EQ(handle->GetStoredType(), string);
    EXPECT_EQ(handle->Manager, state.GetHandleManager(StringManager::Id));
    // One reference belongs to text and one to the handle in slot 0.
    EXPECT_EQ(text.ReferenceCount(), 2);
    {
        Vorn::String argument = GetStringArgument(call, 0);
        EXPECT_EQ(argument.Data(), text.Data());
        EXPECT_EQ(text.ReferenceCount(), 3);
    }
    ExceptionReport report;
    call.Invoke(report);
    // The string returned by Get is a temporary that is gone at the end of this statement, so it
    // does not add to the count of 3 below: text, slot 0 and the return slot.
    EXPECT_EQ(call.Get<Vorn::String>(Call::ReturnIndex).Data(), text.Data());
    EXPECT_EQ(text.ReferenceCount(), 3) << "argument and result";
}

TEST_F(CallSlotsTest, ANullStringHandleReadsAsTheEmptyString) {
    Call call(copy, &state);
    // A default handle carries no string at all, and reading it must still give a usable value of
    // size 0.
    call.SetHandle(0, Handle());
    EXPECT_EQ(GetStringArgument(call, 0).Size(), 0u);
}

TEST_F(CallSlotsTest, TheNameOfABoundTypeIsReadThroughItsGetter) {
    Property* name = TypeId<BoundType>()->GetInstanceGetterSetter(Vorn::String("Name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Set, nullptr);
    Handle real3;
    real3.StoredType = TypeId<BoundType>();
    real3.Manager = state.GetHandleManager(PointerManager::Id);
    // The object being passed is the BoundType that describes Real3, not a Real3 value, so the
    // stored type is that of BoundType. The manager has to be set first because the conversion is
    // called through it.
    real3.Manager->ObjectToHandle(TypeId<Real3>(), real3);
    Call call(name->Get, &state);
    call.SetHandle(Call::ThisIndex, real3);
    ExceptionReport report;
    call.Invoke(report);
    EXPECT_FALSE(report.HasPendingException());
    EXPECT_EQ(call.Get<Vorn::String>(Call::ReturnIndex), Vorn::String("Real3"));
}

}  // namespace
}  // namespace Mivra
