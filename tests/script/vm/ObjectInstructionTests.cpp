/*
 * Tests how objects are created and deleted and what handles to locals and fields lead to. The
 * destructors and pre-constructors of the test classes are native functions that append their
 * names to one shared list, so a test can compare the exact order in which they ran. A shared flag
 * makes the pre-constructors raise. The fixture resets both, and a test clears the list again just
 * before the step it checks, because making an object also writes to it.
 */
#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "ExecutorFixture.hpp"
#include "script/library/values/VectorTypes.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// What the destructors and pre-constructors of the test classes ran, in order.
std::vector<std::string> runs;
// Has to be set before the object is created. It affects only names that end in " pre", so
// destructors still run without raising.
bool preConstructorRaises = false;

// The name is a template argument, so each class gets a plain function that fits a native
// callback. Such an argument needs static storage, hence the named arrays below; a string literal
// would not compile.
template <const char* name>
void Record(Call& call, ExceptionReport& report) {
    // Logged before the possible exception, so a pre-constructor that raises still appears in the
    // list.
    runs.push_back(name);
    if (preConstructorRaises && std::string(name).ends_with(" pre"))
        call.GetState()->ThrowException(report, String("pre-constructor failed"));
}
constexpr char BaseDestructor[] = "~Base";
constexpr char DerivedDestructor[] = "~Derived";
// Record looks for the ending " pre" to decide whether it may raise, so a new pre-constructor name
// must keep it.
constexpr char BasePre[] = "Base pre";
constexpr char DerivedPre[] = "Derived pre";

// The release step of a script class's handle fields.
void ReleaseHandleFields(BoundType* type, void* object) {
    // Assigning an empty handle gives up the reference the field held. The offsets are counted in
    // bytes from the start of the object.
    for (int32_t offset : type->HandleFieldOffsets)
        *reinterpret_cast<Handle*>(static_cast<unsigned char*>(object) + offset) = Handle();
}

constexpr char DeleteMessage[] = "We attempted to delete a '%s' handle, but we aren't allowed to";

// The manager is the word the message uses for what the handle leads to, such as "Stack Object" or
// "String".
std::string Refusal(const char* manager) { return String::Format(DeleteMessage, manager).Data(); }

// Base is a script class of 16 bytes; Derived : Base adds a handle field at FieldOffset. Both
// record their destructors and pre-constructors.
class ObjectInstructionTest : public ExecutorTest {
protected:
    // Equal to the size of Base, so the handle starts right after the inherited part and Derived
    // takes 16 + HandleSize bytes.
    static constexpr int32_t FieldOffset = 16;

    // The classes below are made by their member initializers, which run before this body, so it
    // can already attach functions to them.
    ObjectInstructionTest() {
        runs.clear();
        preConstructorRaises = false;
        base->Destructor = natives.builder.CreateDestructor(base, Record<BaseDestructor>);
        derived->Destructor = natives.builder.CreateDestructor(derived, Record<DerivedDestructor>);
        base->PreConstructor = natives.Method(base, "[PreConstructorBase]", Record<BasePre>);
        derived->PreConstructor = natives.Method(derived, "[PreConstructorDerived]", Record<DerivedPre>);
        // ReleaseHandleFields walks this list; without the entry, the hook would leave the field's
        // reference in place.
        derived->HandleFieldOffsets.PushBack(FieldOffset);
        derived->FieldReleaseHook = ReleaseHandleFields;
    }

    // Runs the function on the arguments; the first message it raised, or "".
    std::string Run(Function* function, std::initializer_list<Handle> arguments = {}) {
        // The call ends with this method and gives back its arguments, so a test can check
        // reference counts as soon as Run returns.
        Call call(function, &state);
        int32_t index = 0;
        for (const Handle& argument : arguments) call.SetHandle(index++, argument);
        ExceptionReport report;
        call.Invoke(report);
        return FirstMessage(report);
    }

    BoundType* base = ScriptClass("Base");
    BoundType* derived = ScriptClass("Derived", base, FieldOffset + static_cast<int32_t>(HandleSize));
    BoundType* counter = ScriptClass("Counter");
};

// Both parameters receive the same object. Deleting it through the first must also null the
// second, which the function shows by reading a field through it and raising.
TEST_F(ObjectInstructionTest, DeletingRunsTheDestructorsMostDerivedFirstReleasesTheFieldsAndNullsEveryHandle) {
    // Remove(victim, other) deletes victim, then reads a field through other.
    Function* remove = Script("Remove", TwoParameters(derived));
    LayOut();
    Assembler code(remove);
    int32_t read = code.Slot(4);
    code.OnOperand(Instruction::DeleteObject, code.Parameter(0));
    // The value read is not used. What counts is whether the read raises: it does after a real
    // deletion, and does not when victim was null and other is still alive.
    code.Copy(Instruction::CopyInteger, Assembler::Field(code.Parameter(1).Offset, 0), Assembler::Local(read),
              CopyTarget::InitializeLocal);
    code.Bare(Instruction::Return);
    Finish();

    Handle held = NewScriptObject(counter);
    Handle object = NewScriptObject(derived);
    // Builds a second handle to held inside the object, at byte 16. Deleting the object must give
    // this reference back, which takes the count from 2 to 1.
    new (static_cast<unsigned char*>(object.Dereference()) + FieldOffset) Handle(held);
    runs.clear();
    EXPECT_EQ(Run(remove, {object, object}), "Attempted to access a member of a null handle");
    EXPECT_EQ(runs, (std::vector<std::string>{"~Derived", "~Base"}));
    // The test's own handle lies outside the executor's frame, and the deletion nulls it as well.
    EXPECT_TRUE(object.IsNull());
    EXPECT_EQ(ReferenceCount(held), 1) << "the field's reference went with the object";

    Handle other = NewScriptObject(derived);
    runs.clear();
    EXPECT_EQ(Run(remove, {Handle(), other}), "") << "deleting null does nothing, and execution goes on";
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(other.IsNull());
}

// Each function makes a handle that may not be deleted, tries to delete it and must raise a
// message naming the kind of target. The object behind it has to survive.
TEST_F(ObjectInstructionTest, OnlyAWholeHeapObjectMayBeDeleted) {
    struct Case {
        const char* manager;
        // Writes the handle to delete into the slot.
        void (*make)(Assembler& code, int32_t slot, const Operand& object, BoundType* type);
    };
    // The handles lead to an object stored in the frame, to a place inside a heap object, and to a
    // String made by a builder with nothing added.
    const Case cases[] = {
        {"Stack Object",
         [](Assembler& code, int32_t slot, const Operand&, BoundType* type) {
             auto& record = code.Emit<LocalObjectInstruction>(Instruction::LocalObject);
             record.ObjectType = type;
             record.ResultLocal = slot;
             record.StorageLocal = code.Slot(static_cast<uint32_t>(type->Size), 8);
         }},
        {"Heap Object",
         [](Assembler& code, int32_t slot, const Operand& object, BoundType* type) {
             auto& record = code.Emit<ConversionInstruction>(Instruction::ToHandle);
             // Byte 4 lies inside the object, so the handle does not lead to its start, even
             // though it is given the type of the whole object.
             record.Value = Assembler::Field(object.Offset, 4);
             record.ResultLocal = slot;
             record.ConversionType = type;
         }},
        {"String",
         [](Assembler& code, int32_t slot, const Operand&, BoundType*) {
             code.Bare(Instruction::BeginStringBuilder);
             code.Emit<ValueInstruction>(Instruction::EndStringBuilder).ResultLocal = slot;
         }},
    };
    std::vector<Function*> functions;
    for (const Case& c : cases) functions.push_back(Script(c.manager, OneParameter(derived)));
    LayOut();
    for (size_t i = 0; i < functions.size(); ++i) {
        Assembler code(functions[i]);
        int32_t slot = code.HandleSlot();
        cases[i].make(code, slot, code.Parameter(0), derived);
        code.OnOperand(Instruction::DeleteObject, Assembler::Local(slot));
        code.Bare(Instruction::Return);
    }
    Finish();

    Handle object = NewScriptObject(derived);
    for (size_t i = 0; i < functions.size(); ++i) {
        runs.clear();
        EXPECT_EQ(Run(functions[i], {object}), Refusal(cases[i].manager));
        // One object is passed to all the functions, so a refused deletion must leave it usable
        // for the next case.
        EXPECT_FALSE(object.IsNull());
        // A stack object is never destroyed; its pre-constructors ran.
        EXPECT_TRUE(runs.empty() || runs == (std::vector<std::string>{"Derived pre", "Base pre"})) << i;
    }
}

// Runs both ways of creating an object, with and without a raising pre-constructor. In each run it
// checks the message, the returned value and the order of the logged functions.
TEST_F(ObjectInstructionTest, NewAndLocalObjectsArePreConstructedAndAFailedOneIsNotStored) {
    // Make() : Integer makes the object, writes 7 into its first field through the new handle
    // and returns what the object's storage then holds.
    Function* makeNew = Script("MakeNew", {}, integer);
    Function* makeLocal = Script("MakeLocal", {}, integer);
    LayOut();
    {
        Assembler code(makeNew);
        int32_t object = code.HandleSlot();
        auto& record = code.Emit<CreateInstruction>(Instruction::NewObject);
        record.ObjectType = derived;
        record.ResultLocal = object;
        code.Copy(Instruction::CopyInteger, code.Constant(7), Assembler::Field(object, 0), CopyTarget::Assign);
        // Reads back through the handle, since a heap object has no slot in this frame.
        code.ReturnValue(Instruction::CopyInteger, Assembler::Field(object, 0));
    }
    {
        Assembler code(makeLocal);
        int32_t object = code.HandleSlot();
        int32_t storage = code.Slot(static_cast<uint32_t>(derived->Size), 8);
        // A local object needs two slots: one for its handle and one, of the size of the class,
        // for the object itself.
        auto& record = code.Emit<LocalObjectInstruction>(Instruction::LocalObject);
        record.ObjectType = derived;
        record.ResultLocal = object;
        record.StorageLocal = storage;
        code.Copy(Instruction::CopyInteger, code.Constant(7), Assembler::Field(object, 0), CopyTarget::Assign);
        // Reads the storage slot directly instead of going through the handle. Getting 7 back
        // shows that the handle leads into the frame.
        code.ReturnValue(Instruction::CopyInteger, Assembler::Local(storage));
    }
    Finish();

    for (Function* make : {makeNew, makeLocal}) {
        for (bool raising : {false, true}) {
            runs.clear();
            preConstructorRaises = raising;
            ExceptionReport report;
            int32_t result = RunInteger(make, {}, report);
            EXPECT_EQ(FirstMessage(report), raising ? "pre-constructor failed" : "") << make->Name.Data();
            // A failed creation ends the function before the 7 is written or returned, and the
            // result is then expected to be 0.
            EXPECT_EQ(result, raising ? 0 : 7) << make->Name.Data();
            std::vector<std::string> expected = {"Derived pre", "Base pre"};
            // The pre-constructor of Derived comes first and raises, so the one of Base is not
            // reached.
            if (raising) expected = {"Derived pre"};
            // A heap object goes with its last handle, at the end of the function or of the
            // failed creation; a local object has no destructor run.
            if (make == makeNew) {
                // Expected in the raising run too: both destructors run, even though the
                // pre-constructor of Base did not.
                expected.push_back("~Derived");
                expected.push_back("~Base");
            }
            EXPECT_EQ(runs, expected) << make->Name.Data() << (raising ? " raising" : "");
        }
    }
}

// Writes through a handle and reads the target directly, for a local and for a field, to show that
// the handle refers to the storage and not to a copy. The constant function checks that a handle
// to a constant is refused.
TEST_F(ObjectInstructionTest, HandlesToALocalAndToAFieldLeadToTheValueItself) {
    BoundType* real3 = Core::GetInstance().Real3Type;
    // The Real3 starts at byte 8, so a handle to it differs from a handle to the holder itself.
    BoundType* holder = ScriptClass("Holder", nullptr, 8 + static_cast<int32_t>(sizeof(Real3)));
    // Local() : Real makes a handle to a local Real3, writes 9 into its Y through the handle and
    // returns the local's Y.
    Function* local = Script("Local", {}, Core::GetInstance().RealType);
    // Member(holder) gives a handle to the holder's Real3 at offset 8; a handle of any class
    // stands for the result's type.
    Function* member = Script("Member", OneParameter(holder), holder);
    Function* constant = Script("Constant");
    LayOut();
    auto toHandle = [real3](Assembler& code, Operand value, int32_t result) {
        auto& record = code.Emit<ConversionInstruction>(Instruction::ToHandle);
        record.Value = value;
        record.ResultLocal = result;
        record.ConversionType = real3;
    };
    {
        Assembler code(local);
        int32_t vector = code.Slot(sizeof(Real3));
        int32_t handle = code.HandleSlot();
        toHandle(code, Assembler::Local(vector), handle);
        // Offset 4 is the second float of the vector, its Y, and the return below reads the same
        // four bytes from the frame.
        code.Copy(Instruction::CopyReal, code.Constant(9.0f), Assembler::Field(handle, 4), CopyTarget::Assign);
        code.ReturnValue(Instruction::CopyReal, Assembler::Local(vector + 4));
    }
    {
        Assembler code(member);
        int32_t handle = code.HandleSlot();
        toHandle(code, Assembler::Field(code.Parameter(0).Offset, 8), handle);
        code.ReturnValue(Instruction::CopyHandle, Assembler::Local(handle));
    }
    {
        Assembler code(constant);
        toHandle(code, code.Constant(Real3{}), code.HandleSlot());
        code.Bare(Instruction::Return);
    }
    Finish();

    {
        Call call(local, &state);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_EQ(call.Get<float>(Call::ReturnIndex), 9.0f);
    }
    Handle object = NewScriptObject(holder);
    {
        Call call(member, &state);
        call.SetHandle(0, object);
        ExceptionReport report;
        call.Invoke(report);
        const Handle& field = *call.GetHandlePointer(Call::ReturnIndex);
        EXPECT_EQ(field.Dereference(), static_cast<unsigned char*>(object.Dereference()) + 8);
        // The handle carries the type of the field, not the class of the holder.
        EXPECT_EQ(field.StoredType, real3);
        // The test's handle, the argument, the member handle and the result: the member handle
        // shares the object's count.
        EXPECT_EQ(ReferenceCount(object), 4);
        // Writes through the member handle; the next line finds the value through the holder.
        static_cast<Real3*>(field.Dereference())->Z = 5.0f;
        EXPECT_EQ(reinterpret_cast<Real3*>(static_cast<unsigned char*>(object.Dereference()) + 8)->Z, 5.0f);
    }
    // With the call gone, its three references are given back and the count falls from 4 to 1.
    EXPECT_EQ(ReferenceCount(object), 1);
    {
        Call call(member, &state);
        call.SetHandle(0, Handle());
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_FALSE(report.HasPendingException()) << "the holder's handle is not dereferenced";
        // A null holder gives a null handle, not one that leads to address 8.
        EXPECT_TRUE(call.GetHandlePointer(Call::ReturnIndex)->IsNull());
    }
    EXPECT_EQ(Run(constant), "Invalid instruction (opcode 8)");
}

}  // namespace
}  // namespace Mivra
