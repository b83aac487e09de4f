#pragma once

#include "engine/objects/Vec2.hpp"
#include "engine/objects/Vec3.hpp"
#include "engine/objects/Vec4.hpp"
#include "script/library/core/Binding.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "scripting/ThistleMivra.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

// How the game's own values cross into scripts, so that the core library's binding helpers
// (BindMethod, BindGetterSetter, BindConstructor) bind engine members as they are declared:
//   std::string                  "String": the text up to its first NUL byte in, a new String out;
//   Vec2, Vec3, Vec4             "Real2", "Real3", "Real4", component by component;
//   ScriptObject<T>              T's script type: an object of T that lives on the script heap,
//                                handed over by its own counted handle;
//   T* for a class of the list   a pointer handle, typed with the object's most derived script
//                                type where the class has one (ThistleMivra.hpp).
// A bound class is one table of rows in the order of its member list, for example
//   BindGetterSetter<&Transform::GetTranslation, &Transform::SetTranslation>(builder, type, "Translation");
// and a row whose native needs the script's form of its arguments calls a small adapter next
// to the table.

// An object of T made on the script heap for a script, by the counted handle that keeps it.
template <typename T>
struct ScriptObject {
    Mivra::Handle Object;
};

namespace Mivra::Binding {

template <>
struct ScriptConversion<std::string> {
    static Type* ScriptType() { return TypeId<Vorn::String>(); }
    static std::string Read(Call& call, int32_t index) {
        Vorn::String text = call.Get<Vorn::String>(index);
        return std::string(text.Data(), strnlen(text.Data(), text.Size()));
    }
    static void Write(Call& call, int32_t index, const std::string& text) {
        call.Set(index, Vorn::String(text.data(), static_cast<uint32_t>(text.size())));
    }
};

// An engine vector and the script vector of as many floats.
template <typename EngineVector, typename ScriptVector>
struct VectorConversion {
    static_assert(sizeof(EngineVector) == sizeof(ScriptVector), "both are runs of floats");
    static Type* ScriptType() { return TypeId<ScriptVector>(); }
    static EngineVector Read(Call& call, int32_t index) { return std::bit_cast<EngineVector>(call.Get<ScriptVector>(index)); }
    static void Write(Call& call, int32_t index, const EngineVector& vector) { call.Set(index, std::bit_cast<ScriptVector>(vector)); }
};

template <>
struct ScriptConversion<Vec2> : VectorConversion<Vec2, Real2> {};
template <>
struct ScriptConversion<Vec3> : VectorConversion<Vec3, Real3> {};
template <>
struct ScriptConversion<Vec4> : VectorConversion<Vec4, Real4> {};

template <typename T>
struct ScriptConversion<ScriptObject<T>> {
    static Type* ScriptType() { return TypeId<T>(); }
    static void Write(Call& call, int32_t index, const ScriptObject<T>& value) { call.SetHandle(index, value.Object); }
};

}  // namespace Mivra::Binding

// The script destructor of the component classes that scripts construct: the component's release
// hook first, so that no system keeps the component, then its destructor in place; the script
// heap frees the memory.
void BindComponentDestructor(Mivra::LibraryBuilder& builder, Mivra::BoundType* type);
