#include <gtest/gtest.h>

#include "HeapObjects.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ExecutableState.hpp"
#include "script/vm/ScopeRecord.hpp"

namespace Mivra {
namespace {

TEST(ScopeRecordTest, CleanupReleasesEveryRegisteredSlotOnceAndLeavesItEmpty) {
    ExecutableState state;
    auto& heap = static_cast<HeapManager&>(*state.HeapObjects);
    uint32_t objectsAtStart = heap.GetLiveCount();
    // A type without destructor, since the objects are never constructed.
    BoundType* type = Core::GetInstance().AnyHandleType;
    Handle handles[2] = {NewObject(heap, type), NewObject(heap, type)};
    Handle kept(handles[0]);
    Delegate delegate;
    delegate.This = handles[1];
    Any any(&handles[1], type);
    handles[1] = Handle();
    EXPECT_EQ(ReferenceCount(kept), 2);
    EXPECT_EQ(ReferenceCount(delegate.This), 2);

    ScopeRecord scope;
    // The first handle is registered twice, as a slot initialised again after a jump out of
    // its scope would be.
    for (Handle* slot : {&handles[0], &handles[0]}) scope.Handles.PushBack(slot);
    scope.Delegates.PushBack(&delegate);
    scope.Anys.PushBack(&any);
    scope.Cleanup();

    EXPECT_EQ(ReferenceCount(kept), 1);
    EXPECT_TRUE(handles[0].Manager == nullptr);
    EXPECT_TRUE(delegate.This.Manager == nullptr);
    EXPECT_EQ(any.GetStoredType(), nullptr);
    EXPECT_EQ(heap.GetLiveCount(), objectsAtStart + 1) << "only the object still held by kept is left";
    EXPECT_EQ(scope.Handles.Size() + scope.Delegates.Size() + scope.Anys.Size(), 0u);
}

}  // namespace
}  // namespace Mivra
