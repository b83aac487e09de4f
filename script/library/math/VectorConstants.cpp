/*
 * Registers the static constants and the axis function of the script vector types, and holds the
 * native callbacks behind them. BindVectorConstants walks the family tables and hands each type to
 * BindConstants, which creates the members and stores on their functions what the callbacks read
 * back when a script uses them. The callbacks are shared between types, so they learn the
 * component count or axis from the plain UserData word and the element kind from a VectorShape in
 * the complex user data. What is stored at binding must therefore match what the chosen callback
 * reads.
 */
#include "script/library/math/VectorConstants.hpp"

#include <cfloat>
#include <climits>
#include <cstring>
#include <span>

#include "script/library/core/UserData.hpp"
#include "script/library/math/FrameAccess.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// Dereferences the complex user data without a check, so it may serve only functions that
// BindConstants gave a shape: GetAxis and the getters of Zero and the axes.
VectorShape ShapeOf(const Function& function) { return ReadUserData<VectorShape>(*function.ComplexUserData); }

void GetStaticCount(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, static_cast<int32_t>(call.GetFunction()->UserData));
}

// The four limits of a component type, in the order of the limit tables below.
template <typename T>
constexpr T LimitValues[4] = {};
// FLT_MIN is the smallest positive normal float, not the lowest value. The negative entries are
// therefore the positive ones negated, which works because the float range is symmetric.
template <>
constexpr float LimitValues<float>[4] = {FLT_MAX, FLT_MIN, -FLT_MIN, -FLT_MAX};
// The integer range is not symmetric: INT32_MIN lies one below -INT32_MAX, so the last entry is
// not the first one negated.
template <>
constexpr int32_t LimitValues<int32_t>[4] = {INT32_MAX, 1, -1, INT32_MIN};

// Every component of the result the limit, as many as the getter's user word says.
template <typename T, int Which>
void GetLimit(Call& call, ExceptionReport&) {
    unsigned char* result = ResultBytes(call);
    // UserData is the component count here, while GetAxisConstant reads an axis index from the
    // same word.
    for (uint32_t i = 0; i < call.GetFunction()->UserData; ++i) WriteComponent(result, i, LimitValues<T>[Which]);
}

void GetZero(Call& call, ExceptionReport&) {
    call.DisableReturnChecks();
    VectorShape shape = ShapeOf(*call.GetFunction());
    // Zero bytes mean 0.0, 0 and false alike, so one getter serves the three kinds. A Real3 clears
    // 3 * 4 = 12 bytes.
    std::memset(ResultBytes(call), 0, shape.Count * ElementSize(shape.Kind));
}

// Takes the axis from the word stored at binding, where GetAxis takes it from the script's
// argument; both leave the writing to MakeAxisVector.
void GetAxisConstant(Call& call, ExceptionReport&) {
    call.DisableReturnChecks();
    const Function& getter = *call.GetFunction();
    MakeAxisVector(ResultBytes(call), ShapeOf(getter), static_cast<int32_t>(getter.UserData));
}

void GetAxis(Call& call, ExceptionReport&) {
    call.DisableReturnChecks();
    MakeAxisVector(ResultBytes(call), ShapeOf(*call.GetFunction()), call.Get<int32_t>(0));
}

// One row of a limit table: the member's name, the GetLimit instance that yields it and its script
// description. The template index in each row must agree with the order of LimitValues.
struct Limit {
    const char* name;
    Function::NativeCallback native;
    const char* description;
};

// By ElementKind; the Boolean family has none.
const Limit RealLimits[] = {
    {"PositiveMax", GetLimit<float, 0>, "The largest (most positive) value that can be represented by a Real."},
    {"PositiveValueClosestToZero", GetLimit<float, 1>,
     "The positive value closest to zero that can be represented by a Real."},
    {"NegativeValueClosestToZero", GetLimit<float, 2>,
     "The negative value closest to zero that can be represented by a Real."},
    {"NegativeMin", GetLimit<float, 3>, "The smallest (most negative) value that can be represented by a Real."},
};
const Limit IntegerLimits[] = {
    {"PositiveMax", GetLimit<int32_t, 0>, "The largest (most positive) value that can be represented by an Integer."},
    {"PositiveValueClosestToZero", GetLimit<int32_t, 1>,
     "The positive value closest to zero that can be represented by an Integer."},
    {"NegativeValueClosestToZero", GetLimit<int32_t, 2>,
     "The negative value closest to zero that can be represented by an Integer."},
    {"NegativeMin", GetLimit<int32_t, 3>, "The smallest (most negative) value that can be represented by an Integer."},
};

// The position in the table is the axis index that BindConstants stores, so the order must follow
// the component order.
constexpr const char* AxisNames[] = {"XAxis", "YAxis", "ZAxis", "WAxis"};

// A static read-only property of the type.
Property* BindStaticGetter(LibraryBuilder& builder, BoundType* owner, const char* name, Type* type,
                           Function::NativeCallback getter) {
    return builder.AddBoundGetterSetter(owner, String(name), type, nullptr, getter, LibraryBuilder::StaticOption);
}

void BindConstants(LibraryBuilder& builder, const Core& core, ElementKind kind, BoundType* type, uint32_t count) {
    const VectorShape shape{count, kind};

    Property* countProperty = BindStaticGetter(builder, type, "Count", core.IntegerType, GetStaticCount);
    countProperty->Get->UserData = count;
    countProperty->Description = String("The number of elements in the vector.");

    Function* getAxis = builder.AddBoundFunction(type, String("GetAxis"), GetAxis, OneParameter(core.IntegerType), type,
                                                 LibraryBuilder::StaticOption, NativeVirtualInfo{});
    // The single user word cannot hold both count and kind, so the shape goes into the complex
    // user data.
    AttachUserData(getAxis->MakeComplexUserData(), shape);
    getAxis->Description = String("Returns an axis vector from the given index (ie. 0 is XAxis, 1 is YAxis, etc...");

    Property* zero = BindStaticGetter(builder, type, "Zero", type, GetZero);
    AttachUserData(zero->Get->MakeComplexUserData(), shape);
    zero->Description = String("The zero vector (a vector containing all zeroes).");

    // A type gets only the axes it has components for: a Real2 gets XAxis and YAxis, a scalar type
    // just XAxis.
    for (uint32_t axis = 0; axis < count; ++axis) {
        Property* property = BindStaticGetter(builder, type, AxisNames[axis], type, GetAxisConstant);
        property->Get->UserData = axis;
        AttachUserData(property->Get->MakeComplexUserData(), shape);
    }

    // Must come after the members that Booleans share with the other kinds and before the limit
    // tables, since any kind other than Real would select the Integer one below.
    if (kind == ElementKind::Boolean) return;
    std::span<const Limit> limits = kind == ElementKind::Real ? std::span<const Limit>(RealLimits) : IntegerLimits;
    for (const Limit& limit : limits) {
        Property* property = BindStaticGetter(builder, type, limit.name, type, limit.native);
        // GetLimit loops up to this count; without it the getter would not know how many
        // components to fill.
        property->Get->UserData = count;
        property->Description = String(limit.description);
    }
}

}  // namespace

void MakeAxisVector(void* result, const VectorShape& shape, int32_t axis) {
    uint32_t size = ElementSize(shape.Kind);
    auto* element = static_cast<unsigned char*>(result);
    for (uint32_t i = 0; i < shape.Count; ++i, element += size) {
        // Compared as signed numbers, so a negative index matches no component and leaves the
        // vector zero. Axis 1 of an Integer3 gives (0, 1, 0), and axis 3 gives (0, 0, 0).
        if (static_cast<int32_t>(i) == axis)
            Core::GetInstance().UnitWriters[static_cast<uint32_t>(shape.Kind)](element);
        else
            std::memset(element, 0, size);
    }
}

void BindVectorConstants(LibraryBuilder& builder, Core& core) {
    for (ElementKind kind : {ElementKind::Real, ElementKind::Integer, ElementKind::Boolean}) {
        const Core::Family& family = *core.FamilyTables[static_cast<uint32_t>(kind)];
        // Entry n of a family has n + 1 components, so entry 0 is the scalar type with a count of
        // 1.
        for (uint32_t n = 0; n < family.size(); ++n) BindConstants(builder, core, kind, family[n], n + 1);
    }
}

}  // namespace Mivra
