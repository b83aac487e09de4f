#pragma once

#include <cstdint>
#include <span>

#include "script/types/StaticLibrary.hpp"
#include "script/types/TypeId.hpp"

namespace Vorn {
class String;
class StringBuilder;
struct StringRange;
}  // namespace Vorn

namespace Mivra {

class AnyType;
class BoundType;
class DelegateType;
class EventData;
class EventHandler;
class Field;
class Function;
class IndirectionType;
class Property;
class Type;

// The native value types of the language whose script types the Core library owns; their
// definitions belong to the virtual machine and the core library.
struct Boolean2;
struct Boolean3;
struct Boolean4;
struct Integer2;
struct Integer3;
struct Integer4;
struct Real2;
struct Real3;
struct Real4;
struct Quaternion;
struct Rune;
// The core library's objects of text iteration and random numbers.
struct Random;
struct RuneIterator;
struct StringRange;
struct StringSplitRange;
// The object of every script exception.
class Exception;
// Holders of the static members of the console and of the script side of events.
class Console;
class Events;

// Every native type whose bound type the Core library owns, in the order the library runs
// their setup functions, as X(native type, script name, size, copy mode, native base, member
// binder). Boolean, Integer, Real, DoubleReal and DoubleInteger are bool, int32_t, float,
// double and int64_t; a value type's size is part of the language, a class's is its native
// size, and the holders of static members take 1 byte.
#define MIVRA_CORE_NATIVE_TYPE_LIST(X) \
    X(bool, Boolean, 1, ValueType, void, nullptr) \
    X(Boolean2, Boolean2, 2, ValueType, void, nullptr) \
    X(Boolean3, Boolean3, 3, ValueType, void, nullptr) \
    X(Boolean4, Boolean4, 4, ValueType, void, nullptr) \
    X(int32_t, Integer, 4, ValueType, void, nullptr) \
    X(Integer2, Integer2, 8, ValueType, void, nullptr) \
    X(Integer3, Integer3, 12, ValueType, void, nullptr) \
    X(Integer4, Integer4, 16, ValueType, void, nullptr) \
    X(float, Real, 4, ValueType, void, nullptr) \
    X(Real2, Real2, 8, ValueType, void, nullptr) \
    X(Real3, Real3, 12, ValueType, void, nullptr) \
    X(Real4, Real4, 16, ValueType, void, nullptr) \
    X(Quaternion, Quaternion, 16, ValueType, void, nullptr) \
    X(Vorn::String, String, sizeof(Vorn::String), ReferenceType, void, nullptr) \
    X(double, DoubleReal, 8, ValueType, void, nullptr) \
    X(int64_t, DoubleInteger, 8, ValueType, void, nullptr) \
    X(Console, Console, 1, ReferenceType, void, BindConsole) \
    X(Exception, Exception, sizeof(Exception), ReferenceType, void, BindException) \
    X(EventHandler, EventHandler, sizeof(EventHandler), ReferenceType, void, BindEventHandler) \
    X(Events, Events, 1, ReferenceType, void, BindEvents) \
    X(EventData, EventData, sizeof(EventData), ReferenceType, void, BindEventData) \
    X(Function, Function, sizeof(Function), ReferenceType, void, nullptr) \
    X(Property, Property, sizeof(Property), ReferenceType, void, nullptr) \
    X(Field, Field, sizeof(Field), ReferenceType, Property, nullptr) \
    X(Random, Random, sizeof(Random), ReferenceType, void, BindRandom) \
    X(Vorn::StringBuilder, StringBuilder, sizeof(Vorn::StringBuilder), ReferenceType, void, BindStringBuilder) \
    X(Rune, Rune, 4, ValueType, void, BindRune) \
    X(RuneIterator, RuneIterator, sizeof(RuneIterator), ReferenceType, void, BindRuneIterator) \
    X(StringRange, StringRange, sizeof(StringRange), ReferenceType, void, BindStringRange) \
    X(StringSplitRange, StringSplitRange, sizeof(StringSplitRange), ReferenceType, void, BindStringSplitRange) \
    X(Type, Type, sizeof(Type), ReferenceType, void, nullptr) \
    X(AnyType, AnyType, sizeof(AnyType), ReferenceType, Type, nullptr) \
    X(IndirectionType, IndirectionType, sizeof(IndirectionType), ReferenceType, Type, nullptr) \
    X(DelegateType, DelegateType, sizeof(DelegateType), ReferenceType, Type, nullptr) \
    X(BoundType, BoundType, sizeof(BoundType), ReferenceType, Type, BindBoundType)

#define MIVRA_DECLARE_CORE_NATIVE_TYPE(native, name, size, copyMode, base, binder) \
    template <>                                       \
    NativeType& NativeTypeOf<native>();
MIVRA_CORE_NATIVE_TYPE_LIST(MIVRA_DECLARE_CORE_NATIVE_TYPE)
#undef MIVRA_DECLARE_CORE_NATIVE_TYPE

// The support library's view of text shares the script type of the core library's ranges.
template <>
NativeType& NativeTypeOf<Vorn::StringRange>();

// The setup functions of the Core library's types, in the order the library runs them.
std::span<const StaticLibrary::SetupFunction> GetCoreSetupFunctions();

}  // namespace Mivra
