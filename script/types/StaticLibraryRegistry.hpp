#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/HashSet.hpp"

namespace Mivra {

class StaticLibrary;

// Every static library made before the language set-up, in the order they were made, and the
// one build of them all, each after the libraries it depends on.
class StaticLibraryRegistry {
public:
    StaticLibraryRegistry() = default;
    StaticLibraryRegistry(const StaticLibraryRegistry&) = delete;
    StaticLibraryRegistry& operator=(const StaticLibraryRegistry&) = delete;

    // StaticLibrary::Building while the libraries are being built; type identities are made
    // only then.
    uint32_t GetBuildState() const { return BuildState; }
    // Appends the library unless the build has begun or it is registered already.
    void Register(StaticLibrary* library);
    // Builds every registered library, dependencies first; only the first call does anything.
    void BuildAll();

    uint32_t BuildState = 0;
    Vorn::HashSet<StaticLibrary*> Registered;
    // In registration order; emptied by the build.
    Vorn::Array<StaticLibrary*> Libraries;

private:
    // Appends the library to order after its dependencies. A dependency cycle is not an error:
    // the library that closes the cycle comes before the one it depends on.
    static void Visit(StaticLibrary* library, Vorn::Array<StaticLibrary*>& order);
};

// The process-wide registry, made on first use and destroyed at process exit.
StaticLibraryRegistry& GetStaticLibraryRegistry();

}  // namespace Mivra
