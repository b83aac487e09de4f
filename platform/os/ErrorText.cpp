#include "platform/os/ErrorText.hpp"

#include <netdb.h>

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

void CopyText(const char* text, char* buffer, size_t size) {
    if (size == 0) {
        return;
    }
    size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace

void FormatErrorText(int errorCode, char* buffer, size_t size) {
    // The GNU strerror_r may return a text of its own instead of filling the buffer.
    char scratch[256];
    CopyText(strerror_r(errorCode, scratch, sizeof scratch), buffer, size);
}

void FormatResolverErrorText(int resolverCode, char* buffer, size_t size) {
    CopyText(gai_strerror(resolverCode), buffer, size);
}

}  // namespace Platform
