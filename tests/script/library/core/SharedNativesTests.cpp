/*
 * Covers natives that several script types share, and the data records that tell them what they
 * work on. One AllNonZero is registered for different types, and the attached record supplies the
 * component count and type that the native cannot know by itself. Further tests inspect the
 * storage of such a record directly and check the reference count of the handle that RangeAll
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../CoreCall.hpp"
#include "script/library/core/SharedNatives.hpp"
#include "script/library/core/UserData.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Property.hpp"
#include "script/vm/HeapObjects.hpp"
#include "script/vm/NativeLibrary.hpp"

namespace Mivra {
namespace {

using Vorn::String;

class SharedNativesTest : public testing::Test {
protected:
    // AllNonZero bound for the type with its check record, as the Math functions bind it.
    template <typename T>
    Function* BindAllNonZero(uint32_t count) {
        Function* function = natives.Static(math, "AllNonZero", AllNonZero, OneParameter(TypeId<T>()), TypeId<bool>());
        // Without this record the native could not tell a Real3 from a Boolean4. The message
        // format is null because the function only answers true or false.
        AttachComponentCheckData(function, {count, nullptr, TypeId<T>()});
        return function;
    }

    NativeLibrary natives;
    BoundType* math = natives.Class("TestMath");
    ExecutableState state;
    ExceptionReport report;
};

TEST_F(SharedNativesTest, AllNonZeroLooksForAComponentWhoseBytesAreAllZero) {
    Function* reals = BindAllNonZero<Real3>(3);
    Function* real = BindAllNonZero<float>(1);
    Function* integers = BindAllNonZero<Integer2>(2);
    Function* booleans = BindAllNonZero<Boolean4>(4);
    natives.Finish();
    // The test is on bytes, not on numeric equality: negative zero equals 0.0f as a number, but
    // its sign bit makes it count as non-zero.
    EXPECT_TRUE(Invoke<bool>(state, report, reals, nullptr, Real3{1, -0.0f, 2})) << "negative zero has a bit set";
    EXPECT_FALSE(Invoke<bool>(state, report, reals, nullptr, Real3{1, 2, 0.0f}));
    // NaN also has bits set and passes.
    EXPECT_TRUE(Invoke<bool>(state, report, real, nullptr, std::nanf("")));
    EXPECT_FALSE(Invoke<bool>(state, report, real, nullptr, 0.0f));
    EXPECT_FALSE(Invoke<bool>(state, report, integers, nullptr, Integer2{3, 0}));
    EXPECT_TRUE(Invoke<bool>(state, report, integers, nullptr, Integer2{3, -1}));
    // Boolean components are one byte wide, so a single zero byte in third place must be found
    // between non-zero neighbours.
    EXPECT_FALSE(Invoke<bool>(state, report, booleans, nullptr, Boolean4{1, 1, 0, 1}));
    EXPECT_TRUE(Invoke<bool>(state, report, booleans, nullptr, Boolean4{2, 1, 1, 1}));
}

TEST_F(SharedNativesTest, UserDataIsTheFirstBlockAndCopiesWhole) {
    Function* function = natives.Static(math, "Checked", AllNonZero);
    ComponentCheckData record{3, "Sqrt of the negative number '%s' is invalid.", TypeId<Real3>()};
    void* block = AttachComponentCheckData(function, record);
    ASSERT_EQ(block, function->ComplexUserData->At(0));
    ComponentCheckData read = ReadUserData<ComponentCheckData>(*function->ComplexUserData);
    EXPECT_EQ(read.Count, 3u);
    // Pointers are compared here, not characters: the record keeps the address of the text, so the
    // text must outlive the function.
    EXPECT_EQ(read.MessageFormat, record.MessageFormat);
    EXPECT_EQ(read.ArgumentType, record.ArgumentType);

    const auto& records = function->ComplexUserData->Records();
    ASSERT_EQ(records.Size(), 1u);
    // One byte longer than the record. The fill value in that last byte reveals a copy that runs
    // too far.
    alignas(ComponentCheckData) unsigned char copy[sizeof(ComponentCheckData) + 1];
    std::memset(copy, 0xAB, sizeof(copy));
    records[0]->copy(copy, block);
    EXPECT_EQ(std::memcmp(copy, block, sizeof(ComponentCheckData)), 0) << "the whole record, pointers included";
    EXPECT_EQ(copy[sizeof(ComponentCheckData)], 0xAB) << "and nothing beyond it";
    // A null destination must be tolerated, and the block is compared again after this call and
    // the destroy.
    records[0]->copy(nullptr, block);
    records[0]->destroy(block);
    EXPECT_EQ(std::memcmp(&read, block, sizeof(read)), 0) << "destroying leaves the record as it was";
}

TEST_F(SharedNativesTest, RangeAllGivesTheObjectsOwnHandleWithOneMoreReference) {
    BoundType* range = natives.Class("Range");
    Property* all = natives.builder.AddBoundGetterSetter(range, String("All"), range, nullptr, RangeAll, 0);
    natives.Finish();
    Handle object = state.AllocateHeapObject(range, report, 0);
    // Taken before the call exists, so that both references the call adds are counted.
    int32_t before = ReferenceCount(object);
    Call call(all->Get, &state);
    call.SetHandle(Call::ThisIndex, object);
    call.Invoke(report);
    // Refers into the call's frame, so it is usable only while the call lives; the count checked
    // below also depends on the frame still holding both handles.
    const Handle& result = *call.GetHandlePointer(Call::ReturnIndex);
    EXPECT_TRUE(result == object);
    EXPECT_EQ(result.GetStoredType(), range);
    EXPECT_EQ(ReferenceCount(object), before + 2) << "one for this, one for the result";
    EXPECT_NE(call.GetFrame()->Flags & CallFrame::ReturnWritten, 0u);
}

}  // namespace
}  // namespace Mivra
