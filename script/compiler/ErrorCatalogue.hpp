#pragma once

#include "script/compiler/ErrorCode.hpp"
#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

// A piece of broken code, the same code fixed, and what the fix changed.
struct ErrorExample {
    Vorn::String BrokenCode;
    Vorn::String FixedCode;
    Vorn::String Explanation;
};

// One row of the catalogue.
struct ErrorEntry {
    // printf-style format of the message; the raiser gives its arguments.
    Vorn::String Message;
    // The name of the code.
    Vorn::String Name;
    // A longer explanation; empty for most codes.
    Vorn::String Reason;
    // Empty for most codes.
    Vorn::Array<ErrorExample> Examples;
};

// The texts of every compile error, one process-wide table in code order. Built by the language
// set-up, or by the first error raised when that comes first.
class ErrorCatalogue {
public:
    // Builds the table when it does not exist yet.
    static void Initialize();
    // Gives the table's memory back; a later use builds it again.
    static void Shutdown();
    // The row of the code; builds the table first when it does not exist yet.
    static const ErrorEntry& Get(ErrorCode code);
};

}  // namespace Mivra
