/*
 * Checks that GetStringRangeArgument turns a handle argument into a StringRange value that shares
 * ownership of its source text, and that a null handle gives an empty range.
 */
#include <gtest/gtest.h>

#include <new>

#include "NativeLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/StringRangeArgument.hpp"

namespace Mivra {
namespace {

// Only gives the function a body: the call is used to hold its argument and is not invoked.
void Ignore(Call&, ExceptionReport&) {}

TEST(StringRangeArgumentTest, ReadsACountedCopyOfTheRangeAndANullHandleAsAnEmptyRange) {
    NativeLibrary natives;
    BoundType* rangeType = TypeId<StringRange>();
    Function* take = natives.Static(natives.Class("Text"), "Take", Ignore, OneParameter(rangeType));
    natives.Finish();
    ExecutableState state;
    Vorn::String text("left right");
    ExceptionReport report;
    Handle range = state.AllocateHeapObject(rangeType, report, 0);
    // Offsets 5 to 10 of "left right" cover "right", with the end exclusive.
    new (range.Dereference()) StringRange{text.Data() + 5, text.Data() + 10, text};

    Call call(take, &state);
    call.SetHandle(0, range);
    {
        StringRange copy = GetStringRangeArgument(call, 0);
        EXPECT_EQ(copy.RangeBegin, text.Data() + 5);
        EXPECT_EQ(copy.RangeEnd, text.Data() + 10);
        // The three references are text itself, the Source of the range object and the Source of
        // the copy.
        EXPECT_EQ(text.ReferenceCount(), 3);
    }
    EXPECT_TRUE(range.Delete());
    // The copy went with its block and the range object with Delete, which leaves text alone.
    EXPECT_EQ(text.ReferenceCount(), 1);

    call.SetHandle(0, Handle());
    StringRange empty = GetStringRangeArgument(call, 0);
    EXPECT_EQ(empty.RangeBegin, empty.RangeEnd);
    EXPECT_EQ(empty.Source.Size(), 0u);
}

}  // namespace
}  // namespace Mivra
