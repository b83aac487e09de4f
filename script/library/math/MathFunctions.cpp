/*
 * Adds the component-wise functions of Math from tables, one row per function form and one table
 * each for the real, integer and Boolean families. BindFamily goes through the types of a family
 * and, for each, through the rows of its table, and turns a row into an overload by replacing the
 * placeholder parameter and result types with actual ones. It then stores the component count with
 * the overload, in the form that the row's native reads. A row's form must therefore agree with
 * its native, and Core's family lists must be filled before BindMathFunctions runs.
 */
#include "script/library/math/MathFunctions.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "script/library/core/SharedNatives.hpp"
#include "script/library/core/UserData.hpp"
#include "script/library/math/ComponentNatives.hpp"
#include "script/library/math/ScalarMath.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// None marks an unused place in a row's parameter array. The others are resolved for each overload
// in BindFamily.
enum class ParameterType : uint8_t { None, Same, Integer, Real };

// The defaults let a row list fewer than three parameters: the places left out become None with an
// empty name, and BindFamily skips them.
struct ParameterSpec {
    ParameterType type = ParameterType::None;
    const char* name = "";
};

// A parameter of the overload's own type, a single Integer, a single Real.
constexpr ParameterSpec Same(const char* name = "") { return {ParameterType::Same, name}; }
// Integer and Real stay single values even in a vector overload, so the row's native must have the
// bit of that argument set in its Uniform mask. Without the bit, component 1 would be read from
// beyond the value.
constexpr ParameterSpec Integer(const char* name) { return {ParameterType::Integer, name}; }
constexpr ParameterSpec Real(const char* name) { return {ParameterType::Real, name}; }

// Same gives the overload's own type, Boolean one value for the whole argument, and
// BooleanOfSameCount one Boolean per component.
enum class ResultType : uint8_t { Same, Boolean, BooleanOfSameCount };

// Decides where BindFamily puts the component count, whether the scalar type gets an overload, and
// what is added to the description. A native that looks for its count in the other place would not
// find it.
enum class Form : uint8_t {
    // The component count in the Function's user word.
    PerComponent,
    // As PerComponent; the description tells how the place is read.
    AtPlace,
    // As PerComponent, bound for the vectors only.
    VectorsOnly,
    // The component count and the message in a ComponentCheckData.
    Checked,
    // A ComponentCheckData without a message: the byte scans of AllNonZero and AnyNonZero.
    ByteScan,
};

// A function's native callback, or its plain thunk, which RunPlainThunk then runs as the
// callback too.
struct MathNative {
    // The constructors are implicit so that a row can name its native directly. The native's
    // signature selects one: ComponentWise matches the plain thunk, and CheckedComponentWise,
    // which takes the call and a report, matches the callback.
    constexpr MathNative() = default;
    constexpr MathNative(Function::NativeCallback callback) : callback(callback) {}
    constexpr MathNative(Function::PlainThunk thunk) : callback(RunPlainThunk), thunk(thunk) {}

    // The callback is set for both kinds of native, while the thunk stays null for one that is a
    // callback only.
    Function::NativeCallback callback = nullptr;
    Function::PlainThunk thunk = nullptr;
};

// One row of a table. Two rows may share a name, as the rounding forms and the two forms of Lerp
// do, and then become overloads of one script function.
struct MathFunction {
    const char* name;
    MathNative native;
    std::array<ParameterSpec, 3> parameters;
    ResultType result;
    // Null for none.
    const char* description;
    // The form and message come last, with defaults, so that plain component-wise rows can omit
    // them.
    Form form = Form::PerComponent;
    // Used with Form::Checked. It needs one %s for each argument of the native, as CheckMessage
    // fills in the whole arguments and not the failing component: one for Sqrt, two for FMod.
    const char* message = nullptr;
};

// This note and the next begin with a space because they are appended directly to a description.
constexpr const char* PlaceNote =
    " The place represents where in the number we want to perform rounding (0 is the 1s place, 1 is the 10s place, -1 "
    "is the tenths place, etc).";
constexpr const char* ComponentWiseNote = " Performed component-wise.";

constexpr const char* AbsText = "Returns the absolute value of value.";
constexpr const char* ClampText = "Limits the value between the provided min and max.";
constexpr const char* MaxText = "Returns whichever value is larger.";
constexpr const char* MinText = "Returns whichever value is smaller.";
constexpr const char* SignText = "Returns the sign of the value as either 1 or -1.";
constexpr const char* CeilText = "Rounds value upward.";
constexpr const char* FloorText = "Rounds value downward.";
constexpr const char* RoundText = "Returns the integer value closest to value.";
constexpr const char* TruncateText = "Rounds value towards zero.";
constexpr const char* LerpText =
    "Linearly interpolates from start to end by the fraction t. T of 0 is start and t of 1 is end.";

// Rounding in its three forms: (value), (value, places) and (value, places, base).
template <float (*Rounding)(float)>
constexpr std::array<MathFunction, 3> RoundingForms(const char* name, const char* description) {
    // The masks keep places and base the same for all components. For a Real3 value, 0b10 makes
    // component 2 use value[2] with places[0], and 0b110 does the same for base. The three rows
    // differ in parameter count, so they can share one name.
    return {{
        {name, ComponentWise<Rounding>, {Same()}, ResultType::Same, description},
        {name, ComponentWise<RealMath::AtDecimalPlace<Rounding>, 0b10>, {Same("value"), Integer("places")},
         ResultType::Same, description, Form::AtPlace},
        {name, ComponentWise<RealMath::AtPlaceOfBase<Rounding>, 0b110>,
         {Same("value"), Integer("places"), Integer("base")}, ResultType::Same, description, Form::AtPlace},
    }};
}

// Joins tables of different lengths into one array whose length is the sum of theirs, keeping the
// order of the parts and of their rows.
template <size_t... Sizes>
constexpr auto Join(const std::array<MathFunction, Sizes>&... parts) {
    // The braces give every row its default values before the copies overwrite them.
    std::array<MathFunction, (Sizes + ...)> all{};
    // The index where the next part starts. In RealFunctions the first part has 7 rows, so the
    // three Ceil rows go to 7 to 9 and Clamp lands at 10.
    size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + next), next += Sizes), ...);
    return all;
}

using namespace RealMath;

// In registration order.
const auto RealFunctions = Join(
    std::to_array<MathFunction>({
        {"Abs", ComponentWise<Abs>, {Same()}, ResultType::Same, AbsText},
        {"ACos", CheckedComponentWise<ACosNearOne, OutsideUnitRange>, {Same("units")}, ResultType::Same,
         "The transcendental function arc-cosine", Form::Checked,
         "ACos of '%s' is invalid. Values must be in the range [-1, 1]."},
        {"AllNonZero", AllNonZero, {Same()}, ResultType::Boolean, nullptr, Form::ByteScan},
        {"AnyNonZero", AnyNonZero, {Same()}, ResultType::Boolean, nullptr, Form::ByteScan},
        {"ASin", CheckedComponentWise<ASinNearOne, OutsideUnitRange>, {Same("units")}, ResultType::Same,
         "The transcendental function arc-sine", Form::Checked,
         "ASin of '%s' is invalid. Values must be in the range [-1, 1]."},
        {"ATan", ComponentWise<ATan>, {Same("units")}, ResultType::Same,
         "The transcendental function arc-tangent. The return type is in radians."},
        {"ATan2", ComponentWise<ATan2>, {Same("y"), Same("x")}, ResultType::Same,
         "Performs the arc-tangent using the signs of x and y to determine what quadrant the angle lies in. Returns a "
         "value in the range of [-pi, pi]. The return type is in radians."},
    }),
    RoundingForms<Ceil>("Ceil", CeilText),
    std::to_array<MathFunction>({
        {"Clamp", ComponentWise<Clamp>, {Same("value"), Same("min"), Same("max")}, ResultType::Same, ClampText},
        {"Cos", ComponentWise<Cos>, {Same("radians")}, ResultType::Same, "The transcendental function cosine."},
        {"Cosh", ComponentWise<Cosh>, {Same("radians")}, ResultType::Same, "The hyperbolic cosine function."},
        {"Exp", ComponentWise<Exp>, {Same()}, ResultType::Same,
         "Returns the base-e exponentiation of value, which is e^value."},
        {"Exp2", ComponentWise<Exp2>, {Same()}, ResultType::Same,
         "Returns the base-2 exponentiation of value, which is 2^value."},
    }),
    RoundingForms<Floor>("Floor", FloorText),
    std::to_array<MathFunction>({
        {"FMod", CheckedComponentWise<FMod, HasZeroDenominator>, {Same("numerator"), Same("denominator")},
         ResultType::Same, "Returns the floating-point remainder of numerator/denominator (rounded towards zero).",
         Form::Checked, "Fmod(%s, %s) is invalid because the denominator would produce a zero division"},
        {"Frac", ComponentWise<Frac>, {Same()}, ResultType::Same,
         "Returns the fractional part of value, a value between 0 and 1."},
        {"Lerp", ComponentWise<Lerp>, {Same("start"), Same("end"), Same("t")}, ResultType::Same, LerpText},
        {"Lerp", ComponentWise<Lerp, 0b100>, {Same("start"), Same("end"), Real("t")}, ResultType::Same, LerpText,
         Form::VectorsOnly},
        {"Log", ComponentWise<Log>, {Same()}, ResultType::Same, "Base e logarithm."},
        {"Log10", ComponentWise<Log10>, {Same()}, ResultType::Same, "Base 10 logarithm."},
        {"Log2", ComponentWise<Log2>, {Same()}, ResultType::Same, "Base 2 logarithm."},
        {"Max", ComponentWise<Max>, {Same(), Same()}, ResultType::Same, MaxText},
        {"Min", ComponentWise<Min>, {Same(), Same()}, ResultType::Same, MinText},
        {"Pow", ComponentWise<Pow>, {Same("base"), Same("exponent")}, ResultType::Same,
         "Returns base raised to the power of the exponent."},
    }),
    RoundingForms<Round>("Round", RoundText),
    std::to_array<MathFunction>({
        {"RSqrt", ComponentWise<RSqrt>, {Same()}, ResultType::Same,
         "Reciprocal square root approximation. Used for efficiency when higher accuracy is not need."},
        {"Saturate", ComponentWise<Saturate>, {Same()}, ResultType::Same, "Limits the value between 0 and 1"},
        {"Sign", ComponentWise<Sign>, {Same()}, ResultType::Same, SignText},
        {"Sin", ComponentWise<Sin>, {Same("radians")}, ResultType::Same, "The transcendental function sine."},
        {"Sinh", ComponentWise<Sinh>, {Same("radians")}, ResultType::Same, "The hyperbolic sine function."},
        {"SmoothStep", ComponentWise<SmoothStep>, {Same("min"), Same("max"), Same("x")}, ResultType::Same,
         "Returns a smooth Hermite interpolation between 0 and 1 if x is in-between min and max."},
        {"SmoothStep", ComponentWise<SmoothStep, 0b100>, {Same("min"), Same("max"), Real("t")}, ResultType::Same,
         "Returns a smooth Hermite interpolation between 0 and 1 if t is in-between min and max.", Form::VectorsOnly},
        {"Sqrt", CheckedComponentWise<Sqrt, IsNegative>, {Same()}, ResultType::Same, "Computes the square root",
         Form::Checked, "Sqrt of the negative number '%s' is invalid."},
        {"Step", ComponentWise<Step>, {Same("y"), Same("x")}, ResultType::Same,
         "Returns 1 if x is greater than or equal to y, otherwise 0."},
        {"Tan", ComponentWise<Tan>, {Same("radians")}, ResultType::Same, "The transcendental function tangent."},
        {"Tanh", ComponentWise<Tanh>, {Same("radians")}, ResultType::Same, "The hyperbolic tangent function."},
        {"ToRadians", ComponentWise<ToRadians>, {Same("degrees")}, ResultType::Same,
         "Converts the given degrees to radians."},
        {"ToDegrees", ComponentWise<ToDegrees>, {Same("radians")}, ResultType::Same,
         "Converts the given radians to degrees."},
    }),
    RoundingForms<Truncate>("Truncate", TruncateText),
    std::to_array<MathFunction>({
        {"ApproximatelyEqual", ComponentWise<ApproximatelyEqual, 0b100>, {Same("p0"), Same("p1"), Real("epsilon")},
         ResultType::BooleanOfSameCount, nullptr},
    }));

// The natives are qualified because RealMath is imported above, and a bare Abs or Clamp would name
// the version for reals. AllNonZero and AnyNonZero are the same natives in the three tables, since
// they scan bytes whatever the component type. No row here is Checked, so none needs a message.
const MathFunction IntegerFunctions[] = {
    {"Abs", ComponentWise<IntegerMath::Abs>, {Same()}, ResultType::Same, AbsText},
    {"AllNonZero", AllNonZero, {Same()}, ResultType::Boolean, nullptr, Form::ByteScan},
    {"AnyNonZero", AnyNonZero, {Same()}, ResultType::Boolean, nullptr, Form::ByteScan},
    {"Clamp", ComponentWise<IntegerMath::Clamp>, {Same("value"), Same("min"), Same("max")}, ResultType::Same,
     ClampText},
    {"CountBits", ComponentWise<IntegerMath::CountBits>, {Same()}, ResultType::Same,
     "Counts the number of bits set on the input."},
    {"Max", ComponentWise<IntegerMath::Max>, {Same(), Same()}, ResultType::Same, MaxText},
    {"Min", ComponentWise<IntegerMath::Min>, {Same(), Same()}, ResultType::Same, MinText},
    {"Sign", ComponentWise<IntegerMath::Sign>, {Same()}, ResultType::Same, SignText},
};

// Booleans get only the two scans, each of which reduces a value of any count to a single Boolean.
const MathFunction BooleanFunctions[] = {
    {"AllNonZero", AllNonZero, {Same()}, ResultType::Boolean, nullptr, Form::ByteScan},
    {"AnyNonZero", AnyNonZero, {Same()}, ResultType::Boolean, nullptr, Form::ByteScan},
};

// Puts the text together in a fixed order: description, place note, component-wise note. A
// function without a description gets an empty text and no notes.
String DescriptionOf(const MathFunction& function, uint32_t count) {
    if (function.description == nullptr) return String();
    const char* place = function.form == Form::AtPlace ? PlaceNote : "";
    // Only the difference between one component and several matters, so any count above 1 gives
    // the same text.
    const char* componentWise = count > 1 ? ComponentWiseNote : "";
    return String::Concatenate(Vorn::StringRange(function.description), Vorn::StringRange(place),
                               Vorn::StringRange(componentWise));
}

// The texts of a function that its overloads for every type of a family share.
struct SharedTexts {
    // Builds both descriptions in advance. The 2 stands for any count above 1, and an unused
    // parameter gives an empty name that BindFamily does not read.
    explicit SharedTexts(const MathFunction& function)
        : name(function.name),
          parameterNames{String(function.parameters[0].name), String(function.parameters[1].name),
                         String(function.parameters[2].name)},
          scalarDescription(DescriptionOf(function, 1)),
          vectorDescription(DescriptionOf(function, 2)) {}

    String name;
    std::array<String, 3> parameterNames;
    String scalarDescription;
    String vectorDescription;
};

// The functions of one family, for each type of its list: the scalar, the vectors in order of
// component count, then the matrices. The Boolean list holds the types of the same shapes in the
// same order, so its entry n is the Boolean result of type n.
void BindFamily(LibraryBuilder& builder, const Core& core, const Vorn::Array<BoundType*>& family,
                std::span<const MathFunction> functions) {
    // Entry n is read for the result below, so this list must be at least as long as the family
    // whenever a row returns BooleanOfSameCount.
    const Vorn::Array<BoundType*>& booleans = core.BooleanFamilyList;
    // One entry per function, at the same index f as its row, built once before the loop over the
    // types.
    std::vector<SharedTexts> texts(functions.begin(), functions.end());
    // The types form the outer loop, so the whole table is added for the scalar before the first
    // vector gets its overloads.
    for (uint32_t n = 0; n < family.Size(); ++n) {
        BoundType* type = *family[n];
        // The size divided by the scalar's gives the number of components: with a 4-byte scalar, a
        // 12-byte vector has 3 and a 64-byte matrix has 16. This relies on the scalar being first
        // in the list and on types without padding.
        auto count = static_cast<uint32_t>(type->Size / (*family[0])->Size);
        for (size_t f = 0; f < functions.size(); ++f) {
            const MathFunction& function = functions[f];
            const SharedTexts& shared = texts[f];
            // For the scalar, Same and Real are the same type, so the Lerp row with a single t
            // would add Lerp(Real, Real, Real) a second time. SmoothStep has the same pair of
            // rows.
            if (function.form == Form::VectorsOnly && count == 1) continue;
            ParameterList parameters;
            for (size_t p = 0; p < function.parameters.size(); ++p) {
                const ParameterSpec& parameter = function.parameters[p];
                // None also falls through to Real here, but the value is then unused because the
                // next test drops it.
                Type* parameterType = parameter.type == ParameterType::Same      ? type
                                      : parameter.type == ParameterType::Integer ? core.IntegerType
                                                                                 : core.RealType;
                if (parameter.type != ParameterType::None)
                    parameters.PushBack(DelegateParameter{shared.parameterNames[p], parameterType});
            }
            // For ApproximatelyEqual on entry 2 of the real family, this takes entry 2 of the
            // Boolean list, which has the same number of components.
            Type* result = function.result == ResultType::Same      ? type
                           : function.result == ResultType::Boolean ? core.BooleanType
                                                                    : *booleans[n];
            // For a plain thunk the callback passed here is RunPlainThunk, which depends on the
            // Thunk field set next.
            Function* bound = builder.AddBoundFunction(core.MathType, shared.name, function.native.callback,
                                                       parameters, result, LibraryBuilder::StaticOption,
                                                       NativeVirtualInfo{});
            // Null for natives that are callbacks only, such as the checked ones.
            bound->Thunk = function.native.thunk;
            // The two branches match the two ways natives read their count: CheckedComponentWise
            // takes it from a ComponentCheckData, ComponentWise from the user word. The type
            // stored with the data is the one whose text hook prints the arguments in a failure
            // message; byte scans leave the message null.
            if (function.form == Form::Checked || function.form == Form::ByteScan)
                AttachComponentCheckData(bound, {count, function.message, type});
            else
                bound->UserData = count;
            // Matrices have more than one component too, so they get the vector text.
            bound->Description = count > 1 ? shared.vectorDescription : shared.scalarDescription;
        }
    }
}

}  // namespace

// The Boolean list must be complete before the first call, not just before the last, because the
// real family takes result types from it.
void BindMathFunctions(LibraryBuilder& builder, Core& core) {
    BindFamily(builder, core, core.RealFamilyList, RealFunctions);
    BindFamily(builder, core, core.IntegerFamilyList, IntegerFunctions);
    BindFamily(builder, core, core.BooleanFamilyList, BooleanFunctions);
}

}  // namespace Mivra
