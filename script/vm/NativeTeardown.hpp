#pragma once

namespace Mivra {

// Marks, for its lifetime, that the host is tearing native objects down (a game object, a
// component, a level): script code must not run meanwhile, since it could reach what is half
// gone. A script object whose last reference goes while one exists is not destroyed then: its
// state keeps it until the host runs the deferred destructions
// (ExecutableState::RunDeferredDestructions) where nothing is half built or half torn down.
// Scopes nest; main thread only.
class NativeTeardown {
public:
    NativeTeardown() { ++depth; }
    ~NativeTeardown() { --depth; }
    NativeTeardown(const NativeTeardown&) = delete;
    NativeTeardown& operator=(const NativeTeardown&) = delete;

    static bool InProgress() { return depth != 0; }

private:
    static inline thread_local int depth = 0;
};

}  // namespace Mivra
