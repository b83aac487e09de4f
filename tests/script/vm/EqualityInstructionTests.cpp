/*
 * Runs equality instructions and their inequality partners on pairs of arguments and checks that
 * the two answers are opposite. Compare declares a two-parameter function for an instruction and
 * notes it in written; WriteAll then assembles the noted functions together, and Run invokes one
 * with arguments supplied by a callback. The calls must come in that order, because the layout is
 * done once for the whole set.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "ExecutorFixture.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/AnyType.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Writes the two arguments of a comparison.
using Arguments = std::function<void(Call&)>;

void Nothing(Call&, ExceptionReport&) {}

// Constructs the Any in place in the argument slot; a null type stands for an empty Any, and value
// is then ignored.
void SetAny(Call& call, int32_t index, const void* value, Type* type) {
    auto* slot = call.GetArgumentPointer(index, AnySize, nullptr, 0, 1);
    if (type == nullptr)
        new (slot) Any();
    else
        new (slot) Any(value, type);
}

class EqualityInstructionTest : public ExecutorTest {
protected:
    // Compare(left, right) : Boolean runs the test on its parameters.
    Function* Compare(Instruction opcode, Type* type, int32_t size) {
        Function* function = Script("Compare", TwoParameters(type), Core::GetInstance().BooleanType);
        written.push_back({function, opcode, size});
        return function;
    }
    void WriteAll() {
        // LayOut comes after the last Compare and before the first Assembler, and Finish after the
        // last body, so a function noted later than this gets no code.
        LayOut();
        for (const Written& w : written) {
            Assembler code(w.function);
            int32_t result = code.Slot(1);
            code.Binary(w.opcode, code.Parameter(0), code.Parameter(1), result, w.size);
            code.ReturnValue(Instruction::CopyBoolean, Assembler::Local(result));
        }
        Finish();
    }
    // The Boolean that the function gives for the arguments.
    int32_t Run(Function* function, const Arguments& arguments) {
        Call call(function, &state);
        arguments(call);
        ExceptionReport report;
        call.Invoke(report);
        EXPECT_FALSE(report.HasPendingException()) << FirstMessage(report);
        // The result is read from the base of the frame while the Call is still alive.
        return call.GetFrameBase()[0];
    }

    struct Written {
        Function* function;
        Instruction opcode;
        int32_t size;
    };
    std::vector<Written> written;
};

TEST_F(EqualityInstructionTest, EachKindComparesByItsOwnRuleAndInequalityIsTheNegation) {
    Core& core = Core::GetInstance();
    BoundType* thing = ScriptClass("Thing");
    Type* signature = natives.builder.GetDelegateType({}, Core::GetVoidType());
    Function* jump = natives.Method(thing, "Jump", Nothing);
    struct Kind {
        Instruction equality;
        Type* type;
        int32_t size;
        Function* equal = nullptr;
        Function* unequal = nullptr;
    };
    Kind kinds[] = {{Instruction::TestEqualityBoolean, core.BooleanType, 1},
                    {Instruction::TestEqualityHandle, thing, 0},
                    {Instruction::TestEqualityDelegate, signature, 0},
                    {Instruction::TestEqualityAny, Core::GetAnyType(), 0},
                    {Instruction::TestEqualityValue, core.Real2Type, sizeof(Real2)}};
    for (Kind& kind : kinds) {
        kind.equal = Compare(kind.equality, kind.type, kind.size);
        // Takes the inequality opcode to be the one directly before its equality opcode in the
        // Instruction enum; reordering the enum would make this run another instruction.
        kind.unequal = Compare(static_cast<Instruction>(static_cast<int32_t>(kind.equality) - 1), kind.type, kind.size);
    }
    WriteAll();

    Handle first = NewScriptObject(thing);
    Handle second = NewScriptObject(thing);
    Handle deleted = NewScriptObject(thing);
    // Deletes through a temporary copy, so deleted itself is left as a handle to an object that
    // has gone; such a handle must equal null.
    Handle(deleted).Delete();
    String text("same text");
    // Formatted at run time so that the two strings are built separately, and equality has to come
    // from their text.
    String sameText = String::Format("same %s", "text");
    const int32_t one = 1;
    const float realOne = 1.0f;
    auto delegateOf = [&](const Handle& object) {
        Delegate delegate;
        delegate.CalledFunction = jump;
        delegate.This = object;
        return delegate;
    };
    auto handles = [](Handle left, Handle right) {
        // Captures by value, since the parameters end when this returns while the callback runs
        // later, once for each of the two functions.
        return [=](Call& call) {
            call.SetHandle(0, left);
            call.SetHandle(1, right);
        };
    };
    auto strings = [](String left, String right) {
        return [=](Call& call) {
            call.Set(0, left);
            call.Set(1, right);
        };
    };
    auto anys = [](const void* left, Type* leftType, const void* right, Type* rightType) {
        // Just the pointers are captured, so one, realOne and first must outlive the loop over the
        // cases.
        return [=](Call& call) {
            SetAny(call, 0, left, leftType);
            SetAny(call, 1, right, rightType);
        };
    };
    auto values = [](auto left, auto right) {
        return [=](Call& call) {
            call.Set(0, left);
            call.Set(1, right);
        };
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // Refers to the entry in kinds, where the equal and unequal functions were stored above.
        Kind& kind;
        Arguments arguments;
        bool equal;
    };
    Kind& boolean = kinds[0];
    Kind& handle = kinds[1];
    Kind& delegate = kinds[2];
    Kind& any = kinds[3];
    Kind& value = kinds[4];
    // The String rows use the handle kind's functions and are compared by text, while object
    // handles are compared by object. An Integer 1 and a Real 1 differ inside Anys though the
    // numbers are equal. Real2 values go by their bytes: 0.0 and -0.0 are equal numbers with
    // different bits, and one NaN pattern equals itself though NaN == NaN is false.
    const Case cases[] = {
        {"true and true", boolean, values(uint8_t{1}, uint8_t{1}), true},
        {"true and false", boolean, values(uint8_t{1}, uint8_t{0}), false},
        {"two handles to one object", handle, handles(first, first), true},
        {"handles to two objects", handle, handles(first, second), false},
        {"a deleted object and null", handle, handles(deleted, Handle()), true},
        {"an object and null", handle, handles(first, Handle()), false},
        {"two Strings of the same text", handle, strings(text, sameText), true},
        {"two Strings of different texts", handle, strings(text, String("other")), false},
        {"one function on one object", delegate,
         [&](Call& call) {
             call.SetDelegateUnchecked(0, delegateOf(first));
             call.SetDelegateUnchecked(1, delegateOf(first));
         },
         true},
        {"one function with a null and a live this", delegate,
         [&](Call& call) {
             call.SetDelegateUnchecked(0, delegateOf(Handle()));
             call.SetDelegateUnchecked(1, delegateOf(first));
         },
         false},
        {"two empty Anys", any, anys(nullptr, nullptr, nullptr, nullptr), true},
        {"an empty Any and an Integer 0", any, anys(nullptr, nullptr, &one, core.IntegerType), false},
        {"two Integers 1", any, anys(&one, core.IntegerType, &one, core.IntegerType), true},
        {"an Integer 1 and a Real 1", any, anys(&one, core.IntegerType, &realOne, core.RealType), false},
        {"two handles to one object in Anys", any, anys(&first, thing, &first, thing), true},
        {"the same components", value, values(Real2{1.5f, 2.0f}, Real2{1.5f, 2.0f}), true},
        {"0.0 and -0.0", value, values(Real2{0.0f, 1.0f}, Real2{-0.0f, 1.0f}), false},
        {"one NaN pattern twice", value, values(Real2{nan, 1.0f}, Real2{nan, 1.0f}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.kind.equal, c.arguments), c.equal ? 1 : 0) << c.what;
        EXPECT_EQ(Run(c.kind.unequal, c.arguments), c.equal ? 0 : 1) << c.what;
    }
}

}  // namespace
}  // namespace Mivra
