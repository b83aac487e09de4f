#pragma once

#include "script/vm/Handle.hpp"

namespace Mivra {

class Function;

// What calling a delegate that holds no function raises.
inline constexpr char NullDelegateMessage[] = "Attempted to invoke a null delegate";

// A function value: the function to call and the object to call it on. The delegate holds one
// reference to that object (unless its handle is not counted). All-zero bytes are a null
// delegate.
class Delegate {
public:
    Delegate() = default;
    Delegate(Function* function, const Handle& object) : CalledFunction(function), This(object) {}
    Delegate(const Delegate& other) = default;
    Delegate& operator=(const Delegate& other) = default;

    // The same function object and equal this handles.
    bool operator==(const Delegate& other) const {
        return CalledFunction == other.CalledFunction && This == other.This;
    }
    bool operator!=(const Delegate& other) const { return !(*this == other); }

    // Null in a null delegate.
    Function* CalledFunction = nullptr;
    // A null handle for a static function.
    Handle This;
};

}  // namespace Mivra
