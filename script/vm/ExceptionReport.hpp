#pragma once

#include "script/vm/Handle.hpp"
#include "support/Array.hpp"

namespace Mivra {

class Exception;

// The script exceptions raised during one outermost invocation from native code, in raising
// order. Whoever starts such an invocation owns a fresh report, passes it down every nested
// call and tests it afterwards; nothing but its owner's Discard removes an entry while the
// report lives.
class ExceptionReport {
public:
    ExceptionReport() = default;
    ExceptionReport(const ExceptionReport&) = delete;
    ExceptionReport& operator=(const ExceptionReport&) = delete;
    // Releases every exception handle, which deletes the exceptions that nothing else holds.
    ~ExceptionReport() = default;

    bool HasPendingException() const { return Handles.Size() != 0; }
    // Records one more exception: a counted copy of its handle and its address.
    void Add(const Handle& handle, Exception* object);
    // Releases every exception recorded, for an owner that drops what was raised; the report is
    // empty afterwards.
    void Discard();

    // One counted handle per raised exception.
    Vorn::Array<Handle> Handles;
    // The address of each raised exception, parallel to Handles; null for an exception that
    // could not be made.
    Vorn::Array<Exception*> Objects;
};

}  // namespace Mivra
