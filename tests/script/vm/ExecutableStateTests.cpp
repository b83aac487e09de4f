/*
 * Tests the execution state, from its stack of frames to the objects it makes and the virtual
 * tables it patches for native objects. Native functions that append to a global list show in what
 * order pre-constructors and destructors run, and flags in failIn make a chosen one raise. Other
 * tests look at memory directly: fill bytes, handle flags, allocation counts and table slots.
 * Class set-up has to be complete before natives.Finish, and objects are made after it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <map>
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

// The bytes of the frame that are not 0xCD.
uint32_t BytesOtherThanFill(const CallFrame& frame) {
    uint32_t other = 0;
    for (const unsigned char* byte = frame.StackBase; byte < frame.StackTop; ++byte) other += *byte != 0xCD;
    return other;
}

TEST(FreshStateTest, HoldsOneBaseFrameAtTheStartOfAStackFilledWith0xCD) {
    ExecutableState state;
    ASSERT_EQ(state.Frames.Size(), 1u);
    EXPECT_TRUE(state.IsIdle());
    const CallFrame& base = **state.Frames[0];
    EXPECT_EQ(base.StackBase, state.GetStackStart());
    EXPECT_EQ(base.StackTop, state.GetStackStart());
    EXPECT_EQ(base.ProgramCounter, CallFrame::NotStarted);
    EXPECT_EQ(base.Flags, 0u);
    // Frames of every size, up to the whole stack, the last ones beyond the soft limit, find
    // every byte of their part of the stack 0xCD.
    Function small, large;
    small.RequiredStackSize = 40;
    // With a StackSize that divides by four, four large frames take StackSize - 256 bytes and
    // three small ones 120, so the seven together end 136 bytes short of the full stack.
    large.RequiredStackSize = ExecutableState::StackSize / 4 - 64;
    // Nothing is popped inside the loop, so each frame starts where the last one ended and looks
    // at bytes no earlier frame covered.
    for (Function* function : {&small, &large, &small, &large, &large, &large, &small}) {
        const CallFrame& frame = *state.PushFrame(function);
        EXPECT_EQ(BytesOtherThanFill(frame), 0u) << frame.StackBase - state.GetStackStart();
    }
    EXPECT_EQ((*state.Frames.Back())->StackTop,
              state.GetStackStart() + 3 * small.RequiredStackSize + 4 * large.RequiredStackSize);
    state.PopFrame(*state.Frames[1]);
    EXPECT_EQ(state.Name, String("ExecutableState"));
    EXPECT_EQ(state.GetDerivedType(), TypeId<EventHandler>());
    EXPECT_EQ(state.GetSoftStackLimit(), 2u * 1024 * 1024);
    EXPECT_EQ(state.RecursionLimit, 40u);
}

// The script objects of these tests are script classes: Base and Derived : Base, each with a
// destructor and a pre-constructor that record their runs; Native has constructors but none
// without parameters.
std::vector<std::string> runs;
// Indexed by Step, as stepNames is, so a new step needs an entry in both.
bool failIn[4];
enum Step { DerivedDestructor, BaseDestructor, DerivedPreConstructor, BasePreConstructor };
const char* const stepNames[] = {"~Derived", "~Base", "Derived pre", "Base pre"};

// One instance per step, because a native function receives no data that could tell it which step
// it is. The run is recorded before the raise, so a failing step appears in runs too.
template <Step step>
void Record(Call& call, ExceptionReport& report) {
    runs.push_back(stepNames[step]);
    if (failIn[step]) call.GetState()->ThrowException(report, String(stepNames[step]));
}

// Would leave its mark in runs if a constructor that needs an argument were called without one.
void NeverRuns(Call&, ExceptionReport&) { runs.push_back("constructor"); }

class ScriptObjectTest : public testing::Test {
protected:
    ScriptObjectTest() {
        // natives.Class is used for script classes as well; clearing IsNative is what turns them
        // into script classes.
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

    // Runs after the test body has dropped its handles and before state is destroyed, so an object
    // still alive here was left over by the test.
    ~ScriptObjectTest() override { EXPECT_EQ(heap.GetLiveCount(), objectsAtStart); }

    NativeLibrary natives;
    BoundType* base = natives.Class("Base");
    BoundType* derived = natives.Class("Derived", base);
    BoundType* native = natives.Class("Native");
    BoundType* bare = natives.Class("Bare");
    ExecutableState state;
    HeapManager& heap = static_cast<HeapManager&>(*state.HeapObjects);
    // Read once state and heap exist, which the order of declaration ensures; the count need not
    // start at zero.
    uint32_t objectsAtStart = heap.GetLiveCount();
};

TEST_F(ScriptObjectTest, PreConstructorsRunFromTheMostDerivedClassAndAFailureNullsTheObject) {
    for (bool failing : {false, true}) {
        // Also removes the destructor runs of the object from the previous round, which dies at
        // the end of the loop body.
        runs.clear();
        failIn[DerivedPreConstructor] = failing;
        ExceptionReport report;
        Handle object = state.AllocateHeapObject(derived, report, 0);
        EXPECT_EQ(object.IsNull(), failing);
        // When the Derived step raises, the Base pre-constructor is skipped, yet both destructors
        // run on the half-made object and the caller gets a null handle.
        std::vector<std::string> expected = failing ? std::vector<std::string>{"Derived pre", "~Derived", "~Base"}
                                                    : std::vector<std::string>{"Derived pre", "Base pre"};
        EXPECT_EQ(runs, expected);
    }
}

TEST_F(ScriptObjectTest, DeletingRunsTheDestructorsDerivedFirstAndARaisingOneDoesNotStopTheOthers) {
    failIn[DerivedDestructor] = true;
    ExceptionReport report;
    Handle object = state.AllocateHeapObject(derived, report, 0);
    // A second handle shows that deletion reaches holders other than the one it was called on,
    // whatever the count.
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
    // A refused default construction gives a null handle and raises nothing; the check of report
    // below covers the first two calls as well.
    EXPECT_TRUE(state.AllocateDefaultConstructedHeapObject(native, report, 0).IsNull());
    EXPECT_TRUE(state.AllocateDefaultConstructedHeapObject(bare, report, 0).IsNull())
        << "a native type without constructors";
    Handle scriptObject = state.AllocateDefaultConstructedHeapObject(derived, report, 0);
    EXPECT_FALSE(scriptObject.IsNull());
    EXPECT_FALSE(report.HasPendingException());
    // Also shows that NeverRuns was not called for native, as runs was empty before these calls.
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
    // The memory belongs to the caller, so deletion through a stack handle is refused.
    EXPECT_FALSE(object.Delete());
}

// A handle that held a heap object and is made a stack handle keeps its other flags, but must
// not be read as a heap handle any more.
TEST(StackHandleTest, AFormerHeapHandleMadeAStackHandleResolvesToTheStackValue) {
    ExecutableState state;
    auto& heap = static_cast<HeapManager&>(*state.HeapObjects);
    BoundType* type = Core::GetInstance().AnyHandleType;
    int32_t outside = 0;
    unsigned char* inFrame = state.GetStackStart() + 16;
    for (void* address : {static_cast<void*>(&outside), static_cast<void*>(inFrame)}) {
        // Not counted, so that overwriting the handle loses no reference.
        Handle handle = NewObject(heap, type, 1);
        state.InitializeStackHandle(handle, address, type);
        EXPECT_EQ(handle.Dereference(), address);
        EXPECT_EQ(handle.Flags & Handle::NotCounted, Handle::NotCounted);
        EXPECT_EQ(handle.Flags & Handle::HeapObject, 0);
    }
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
            // Gives the event map an entry, so that its destruction has memory to give back.
            static_cast<EventHandler*>(made)->GetOrCreateDelegateList(String("Tick"));
        }
        // Counted after the list was made and before the last reference goes, so that a drop can
        // be put down to the destruction.
        auto blocks = global->Counters().liveAllocations;
        object = Handle();
        if (type == TypeId<EventHandler>()) {
            EXPECT_LT(global->Counters().liveAllocations, blocks) << "the destructor gave the event map back";
        }
    }
}

TEST(FullHeapTest, ARaiseStillReachesTheReportWhenNoExceptionCanBeMade) {
    ExecutableState state;
    // Keeps each object referenced; otherwise it would be released at once and the heap would not
    // fill up.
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
    // Both raises get an entry, and the second keeps its message, even though no room is left on
    // the heap.
    ASSERT_EQ(report.Handles.Size(), 2u);
    EXPECT_EQ((*report.Objects[1])->Message, String("still out of room"));
}

TEST(NativeVirtualTableTest, AnObjectOfANativeTypeWithoutATableKeepsItsOwnAndNothingIsRecorded) {
    ExecutableState state;
    NativeLibrary natives;
    BoundType* native = natives.Class("Native");
    // Slots declared but no table recorded.
    BoundType* unrecorded = natives.builder.CreateBoundType(String("Unrecorded"), BoundType::ReferenceType, 16, 3);
    BoundType* script = natives.Class("Script", native);
    script->IsNative = 0;
    natives.Finish();
    for (BoundType* type : {native, unrecorded}) {
        unsigned char object[16];
        // Patching would overwrite the pointer at the start of the object, so one changed byte
        // gives it away.
        for (unsigned char& byte : object) byte = 0xAB;
        state.PatchNativeVirtualTable(object, type, script);
        for (unsigned char byte : object) EXPECT_EQ(byte, 0xAB) << type->Name.Data();
    }
    EXPECT_EQ(state.NativeOverrides.Count(), 0u);
    EXPECT_EQ(state.PatchedNativeTables.Count(), 0u);
}

// A native object as its class's constructor leaves it: the virtual-table pointer first.
struct NativeObject {
    void** table;
    int32_t data = 0;
};

// Ties a bound function to its thunk: the same id is passed to AddBoundFunction and to
// FindNativeOverride, and the two ids must differ.
constexpr uint64_t WalkId = 11;
constexpr uint64_t SpeakId = 22;

// The thunks of the two native virtual functions answer the override that a call would run.
Function* WalkThunk(NativeObject* object) { return ExecutableState::FindNativeOverride(object, WalkId); }
Function* SpeakThunk(NativeObject* object) { return ExecutableState::FindNativeOverride(object, SpeakId); }

// The native class Animal (with Walk in slot 0) and its derived native class Dog (three slots,
// Speak in slot 2, and a plain method), and script classes deriving from Dog.
class PatchedTableTest : public testing::Test {
protected:
    PatchedTableTest() {
        BoundType* animal = natives.Class("Animal");
        // The braces give the slot, the thunk that replaces the native entry when a script class
        // overrides the function, and the id to look the override up by.
        natives.builder.AddBoundFunction(animal, String("Walk"), NoOp, {}, Core::GetVoidType(), 0,
                                         {0, reinterpret_cast<void*>(&WalkThunk), WalkId});
        dog = natives.builder.CreateBoundType(String("Dog"), BoundType::ReferenceType, 16, 3);
        dog->BaseType = animal;
        // The table that patching copies from; it is a member with an initialiser, so it is filled
        // before this body runs.
        dog->NativeVirtualTable = nativeTable;
        natives.builder.AddBoundFunction(dog, String("Speak"), NoOp, {}, Core::GetVoidType(), 0,
                                         {2, reinterpret_cast<void*>(&SpeakThunk), SpeakId});
        // Has no slot or thunk, so no override can be patched in for it and slot 1 keeps its
        // native entry.
        natives.Method(dog, "Sit", NoOp);
    }

    BoundType* ScriptClass(const char* name, BoundType* base, std::initializer_list<const char*> overrides) {
        BoundType* type = natives.Class(name, base);
        type->IsNative = 0;
        for (const char* function : overrides) methods[name + std::string(".") + function] = natives.Method(type, function, NoOp);
        return type;
    }

    // A new native object of Dog, patched for the script type.
    NativeObject* Make(BoundType* scriptType) {
        // A deque leaves its elements in place when it grows at the end, so pointers returned
        // earlier stay valid.
        objects.push_back(NativeObject{nativeTable});
        state.PatchNativeVirtualTable(&objects.back(), dog, scriptType);
        return &objects.back();
    }

    // What the slot of the object's table holds: the thunk's answer, or the slot itself when it
    // still holds the native function.
    static Function* Called(NativeObject* object, int slot) {
        void* entry = object->table[slot];
        if (entry == reinterpret_cast<void*>(&WalkThunk)) return WalkThunk(object);
        if (entry == reinterpret_cast<void*>(&SpeakThunk)) return SpeakThunk(object);
        return static_cast<Function*>(entry);
    }

    static void NoOp(Call&, ExceptionReport&) {}

    // Stand-ins for the native functions of Dog's table.
    Function* nativeWalk = reinterpret_cast<Function*>(0x1000);
    Function* nativeSit = reinterpret_cast<Function*>(0x2000);
    Function* nativeSpeak = reinterpret_cast<Function*>(0x3000);
    void* nativeTable[3] = {nativeWalk, nativeSit, nativeSpeak};
    ExecutableState state;
    NativeLibrary natives;
    BoundType* dog;
    std::map<std::string, Function*> methods;
    std::deque<NativeObject> objects;
};

TEST_F(PatchedTableTest, OverriddenSlotsLeadToTheMostDerivedScriptOverride) {
    BoundType* puppy = ScriptClass("Puppy", dog, {"Speak"});
    BoundType* loudPuppy = ScriptClass("LoudPuppy", puppy, {"Speak", "Walk"});
    natives.Finish();

    // Puppy overrides Speak alone, so slot 2 leads to Puppy.Speak while slots 0 and 1 keep the
    // native entries.
    NativeObject* first = Make(puppy);
    // Two entries in front of slot 0 hold the script class and the state, where
    // FindNativeOverride, which is static and given just the object and an id, can reach them.
    EXPECT_EQ(first->table[-2], puppy);
    EXPECT_EQ(first->table[-1], &state);
    EXPECT_EQ(Called(first, 0), nativeWalk);
    EXPECT_EQ(Called(first, 1), nativeSit);
    EXPECT_EQ(Called(first, 2), methods["Puppy.Speak"]);
    EXPECT_EQ(nativeTable[2], nativeSpeak) << "the native class's own table is not touched";

    NativeObject* loud = Make(loudPuppy);
    EXPECT_NE(loud->table, first->table);
    EXPECT_EQ(Called(loud, 0), methods["LoudPuppy.Walk"]) << "a base native class's function is patched too";
    EXPECT_EQ(Called(loud, 1), nativeSit);
    EXPECT_EQ(Called(loud, 2), methods["LoudPuppy.Speak"]);

    EXPECT_EQ(Make(puppy)->table, first->table) << "the next object of the class shares its table";
    // Three objects but two script classes, and a table is made per class.
    EXPECT_EQ(state.PatchedNativeTables.Count(), 2u);
    // Puppy.Speak, LoudPuppy.Speak and LoudPuppy.Walk.
    EXPECT_EQ(state.NativeOverrides.Count(), 3u);
}

TEST_F(PatchedTableTest, AClassThatOverridesNothingGetsAPlainCopyHeadedByItself) {
    // Bark matches no native virtual function, so it counts as an ordinary method and adds no
    // override.
    BoundType* quiet = ScriptClass("Quiet", dog, {"Bark"});
    natives.Finish();
    NativeObject* object = Make(quiet);
    // A copy is made even without overrides, since the script class has to stand in front of the
    // slots.
    EXPECT_NE(object->table, static_cast<void**>(nativeTable));
    EXPECT_EQ(object->table[-2], quiet);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(object->table[slot], nativeTable[slot]) << slot;
    EXPECT_EQ(Make(quiet)->table, object->table);
    EXPECT_EQ(state.NativeOverrides.Count(), 0u);
}

}  // namespace
}  // namespace Mivra
