#pragma once

#include <cstdint>

#include "script/types/LibraryRef.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;

// A library of types bound from native code: one process-wide object per native library,
// holding the setup functions of its types and a builder. Nothing is built until the language
// set-up builds every registered static library, dependencies first; from then on the static
// library holds its finished Library and no builder.
class StaticLibrary {
public:
    // Makes one native type in the library and adds its members.
    using SetupFunction = void (*)(StaticLibrary* library);

    // Build states, of a static library and of the registry.
    static constexpr uint32_t NotBuilt = 0;
    static constexpr uint32_t Building = 1;
    static constexpr uint32_t Built = 2;

    // Makes the builder and enters the library in the registry, unless the registry has begun
    // building: a library made after that is never built.
    explicit StaticLibrary(const Vorn::String& name);
    StaticLibrary(const StaticLibrary&) = delete;
    StaticLibrary& operator=(const StaticLibrary&) = delete;
    // Deletes the builder when the library was never built; the library stays in the registry.
    virtual ~StaticLibrary();

    // The library's own steps, run before and after its setup functions; they do nothing here.
    virtual void SetupBinding(LibraryBuilder& builder);
    virtual void PostSetup(LibraryBuilder& builder);

    // Appends a setup function to the list the build runs; answers 0.
    int AddSetupFunction(SetupFunction function);
    // Null once built.
    LibraryBuilder* GetBuilder() const { return Builder; }
    // A new reference to the built library; empty before the build.
    LibraryRef GetLibrary() const { return BuiltLibrary; }
    // Runs the library's own steps and its setup functions, then completes the library.
    void BuildLibrary();
    // A new bound type filed in the library's builder; its base is set once it is filed.
    BoundType* AddBoundType(const Vorn::String& name, int32_t size, uint32_t copyMode, BoundType* base);

    // The libraries this one builds on; its subclass's constructor fills it.
    Vorn::Array<StaticLibrary*> Dependencies;
    // Also the name of the built Library.
    Vorn::String Name;
    uint32_t BuildState = NotBuilt;
    // In registration order; emptied by the build.
    Vorn::Array<SetupFunction> SetupFunctions;
    LibraryBuilder* Builder;
    LibraryRef BuiltLibrary;
    // Marks of the registry's dependency walk.
    uint8_t Visited = 0;
    uint8_t InProgress = 0;
};

}  // namespace Mivra
