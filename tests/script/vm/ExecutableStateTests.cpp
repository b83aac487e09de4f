#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeapObjects.hpp"
#include "NativeLibrary.hpp"
#include "script/library/Exception.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/CallFrame.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/EventData.hpp"
#include "support/EventHandler.hpp"
#include "support/Memory.hpp"

namespace Mivra {
namespace {

using Vorn::String;

TEST(FreshStateTest, HoldsOneBaseFrameAtTheStartOfAStackFilledWith0xCD) {
    ExecutableState state;
    ASSERT_EQ(state.Frames.Size(), 1u);
    EXPECT_TRUE(state.IsIdle());
    const CallFrame& base = **state.Frames[0];
    EXPECT_EQ(base.StackBase, state.GetStackStart());
    EXPECT_EQ(base.StackTop, state.GetStackStart());
    EXPECT_EQ(base.ProgramCounter, CallFrame::NotStarted);
    EXPECT_EQ(base.Flags, 0u);
    uint32_t other = 0;
    for (uint32_t i = 0; i < ExecutableState::StackSize; ++i) other += state.GetStackStart()[i] != 0xCD;
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(state.Name, String("ExecutableState"));
    EXPECT_EQ(state.GetDerivedType(), TypeId<EventHandler>());
    EXPECT_EQ(state.SoftStackLimit, 2u * 1024 * 1024);
    EXPECT_EQ(state.RecursionLimit, 40u);
}

// The script objects of these tests are script classes: Base and Derived : Base, each with a
// destructor and a pre-constructor that record their runs; Native has constructors but none
// without parameters.
std::vector<std::string> runs;
bool failIn[4];
enum Step { DerivedDestructor, BaseDestructor, DerivedPreConstructor, BasePreConstructor };
const char* const stepNames[] = {"~Derived", "~Base", "Derived pre", "Base pre"};

template <Step step>
void Record(Call& call, ExceptionReport& report) {
    runs.push_back(stepNames[step]);
    if (failIn[step]) call.GetState()->ThrowException(report, String(stepNames[step]));
}

void NeverRuns(Call&, ExceptionReport&) { runs.push_back("constructor"); }

class ScriptObjectTest : public testing::Test {
protected:
    ScriptObjectTest() {
        for (BoundType* type : {base, derived}) type->IsNative = 0;
        base->Destructor = natives.builder.CreateDestructor(base, Record<BaseDestructor>);
        derived->Destructor = natives.builder.CreateDestructor(derived, Record<DerivedDestructor>);
        base->PreConstructor = natives.Method(base, "[PreConstructorBase]", Record<BasePreConstructor>);
        derived->PreConstructor = natives.Method(derived, "[PreConstructorDerived]", Record<DerivedPreConstructor>);
        natives.builder.AddBoundConstructor(native, NeverRuns, OneParameter(TypeId<int32_t>()));
        natives.Finish();
        runs.clear();
        for (bool& fail : failIn) fail = false;
    }

    ~ScriptObjectTest() override { EXPECT_EQ(heap.GetLiveCount(), objectsAtStart); }

    NativeLibrary natives;
    BoundType* base = natives.Class("Base");
    BoundType* derived = natives.Class("Derived", base);
    BoundType* native = natives.Class("Native");
    BoundType* bare = natives.Class("Bare");
    ExecutableState state;
    HeapManager& heap = static_cast<HeapManager&>(*state.HeapObjects);
    uint32_t objectsAtStart = heap.GetLiveCount();
};

TEST_F(ScriptObjectTest, PreConstructorsRunFromTheMostDerivedClassAndAFailureNullsTheObject) {
    for (bool failing : {false, true}) {
        runs.clear();
        failIn[DerivedPreConstructor] = failing;
        ExceptionReport report;
        Handle object = state.AllocateHeapObject(derived, report, 0);
        EXPECT_EQ(object.IsNull(), failing);
        std::vector<std::string> expected = failing ? std::vector<std::string>{"Derived pre", "~Derived", "~Base"}
                                                    : std::vector<std::string>{"Derived pre", "Base pre"};
        EXPECT_EQ(runs, expected);
    }
}

TEST_F(ScriptObjectTest, DeletingRunsTheDestructorsDerivedFirstAndARaisingOneDoesNotStopTheOthers) {
    failIn[DerivedDestructor] = true;
    ExceptionReport report;
    Handle object = state.AllocateHeapObject(derived, report, 0);
    Handle copy(object);
    runs.clear();
    EXPECT_TRUE(object.Delete());
    EXPECT_EQ(runs, (std::vector<std::string>{"~Derived", "~Base"}));
    EXPECT_TRUE(copy.IsNull());
    EXPECT_FALSE(report.HasPendingException()) << "what destructors raise is discarded";
    EXPECT_TRUE(state.IsIdle());
}

TEST_F(ScriptObjectTest, DefaultConstructionNeedsAParameterlessConstructorOrAScriptClass) {
    ExceptionReport report;
    EXPECT_TRUE(state.AllocateDefaultConstructedHeapObject(native, report, 0).IsNull());
    EXPECT_TRUE(state.AllocateDefaultConstructedHeapObject(bare, report, 0).IsNull())
        << "a native type without constructors";
    Handle scriptObject = state.AllocateDefaultConstructedHeapObject(derived, report, 0);
    EXPECT_FALSE(scriptObject.IsNull());
    EXPECT_FALSE(report.HasPendingException());
    EXPECT_EQ(runs, (std::vector<std::string>{"Derived pre", "Base pre"}));
}

TEST_F(ScriptObjectTest, AStackObjectIsZeroFilledBeforeItsPreConstructorsRun) {
    unsigned char memory[16];
    std::memset(memory, 0xAB, sizeof(memory));
    ExceptionReport report;
    Handle object = state.AllocateStackObject(memory, derived, report);
    EXPECT_EQ(object.Dereference(), memory);
    EXPECT_EQ(object.Manager, state.StackObjects);
    for (unsigned char byte : memory) EXPECT_EQ(byte, 0);
    EXPECT_EQ(runs, (std::vector<std::string>{"Derived pre", "Base pre"}));
    EXPECT_FALSE(object.Delete());
}

TEST(EventObjectTest, EventDataAndEventHandlerAreMadeAndDestroyedByTheirBoundMembers) {
    ExecutableState state;
    Vorn::Memory::Heap* global = Vorn::Memory::GetGlobalHeap();
    for (BoundType* type : {TypeId<EventData>(), TypeId<EventHandler>()}) {
        ASSERT_NE(type->Destructor, nullptr) << type->Name.Data();
        ExceptionReport report;
        Handle object = state.AllocateDefaultConstructedHeapObject(type, report, 0);
        ASSERT_FALSE(object.IsNull()) << type->Name.Data();
        auto* made = static_cast<IMivraObject*>(object.Dereference());
        EXPECT_EQ(made->GetDerivedType(), type);
        if (type == TypeId<EventHandler>()) {
            static_cast<EventHandler*>(made)->GetOrCreateDelegateList(String("Tick"));
        }
        auto blocks = global->Counters().liveAllocations;
        object = Handle();
        if (type == TypeId<EventHandler>()) {
            EXPECT_LT(global->Counters().liveAllocations, blocks) << "the destructor gave the event map back";
        }
    }
}

TEST(FullHeapTest, ARaiseStillReachesTheReportWhenNoExceptionCanBeMade) {
    ExecutableState state;
    std::vector<Handle> objects;
    ExceptionReport filling;
    for (;;) {
        Handle object = state.AllocateHeapObject(Core::GetInstance().AnyHandleType, filling, 0);
        if (object.IsNull()) break;
        objects.push_back(object);
    }
    ExceptionReport report;
    state.ThrowException(report, String("out of room"));
    state.ThrowException(report, String("still out of room"));
    ASSERT_EQ(report.Handles.Size(), 2u);
    EXPECT_EQ((*report.Objects[1])->Message, String("still out of room"));
}

TEST(NativeVirtualTableTest, AnObjectOfANativeTypeWithoutATableKeepsItsOwnAndNothingIsRecorded) {
    ExecutableState state;
    NativeLibrary natives;
    BoundType* native = natives.Class("Native");
    BoundType* script = natives.Class("Script", native);
    script->IsNative = 0;
    natives.Finish();
    unsigned char object[16];
    for (unsigned char& byte : object) byte = 0xAB;
    state.PatchNativeVirtualTable(object, native, script);
    for (unsigned char byte : object) EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(state.NativeOverrides.Count(), 0u);
    EXPECT_EQ(state.PatchedNativeTables.Count(), 0u);
}

}  // namespace
}  // namespace Mivra
