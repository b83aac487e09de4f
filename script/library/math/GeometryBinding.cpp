/*
 * Fills the script type Math with its geometry functions, constants and quaternion products by
 * handing native functions to the library builder. BindGeometry runs four groups in a fixed order,
 * and each adds static members to the same type. BindNamed takes the parameter types from the
 * native's signature, while BindTyped takes them from the caller, so that one native can serve two
 * script types of the same layout. Both attach the description through Describe. The types in Core
 * must be set before BindGeometry is called, because the groups read them straight away.
 */
#include "script/library/math/GeometryBinding.hpp"

#include "script/library/core/Binding.hpp"
#include "script/library/math/Quaternions.hpp"
#include "script/library/math/ScalarMath.hpp"
#include "script/library/math/VectorGeometry.hpp"
#include "script/types/Property.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The overload of a function that has the signature, as a template argument.
template <typename Signature>
constexpr Signature* Overload(Signature* function) {
    // With Signature spelled out by the caller, the parameter type picks one function from the
    // overloaded name. Being constexpr, the result can serve as the Native template argument,
    // which an overloaded name alone cannot.
    return function;
}

// A null description leaves the member's own as it was, which is how functions without a text are
// bound.
void Describe(Member* member, const char* description) {
    if (description != nullptr) member->Description = String(description);
}

// A static member of Math whose parameter types come from the native's signature.
template <auto Native>
void BindNamed(LibraryBuilder& builder, BoundType* math, const char* name, const char* parameterNames,
               const char* description) {
    // BindMethod derives the parameter and result types from Native, so only the names are given
    // here, separated by commas, or an empty text for unnamed parameters.
    Describe(BindMethod<Native>(builder, math, name, parameterNames), description);
}

// A static member of Math with unnamed parameters of the given types, which the native reads
// as its own parameter types: the Quaternion overloads share the Real4 natives.
template <auto Native>
void BindTyped(LibraryBuilder& builder, BoundType* math, const char* name, ParameterList parameters, Type* result,
               const char* description) {
    // Nothing here compares the listed types with Native's signature. Parameters and result must
    // match it in number, order and memory layout, or the native would read and write the frame's
    // bytes wrongly.
    Function* function = builder.AddBoundFunction(math, String(name), Binding::Thunk<Native>, parameters, result,
                                                  LibraryBuilder::StaticOption, NativeVirtualInfo{});
    Describe(function, description);
}

// The constants are wrapped in functions because BindGetterSetter takes a getter as its template
// argument.
float PiConstant() { return RealMath::Pi; }
float EConstant() { return RealMath::E; }

// The overloads of one name are bound one after another, each chosen by its full signature. A
// native named without Overload must have a single declaration, since the template argument could
// not be deduced otherwise.
void BindNamedFunctions(LibraryBuilder& builder, BoundType* math) {
    // These two texts serve both the Real2 and the Real3 overload; the Quaternion overloads speak
    // of rotations and have their own.
    const char* vectorSlerp =
        "Spherical linear interpolation. Used to interpolate between two vectors by the parameter t.";
    const char* vectorTowards = "Rotate a vector towards another vector changing at most maxRadians.";
    BindNamed<RotateVector>(builder, math, "RotateVector", "vector, axis, radians",
                            "Rotate a vector about an axis by the given radians.");
    // The null text leaves this overload without a description, unlike the two that follow.
    BindNamed<Overload<float(Real2, Real2)>(AngleBetween)>(builder, math, "AngleBetween", "", nullptr);
    BindNamed<Overload<float(Real3, Real3)>(AngleBetween)>(builder, math, "AngleBetween", "",
                                                           "Returns the angle between two Real3s in radians.");
    BindNamed<Overload<float(Quaternion, Quaternion)>(AngleBetween)>(
        builder, math, "AngleBetween", "", "Returns the angle between two Quaternions in radians.");
    BindNamed<Overload<Real2(Real2, Real2, float)>(Slerp)>(builder, math, "Slerp", "start, end, t", vectorSlerp);
    BindNamed<Overload<Real3(Real3, Real3, float)>(Slerp)>(builder, math, "Slerp", "start, end, t", vectorSlerp);
    // Quaternion has a native of its own here, not the Real4 one, so the signature already gives
    // the right script types and BindNamed is enough.
    BindNamed<Overload<Quaternion(Quaternion, Quaternion, float)>(Slerp)>(
        builder, math, "Slerp", "start, end, t",
        "Spherical linear interpolation. Used to interpolate between two rotations by the parameter t.");
    BindNamed<Overload<Real2(Real2, Real2, float)>(RotateTowards)>(builder, math, "RotateTowards", "p0, p1, maxRadians",
                                                                   vectorTowards);
    BindNamed<Overload<Real3(Real3, Real3, float)>(RotateTowards)>(builder, math, "RotateTowards", "p0, p1, maxRadians",
                                                                   vectorTowards);
    BindNamed<Overload<Quaternion(Quaternion, Quaternion, float)>(RotateTowards)>(
        builder, math, "RotateTowards", "p0, p1, maxRadians",
        "Rotate a quaternion towards another quaternion changing at most maxRadians.");
    BindNamed<SignedAngle>(builder, math, "SignedAngle", "p0, p1, up",
                           "Get the rotation angle between two vectors in radians.");
    BindNamed<Angle2D>(builder, math, "Angle2D", "",
                       "Computes the angle (in radians) about the z-axis between the vector and the x-axis.");
    BindNamed<Project>(builder, math, "Project", "vector, axis", "Projects the vector onto the axis.");
    BindNamed<Reflect>(builder, math, "Reflect", "vector, axis", "Reflects the vector across the axis.");
}

// Each overload of ToQuaternion differs in its parameter list, which is what tells the builders
// apart: an axis with an angle, two or three direction vectors, three single angles, or one vector
// of angles.
void BindQuaternionBuilders(LibraryBuilder& builder, BoundType* math) {
    // These must be constexpr to be usable as template arguments. Each is named once because it is
    // bound twice below.
    constexpr auto axisAngle = Overload<Quaternion(Real3, float)>(ToQuaternion);
    constexpr auto euler = Overload<Quaternion(Real3)>(ToQuaternion);
    const char* axisAngleText = "Generates the quaternion that rotates about the axis vector by the given radians.";
    const char* eulerText = "Generates the orientation from the given Euler angle vector";
    BindNamed<axisAngle>(builder, math, "ToQuaternion", "axis, radians", axisAngleText);
    // AxisAngle is a second script name for the native just bound as ToQuaternion, so a change to
    // that native changes both.
    BindNamed<axisAngle>(builder, math, "AxisAngle", "axis, radians", axisAngleText);
    BindNamed<Overload<Quaternion(Real3, Real3)>(ToQuaternion)>(
        builder, math, "ToQuaternion", "facing, up",
        "Generates the orientation represented by the given facing and up vectors.");
    BindNamed<Overload<Quaternion(Real3, Real3, Real3)>(ToQuaternion)>(
        builder, math, "ToQuaternion", "facing, up, right",
        "Generates the orientation represented by the given facing, up, and right vectors.");
    // Takes the three angles as separate values, where the next overload takes them as the
    // components of one Real3.
    BindNamed<Overload<Quaternion(float, float, float)>(ToQuaternion)>(
        builder, math, "ToQuaternion", "xRadians, yRadians, zRadians",
        "Generates the orientation from the given Euler angles.");
    BindNamed<euler>(builder, math, "ToQuaternion", "eulerRadians", eulerText);
    // Euler is likewise a second name for the overload that takes one Real3.
    BindNamed<euler>(builder, math, "Euler", "eulerRadians", eulerText);
    BindNamed<RotationQuaternionBetween>(builder, math, "RotationQuaternionBetween", "start, end",
                                         "Generates the quaternion that rotates from parameter 1 to parameter 2.");
}

// Uses BindTyped throughout, since a Quaternion overload here runs the Real4 native and its
// signature would give the wrong script type. The parameters stay unnamed, and the descriptions
// call them p0 and p1.
void BindProductsAndLengths(LibraryBuilder& builder, const Core& core, BoundType* math) {
    BoundType* real = core.RealType;
    BoundType* real2 = core.Real2Type;
    BoundType* real3 = core.Real3Type;
    BoundType* real4 = core.Real4Type;
    BoundType* quaternion = core.QuaternionType;
    const char* dotText = "The vector dot product";
    const char* lengthSqText = "The squared length of the vector. Used to avoid a square root when possible.";
    const char* distanceText = "The distance between the two points.";
    const char* normalizeText = "Returns a vector that points in the same direction but has a length of 1.";

    BindTyped<Overload<float(Real2, Real2)>(Dot)>(builder, math, "Dot", TwoParameters(real2), real, dotText);
    BindTyped<Overload<float(Real3, Real3)>(Dot)>(builder, math, "Dot", TwoParameters(real3), real, dotText);
    BindTyped<Overload<float(Real4, Real4)>(Dot)>(builder, math, "Dot", TwoParameters(real4), real, dotText);
    // The same native as the line above, bound for Quaternion: the four components are read as a
    // Real4, so the two types must keep the same size and component order.
    BindTyped<Overload<float(Real4, Real4)>(Dot)>(builder, math, "Dot", TwoParameters(quaternion), real, dotText);
    BindTyped<PerpDot>(builder, math, "PerpDot", TwoParameters(real2), real,
                       "The dot product between p0 and a vector perpendicular to p1. This is the two-dimensional "
                       "equivalent of a cross product. Can be used to get the angle between two vectors "
                       "(PerpDot(p0, p1) = |p0|*|p1|*sin(theta)).");
    BindTyped<Cross>(builder, math, "Cross", TwoParameters(real3), real3,
                     "The vector cross product. Creates a new vector perpendicular to p0 and p1 using the right hand "
                     "rule.");
    BindTyped<Overload<float(Real2)>(LengthSq)>(builder, math, "LengthSq", OneParameter(real2), real, lengthSqText);
    BindTyped<Overload<float(Real3)>(LengthSq)>(builder, math, "LengthSq", OneParameter(real3), real, lengthSqText);
    BindTyped<Overload<float(Real4)>(LengthSq)>(builder, math, "LengthSq", OneParameter(real4), real, lengthSqText);
    // Again the Real4 native, reading a Quaternion.
    BindTyped<Overload<float(Real4)>(LengthSq)>(builder, math, "LengthSq", OneParameter(quaternion), real,
                                                lengthSqText);
    // The four Length overloads are bound without a description.
    BindTyped<Overload<float(Real2)>(Length)>(builder, math, "Length", OneParameter(real2), real, nullptr);
    BindTyped<Overload<float(Real3)>(Length)>(builder, math, "Length", OneParameter(real3), real, nullptr);
    BindTyped<Overload<float(Real4)>(Length)>(builder, math, "Length", OneParameter(real4), real, nullptr);
    BindTyped<Overload<float(Real4)>(Length)>(builder, math, "Length", OneParameter(quaternion), real, nullptr);
    // Distance is bound for the three vector types only; there is no Quaternion overload.
    BindTyped<Overload<float(Real2, Real2)>(Distance)>(builder, math, "Distance", TwoParameters(real2), real,
                                                       distanceText);
    BindTyped<Overload<float(Real3, Real3)>(Distance)>(builder, math, "Distance", TwoParameters(real3), real,
                                                       distanceText);
    BindTyped<Overload<float(Real4, Real4)>(Distance)>(builder, math, "Distance", TwoParameters(real4), real,
                                                       distanceText);
    BindTyped<Overload<Real2(Real2)>(Normalize)>(builder, math, "Normalize", OneParameter(real2), real2, normalizeText);
    BindTyped<Overload<Real3(Real3)>(Normalize)>(builder, math, "Normalize", OneParameter(real3), real3, normalizeText);
    BindTyped<Overload<Real4(Real4)>(Normalize)>(builder, math, "Normalize", OneParameter(real4), real4, normalizeText);
    // Here the result is shared as well: the native returns a Real4, whose bytes scripts receive
    // as a Quaternion because the result type given is quaternion.
    BindTyped<Overload<Real4(Real4)>(Normalize)>(builder, math, "Normalize", OneParameter(quaternion), quaternion,
                                                 "Returns a unit quaternion that represents a pure rotation.");
}

void BindConstantsAndQuaternionProducts(LibraryBuilder& builder, const Core& core, BoundType* math) {
    // Pi and E are bound through getters alone. The member returned for Pi is not passed to
    // Describe, so it gets no text here.
    BindGetterSetter<PiConstant>(builder, math, "Pi");
    Describe(BindGetterSetter<EConstant>(builder, math, "E"), "Euler's number.");
    // Transform takes the rotated thing first and the rotation second, while Multiply below takes
    // them the other way round. By their descriptions, Transform(a, b) and Multiply(b, a) both
    // rotate by a and then by b, so swapping the natives or the parameter names would reverse the
    // order that scripts see.
    BindNamed<Overload<Quaternion(Quaternion, Quaternion)>(Transform)>(
        builder, math, "Transform", "the, by",
        "Creates a new rotation that represents rotating by parameter 1 and then parameter 2.");
    BindNamed<Overload<Real3(Real3, Quaternion)>(Transform)>(
        builder, math, "Transform", "the, by",
        "Creates a new vector that represents parameter 1 being rotated by parameter 2.");
    BindNamed<Overload<Quaternion(Quaternion, Quaternion)>(Multiply)>(
        builder, math, "Multiply", "by, the",
        "Creates a new rotation that represents rotating by parameter 2 and then parameter 1.");
    // The vector is the second argument here and the first in the Transform overload, which is why
    // the two signatures differ.
    BindNamed<Overload<Real3(Quaternion, Real3)>(Multiply)>(
        builder, math, "Multiply", "by, the",
        "Creates a new vector that represents parameter 2 being rotated by parameter 1.");
    // InvertQuaternion is handed over as it is, without the Binding::Thunk wrapper, so its
    // parameter and result types have to be listed by hand.
    Function* invert =
        builder.AddBoundFunction(math, String("Invert"), InvertQuaternion, OneParameter(core.QuaternionType),
                                 core.QuaternionType, LibraryBuilder::StaticOption, NativeVirtualInfo{});
    Describe(invert, "Returns the inverse rotation.");
    BindGetterSetter<Identity>(builder, math, "Identity");
}

}  // namespace

// The order of these calls is the order in which the members are added to Math.
void BindGeometry(LibraryBuilder& builder, Core& core) {
    BoundType* math = core.MathType;
    BindNamedFunctions(builder, math);
    BindQuaternionBuilders(builder, math);
    BindProductsAndLengths(builder, core, math);
    BindConstantsAndQuaternionProducts(builder, core, math);
}

}  // namespace Mivra
