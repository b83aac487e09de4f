/*
 * Builds the script library that the array tests share, and the helpers through which they make
 * arrays and call them. The ArrayLibrary constructor creates the test types, instantiates Array
 * for a list of element types, binds the comparers and writes the script bodies; ArrayOf then
 * finds the array types. Native comparers and the Thing destructor record their calls in the
 * static ArrayTestHooks, which tests read and may alter between calls. The fixture's own methods
 * work on that library, so it has to exist before they run.
 */
#include "ArrayFixture.hpp"

#include <cstring>

#include "script/types/AnyType.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "ArrayPrograms.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"

namespace Mivra {

using Vorn::String;

namespace {

template <typename T>
T ArgumentOf(Call& call, int32_t index) {
    return call.Get<T>(index);
}

// The native comparers: each logs what it is asked and lets the test's hook act first.
bool BeforeAnswering(Call& call, ExceptionReport& report) {
    if (ArrayTestHooks::OnCompare) ArrayTestHooks::OnCompare(call, report);
    // False once the hook has raised; the comparer then returns without writing a result.
    return !report.HasPendingException();
}

// The pair is logged before the hook runs, so a comparison that raises is in the log too. The
// answer comes from a replaceable hook, which lets a test impose another order.
void IntegerLess(Call& call, ExceptionReport& report) {
    int32_t left = ArgumentOf<int32_t>(call, 0), right = ArgumentOf<int32_t>(call, 1);
    ArrayTestHooks::Comparisons.emplace_back(left, right);
    if (BeforeAnswering(call, report)) call.Set(Call::ReturnIndex, ArrayTestHooks::BooleanAnswer(left, right));
}

// Answers with a number whose sign gives the order: by default 2 against 5 gives -3.
void IntegerOrder(Call& call, ExceptionReport& report) {
    int32_t left = ArgumentOf<int32_t>(call, 0), right = ArgumentOf<int32_t>(call, 1);
    ArrayTestHooks::Comparisons.emplace_back(left, right);
    if (BeforeAnswering(call, report)) call.Set(Call::ReturnIndex, ArrayTestHooks::IntegerAnswer(left, right));
}

// Adds two entries to ComparedObjects for each comparison, left then right. Its answer is fixed,
// unlike that of the Integer comparers.
void ThingLess(Call& call, ExceptionReport& report) {
    auto* left = ArgumentOf<ThingObject*>(call, 0);
    auto* right = ArgumentOf<ThingObject*>(call, 1);
    ArrayTestHooks::ComparedObjects.push_back(left);
    ArrayTestHooks::ComparedObjects.push_back(right);
    ArrayTestHooks::Comparisons.emplace_back(left->Number, right->Number);
    if (BeforeAnswering(call, report)) call.Set(Call::ReturnIndex, left->Number < right->Number);
}

// Y plays no part: of (1, 5) and (1, 9) neither is less, so a sort sees them as equal.
void PointLess(Call& call, ExceptionReport& report) {
    Point left = ArgumentOf<Point>(call, 0), right = ArgumentOf<Point>(call, 1);
    ArrayTestHooks::Comparisons.emplace_back(left.X, right.X);
    if (BeforeAnswering(call, report)) call.Set(Call::ReturnIndex, left.X < right.X);
}

void Identity(Call& call, ExceptionReport&) { call.Set(Call::ReturnIndex, ArgumentOf<int32_t>(call, 0)); }

void DestroyThing(Call& call, ExceptionReport&) {
    int32_t number = call.Get<ThingObject*>(Call::ThisIndex)->Number;
    // Logged before the hook runs, so the hook already finds this number in the list.
    ArrayTestHooks::DestroyedThings.push_back(number);
    if (ArrayTestHooks::OnThingDestroyed) ArrayTestHooks::OnThingDestroyed(number);
}

// Receives the address of the object itself, not of a handle to it.
String ThingText(BoundType*, const void* object) {
    return String::Format("Thing %d", static_cast<const ThingObject*>(object)->Number);
}

String PointText(BoundType*, const void* value) {
    Point point;
    // Copying the bytes out asks nothing of the alignment of the address.
    std::memcpy(&point, value, sizeof(point));
    return String::Format("Point(%d, %d)", point.X, point.Y);
}

String MatrixText(BoundType*, const void* value) {
    Matrix matrix;
    std::memcpy(&matrix, value, sizeof(matrix));
    return String::Format("Matrix(%g .. %g)", static_cast<double>(matrix.M[0]), static_cast<double>(matrix.M[15]));
}

}  // namespace

ArrayLibrary::ArrayLibrary() {
    LibraryBuilder& builder = natives.builder;
    thing = natives.Class("Thing", nullptr, sizeof(ThingObject));
    thing->ToStringHook = ThingText;
    builder.AddBoundDestructor(thing, DestroyThing);
    point = builder.CreateBoundType(String("Point"), BoundType::ValueType, sizeof(Point), 0);
    point->ToStringHook = PointText;
    matrix = builder.CreateBoundType(String("Matrix"), BoundType::ValueType, sizeof(Matrix), 0);
    matrix->ToStringHook = MatrixText;
    color = builder.CreateBoundType(String("Color"), BoundType::ValueType, 4, 0);
    color->SpecialType = BoundType::Enum;
    BoundType* integer = core.IntegerType;
    transform = builder.GetDelegateType(OneParameter(integer, String("value")), integer);
    realReference = builder.GetIndirectionType(core.Real3Type);

    // Holds types created just above, so those lines must come first. An element type left out
    // here has no array type, and ArrayOf fails for it.
    Type* elements[] = {core.BooleanType,    core.Boolean2Type,      core.Boolean3Type,     core.Boolean4Type,
                        integer,             core.Integer2Type,      core.Integer3Type,     core.Integer4Type,
                        core.RealType,       core.Real2Type,         core.Real3Type,        core.Real4Type,
                        core.QuaternionType, core.DoubleIntegerType, core.DoubleRealType,   core.StringType,
                        thing,               color,                  transform,             realReference,
                        Core::GetAnyType(),  point,                  matrix};
    for (Type* element : elements) {
        Vorn::Array<Type*> arguments;
        arguments.PushBack(element);
        arrays.emplace_back(element, builder.InstantiateTemplate(String("Array"), arguments, module).Type);
    }
    // Array[Array[Integer]] comes after the loop, because ArrayOf can find the inner array type
    // only once the loop has stored it.
    Vorn::Array<Type*> nested;
    nested.PushBack(ArrayOf(integer));
    arrays.emplace_back(*nested[0], builder.InstantiateTemplate(String("Array"), nested, module).Type);

    BoundType* program = natives.Class("Program");
    const ParameterList integers = TwoParameters(integer, String("left"), integer, String("right"));
    integerLess = natives.Static(program, "IntegerLess", IntegerLess, integers, core.BooleanType);
    integerOrder = natives.Static(program, "IntegerOrder", IntegerOrder, integers, integer);
    thingLess = natives.Static(program, "ThingLess", ThingLess, TwoParameters(thing, String("left"), thing, String("right")),
                               core.BooleanType);
    pointLess = natives.Static(program, "PointLess", PointLess, TwoParameters(point, String("left"), point, String("right")),
                               core.BooleanType);
    identity = natives.Static(program, "Identity", Identity, OneParameter(integer, String("value")), integer);
    // These three share one native entry, ExecuteScriptFunction; what sets them apart is the
    // instructions written to each below.
    scriptLess = natives.Static(program, "ScriptLess", ExecuteScriptFunction, integers, core.BooleanType);
    scriptOrder = natives.Static(program, "ScriptOrder", ExecuteScriptFunction, integers, integer);
    scriptDivide = natives.Static(program, "ScriptDivide", ExecuteScriptFunction, integers, integer);
    builder.ComputeFunctionSizes();
    WriteLess(scriptLess);
    WriteIntegerOperation(scriptOrder, Instruction::SubtractInteger, 4, Instruction::CopyInteger);
    WriteIntegerOperation(scriptDivide, Instruction::DivideInteger, 4, Instruction::CopyInteger);
    natives.Finish();
}

// Matches by type identity. A missing type is reported as a test failure, which does not stop the
// test, so the caller goes on with null.
BoundType* ArrayLibrary::ArrayOf(Type* element) const {
    for (const auto& [type, array] : arrays)
        if (type == element) return array;
    ADD_FAILURE() << "no array of " << element->GetTypeName().Data();
    return nullptr;
}

Handle ArrayTest::New(BoundType* arrayType) {
    ExceptionReport report;
    return state.AllocateDefaultConstructedHeapObject(arrayType, report, 0);
}

// Each value goes through the bound Add, so a list that is not empty also overwrites what Error()
// returns.
Handle ArrayTest::Integers(std::initializer_list<int32_t> values) {
    Handle array = New(ArrayOf(core().IntegerType));
    for (int32_t value : values) Method(array, "Add", value);
    return array;
}

Handle ArrayTest::NewThing(int32_t number) {
    ExceptionReport report;
    Handle object = state.AllocateHeapObject(library->thing, report, 0);
    // The allocation runs no constructor, so the number has to be written here before anything
    // reads it.
    static_cast<ThingObject*>(object.Dereference())->Number = number;
    return object;
}

// Parameter types are not looked at, only name and count. The countdown comes last in the
// condition, so it moves only on a match: with which at 1, the first match lowers it to 0 and is
// passed over, and the second is returned.
Function* ArrayTest::Member(const Handle& self, const char* name, uint32_t parameterCount, uint32_t which) {
    for (Function* function : self.StoredType->AllFunctions)
        if (function->Name == String(name) && function->FunctionType->Parameters.Size() == parameterCount && which-- == 0)
            return function;
    ADD_FAILURE() << "no member " << name << " with " << parameterCount << " parameters";
    return nullptr;
}

// Gives the getter as a plain function, so that Get can run it like a method without arguments.
Function* ArrayTest::Getter(const Handle& self, const char* name) {
    Property* property = self.StoredType->GetInstanceGetterSetter(String(name));
    EXPECT_NE(property, nullptr) << name;
    return property->Get;
}

// Each level keeps its Call alive while it recurses, so a depth of 16 has 16 calls open at once
// before they unwind. None is invoked. The result is always true; it exists so that a member
// initialiser can run this before the check declared after it.
bool ArrayTest::PoolCallRecords(ExecutableState& state, uint32_t depth) {
    if (depth == 0) return true;
    Call call(library->identity, &state);
    call.GetFrame()->Flags |= CallFrame::CallerManagesSlots;
    return PoolCallRecords(state, depth - 1);
}

std::string ArrayTest::Text(const Handle& value) {
    // The value of a reference type is its handle, so the handle's address is passed, not the
    // object's.
    String text = value.StoredType->ValueToString(&value);
    return std::string(text.Data(), text.Size());
}

}  // namespace Mivra
