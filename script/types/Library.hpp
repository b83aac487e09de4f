#pragma once

#include <cstdint>

#include "script/compiler/CodeEntry.hpp"
#include "support/Array.hpp"
#include "support/BlockArena.hpp"
#include "support/HashMap.hpp"
#include "support/Memory.hpp"
#include "support/PagedArena.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class Function;
class LibraryBuilder;
class Property;
class Type;
struct Variable;

// A template that a library can instantiate: given the argument types, its callback makes the
// instance type in the builder under the instance name.
struct TemplateInstantiator {
    // The instance type, or null when the callback refuses the arguments.
    using InstantiateRoutine = BoundType* (*)(LibraryBuilder& builder, const Vorn::String& templateName,
                                              const Vorn::String& instanceName, const Vorn::Array<Type*>& arguments,
                                              uintptr_t userData);

    InstantiateRoutine Callback = nullptr;
    // Handed to the callback.
    uintptr_t UserData = 0;
    // One name per argument that the template takes.
    Vorn::Array<Vorn::String> TemplateParameters;
    Vorn::String Name;
};

// The unit in which types and members are delivered: compiled from a project of script files or
// bound from native code. It owns every type, function, property and variable made for it, is
// filled only through a LibraryBuilder and does not change once built. Counted LibraryRefs keep
// it alive: the last one to go deletes it.
class Library {
public:
    // Functions and properties added from outside to the members of another library's type, by
    // the type's identity and then by name, so that a type of another library can be extended.
    using ExtensionFunctionMap = Vorn::HashMap<uint64_t, Vorn::HashMap<Vorn::String, Vorn::Array<Function*>>>;
    using ExtensionPropertyMap = Vorn::HashMap<uint64_t, Vorn::HashMap<Vorn::String, Property*>>;

    Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    // Deletes the owned types, then destroys the functions with their variables, and the properties.
    ~Library();

    // The number of LibraryRefs that refer to the library.
    uint32_t CountReferences() const;

    Vorn::String Name;
    // The source entries the library was compiled from; empty for a library bound from native code.
    Vorn::Array<CodeEntry> Entries;
    // The bound types by name, filled when the library is created.
    Vorn::HashMap<Vorn::String, BoundType*> TypesByName;
    // Everything made for the library, in order of creation. The types come from the heap, the
    // functions and properties from Objects, and so do the variables, which each function lists.
    Vorn::Array<Type*> OwnedTypes;
    Vorn::Array<Function*> OwnedFunctions;
    // Properties and fields.
    Vorn::Array<Property*> OwnedProperties;
    ExtensionFunctionMap StaticExtensionFunctions;
    ExtensionFunctionMap InstanceExtensionFunctions;
    ExtensionPropertyMap StaticExtensionProperties;
    ExtensionPropertyMap InstanceExtensionProperties;
    // The text of every string literal of the library's script code, in the order the code
    // generator met them.
    Vorn::Array<Vorn::String> StringLiterals;
    Vorn::HashMap<Vorn::String, TemplateInstantiator> TemplateInstantiators;
    // Free for the host.
    uintptr_t UserData = 0;
    // Blocks of host data owned by the library.
    Vorn::PagedArena ComplexUserData;
    // Where the functions, properties and variables of the library lie, with the finished code of
    // the functions and their other arrays, all freed with the library at once.
    Vorn::BlockArena Objects;
    // The heap of the arrays kept in Objects.
    Vorn::Memory::Heap ObjectHeap;
    // The sentinel of the circular list of every LibraryRef that refers to the library, in order
    // of linking; the list's length is the reference count.
    Vorn::LinkBase References;
};

}  // namespace Mivra
