/*
 * Supplies native getters that take their result from data attached to the getter function itself,
 * so one native serves many getters.
 */
#include "script/compiler/codegen/GeneratedNatives.hpp"

#include <cstdint>
#include <new>

#include "script/types/Function.hpp"
#include "script/vm/Call.hpp"

namespace Mivra {

namespace {

void StringCopyCallback(void* destination, const void* source) {
    new (destination) Vorn::String(*static_cast<const Vorn::String*>(source));
}

void StringDestroyCallback(void* block) { static_cast<Vorn::String*>(block)->~String(); }

}  // namespace

void EnumValueGetter(Call& call, ExceptionReport&) {
    // The stored value is narrowed to 32 bits, the width of a script Integer.
    call.Set(Call::ReturnIndex, static_cast<int32_t>(call.GetFunction()->UserData));
}

void EventNameGetter(Call& call, ExceptionReport&) {
    // Offset 0 is the first block, so AttachEventName must have run on this getter before any
    // other allocation in its user data.
    const auto* name = reinterpret_cast<const Vorn::String*>(call.GetFunction()->ComplexUserData->At(0));
    call.Set(Call::ReturnIndex, *name);
}

void AttachEventName(Function* getter, const Vorn::String& name) {
    void* block = getter->MakeComplexUserData().AllocateAligned(sizeof(Vorn::String), alignof(Vorn::String),
                                                          StringDestroyCallback, StringCopyCallback);
    new (block) Vorn::String(name);
}

}  // namespace Mivra
