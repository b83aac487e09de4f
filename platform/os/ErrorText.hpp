#pragma once

#include <cstddef>

namespace Platform {

// Writes the system's text for an error code (an errno value) into buffer, cut to fit and
// always NUL-terminated; a buffer of size 0 is left alone.
void FormatErrorText(int errorCode, char* buffer, size_t size);

// The same for a code returned by the address resolver, whose codes are its own.
void FormatResolverErrorText(int resolverCode, char* buffer, size_t size);

}  // namespace Platform
