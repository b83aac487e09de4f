#pragma once

#include <cstdint>

namespace Vorn {

// The debug-print channel of failed system calls.
constexpr uint32_t SystemErrorChannel = 1;

// Reports a failed system call and lets the caller go on. errorCode is what the call gave:
// 0 for success, which returns at once and reports nothing; otherwise the system's error
// code, whose text follows the caller's printf-formatted message in the one-line report
// "<message> Windows Error: <system text>" on SystemErrorChannel. A null format, or one that
// cannot be formatted, gives an empty message. Returns errorCode.
int CheckPosixResult(int errorCode, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace Vorn
