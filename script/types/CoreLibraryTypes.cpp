/*
 * Defines the native type descriptors of the Core library and the table of setup functions that
 * its constructor registers. One list macro drives both, so a row added to the list yields a
 * descriptor and, at the same position, its entry in the setup order. A descriptor names its owner
 * and, where the row has one, the binder that adds members. The binders of EventHandler, EventData
 * and BoundType stand here; the others come from the included headers.
 */
#include "script/types/CoreLibraryTypes.hpp"

#include "script/types/AnyType.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Field.hpp"
#include "script/types/Function.hpp"
#include "script/types/IndirectionType.hpp"
#include "script/types/Property.hpp"
#include "script/library/Exception.hpp"
#include "script/library/RuneIterator.hpp"
#include "script/library/StringRange.hpp"
#include "script/library/StringSplitRange.hpp"
#include "script/library/console/Console.hpp"
#include "script/library/core/Binding.hpp"
#include "script/library/events/Events.hpp"
#include "script/library/random/Random.hpp"
#include "script/library/text/Rune.hpp"
#include "script/library/text/StringBuilderBinding.hpp"
#include "script/library/text/StringRangeBinding.hpp"
#include "support/EventData.hpp"
#include "support/EventHandler.hpp"
#include "support/String.hpp"
#include "support/StringBuilder.hpp"
#include "support/StringRange.hpp"

namespace Mivra {

namespace {

// The rows of the list spell their copy mode without a class name, so these two names must be
// visible wherever this file expands it.
constexpr uint32_t ValueType = BoundType::ValueType;
constexpr uint32_t ReferenceType = BoundType::ReferenceType;

// Descriptors receive this function instead of the library itself, so naming the owner does not by
// itself create the singleton.
StaticLibrary& CoreOwner() { return Core::GetInstance(); }

// An EventHandler object is its own event handler, and so is every object of a derived class.
EventHandler* ObjectAsEventHandler(BoundType*, void* object) { return static_cast<EventHandler*>(object); }

void BindEventHandler(LibraryBuilder& builder, BoundType* type) {
    BindConstructor<EventHandler>(builder, type);
    BindDestructor<EventHandler>(builder, type);
    type->EventHandlerHook = ObjectAsEventHandler;
}

void GetBoundTypeName(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, call.Get<BoundType*>(Call::ThisIndex)->Name);
}

void BindBoundType(LibraryBuilder& builder, BoundType* type) {
    builder.AddBoundGetterSetter(type, Vorn::String("Name"), TypeId<Vorn::String>(), nullptr, GetBoundTypeName, 0);
}

void BindEventData(LibraryBuilder& builder, BoundType* type) {
    BindConstructor<EventData>(builder, type);
    BindDestructor<EventData>(builder, type);
}

}  // namespace

// The static local makes each descriptor on the first call and hands out the same object
// afterwards. The row of Rune, for example, becomes {"Rune", 4, ValueType, NativeBaseOf<void>(),
// CoreOwner, BindRune}.
#define MIVRA_DEFINE_CORE_NATIVE_TYPE(native, name, size, copyMode, base, binder)                               \
    template <>                                                                                                 \
    NativeType& NativeTypeOf<native>() {                                                                        \
        static NativeType type{#name, static_cast<int32_t>(size), copyMode, NativeBaseOf<base>(), CoreOwner, binder}; \
        return type;                                                                                            \
    }
MIVRA_CORE_NATIVE_TYPE_LIST(MIVRA_DEFINE_CORE_NATIVE_TYPE)
#undef MIVRA_DEFINE_CORE_NATIVE_TYPE

template <>
NativeType& NativeTypeOf<Vorn::StringRange>() {
    // Unqualified, StringRange is the one of this namespace, so both native types share one
    // descriptor object.
    return NativeTypeOf<StringRange>();
}

std::span<const StaticLibrary::SetupFunction> GetCoreSetupFunctions() {
    // Static because the returned span only points at the array and does not keep it alive.
    static const StaticLibrary::SetupFunction functions[] = {
#define MIVRA_CORE_SETUP_FUNCTION(native, name, size, copyMode, base, binder) SetupType<native>,
        MIVRA_CORE_NATIVE_TYPE_LIST(MIVRA_CORE_SETUP_FUNCTION)
#undef MIVRA_CORE_SETUP_FUNCTION
    };
    return functions;
}

}  // namespace Mivra
