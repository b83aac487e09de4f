#pragma once

namespace Mivra {

class Type;

// The special types of the Core library that the type model itself refers to. The Core
// library's set-up stores them; both are null before that.
struct CoreTypes {
    // "Void": the return type of a function that returns nothing.
    Type* Void = nullptr;
    // "[ErrorType]": the type of whatever failed to type-check, and the default type of a
    // variable or a sent event.
    Type* ErrorType = nullptr;
};

// Read by the constructor of every expression node, so defined here to be inlined: the types
// are constant-initialized and need no guard.
inline CoreTypes& GetCoreTypes() {
    static constinit CoreTypes types;
    return types;
}

}  // namespace Mivra
