/*
 * Runs small hand-assembled functions through the executor to check what the copy instructions do
 * to reference counts and to bytes. The fixture's native Probe, called from inside the assembled
 * code, appends the count of one watched object to a list, so counts can be seen while a call is
 * still running. Each test declares its functions, calls LayOut, writes the bodies with an
 * Assembler, calls Finish and then invokes them, in that order.
 */
#include <cstring>
#include <vector>

#include "ExecutorFixture.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/CoreLibrary.hpp"

namespace Mivra {
namespace {

Handle watched;
std::vector<int32_t> probed;
void Probe(Call&, ExceptionReport&) { probed.push_back(ReferenceCount(watched)); }

class CopyInstructionTest : public ExecutorTest {
protected:
    CopyInstructionTest() { probed.clear(); }
    // Drops the global handle here because a derived destructor body runs before the base fixture
    // is destroyed, so the reference is not left for the next test.
    ~CopyInstructionTest() override { watched = Handle(); }

    Function* probe = natives.Static(program, "Probe", Probe);
    BoundType* counter = ScriptClass("Counter");
};

TEST_F(CopyInstructionTest, CountedValuesCopiedIntoALocalAreReleasedWithTheirScope) {
    Type* delegateType = natives.builder.GetDelegateType({}, Core::GetVoidType());
    struct Case {
        Instruction copy;
        Type* parameterType;
    };
    const Case cases[] = {{Instruction::CopyHandle, counter},
                          {Instruction::CopyDelegate, delegateType},
                          {Instruction::CopyAny, Core::GetAnyType()}};
    std::vector<Function*> functions;
    for (const Case& c : cases) functions.push_back(Script("Keep", OneParameter(c.parameterType)));
    LayOut();
    for (size_t i = 0; i < functions.size(); ++i) {
        Assembler code(functions[i]);
        int32_t local = code.Slot(AnySize, alignof(Any));
        code.Bare(Instruction::BeginScope);
        code.Copy(cases[i].copy, code.Parameter(0), Assembler::Local(local), CopyTarget::InitializeLocal);
        code.CallStatic(probe, {});
        code.Bare(Instruction::EndScope);
        code.CallStatic(probe, {});
        code.Bare(Instruction::Return);
    }
    Finish();

    watched = NewScriptObject(counter);
    for (size_t i = 0; i < functions.size(); ++i) {
        probed.clear();
        {
            Call call(functions[i], &state);
            if (cases[i].copy == Instruction::CopyHandle) {
                call.SetHandle(0, watched);
            } else if (cases[i].copy == Instruction::CopyDelegate) {
                // This delegate ends with its block, before Invoke, so only the argument's own
                // copy adds to the count.
                Delegate delegate;
                delegate.This = watched;
                call.SetDelegateUnchecked(0, delegate);
            } else {
                new (call.GetArgumentPointer(0, AnySize, nullptr, 0, 1)) Any(&watched, counter);
            }
            ExceptionReport report;
            call.Invoke(report);
            EXPECT_FALSE(report.HasPendingException());
        }
        // Inside the scope the holders are watched, the argument and the local, which makes 3;
        // EndScope releases the local and leaves 2. The count of 1 below is read after the Call
        // has gone and taken its argument with it.
        EXPECT_EQ(probed, (std::vector<int32_t>{3, 2})) << i;
        EXPECT_EQ(ReferenceCount(watched), 1) << i;
    }
}

TEST_F(CopyInstructionTest, AssignmentReplacesAndFieldsKeepWhatIsCopiedIntoThem) {
    BoundType* box = ScriptClass("Box", nullptr, static_cast<int32_t>(HandleSize));
    Function* store = Script("Store", TwoParameters(counter, box));
    LayOut();
    Assembler code(store);
    int32_t local = code.HandleSlot();
    code.Copy(Instruction::CopyHandle, code.Parameter(0), Assembler::Local(local), CopyTarget::InitializeLocal);
    // Source and target are one slot, so releasing the old value before taking the new one could
    // drop the count; Probe must still see 3, from watched, the argument and the local.
    code.Copy(Instruction::CopyHandle, Assembler::Local(local), Assembler::Local(local), CopyTarget::Assign);
    code.CallStatic(probe, {});
    code.Copy(Instruction::CopyHandle, Assembler::Local(local), Assembler::Field(code.Parameter(1).Offset, 0),
              CopyTarget::InitializeLocal);
    code.Bare(Instruction::Return);
    Finish();

    watched = NewScriptObject(counter);
    Handle boxed = NewScriptObject(box);
    {
        Call call(store, &state);
        call.SetHandle(0, watched);
        call.SetHandle(1, boxed);
        ExceptionReport report;
        call.Invoke(report);
    }
    EXPECT_EQ(probed, (std::vector<int32_t>{3})) << "assigning a handle to itself keeps its count";
    // The two holders left are watched and the field of the box; the argument and the local went
    // with the call.
    EXPECT_EQ(ReferenceCount(watched), 2) << "the box holds the copy in its field";
    *static_cast<Handle*>(boxed.Dereference()) = Handle();
}

TEST_F(CopyInstructionTest, CopyValueCopiesExactlyItsSize) {
    Function* copy = Script("Copy", {}, Core::GetInstance().Integer4Type);
    LayOut();
    Assembler code(copy);
    const int32_t filled[4] = {-1, -1, -1, -1};
    const int32_t source[4] = {1, 2, 3, 4};
    int32_t local = code.Slot(sizeof(filled));
    code.Copy(Instruction::CopyInteger4, code.Constant(filled), Assembler::Local(local), CopyTarget::InitializeLocal);
    // Twelve of the 16 bytes are copied, so 1, 2, 3 replace the first three integers and the
    // fourth keeps the -1 it was filled with.
    code.Copy(Instruction::CopyValue, code.Constant(source), Assembler::Local(local), CopyTarget::Assign, 12);
    code.ReturnValue(Instruction::CopyInteger4, Assembler::Local(local));
    Finish();

    Call call(copy, &state);
    ExceptionReport report;
    call.Invoke(report);
    int32_t result[4];
    std::memcpy(result, call.GetFrameBase(), sizeof(result));
    EXPECT_EQ(std::vector<int32_t>(result, result + 4), (std::vector<int32_t>{1, 2, 3, -1}));
}

}  // namespace
}  // namespace Mivra
