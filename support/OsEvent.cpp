/*
 * Wraps one platform event handle, using null to mean that no event is held, and passes the
 * results of creating, setting, resetting and closing it to CheckPosixResult.
 */
#include "support/OsEvent.hpp"

#include <cerrno>

#include "support/ErrorReporting.hpp"

namespace Vorn {

void OsEvent::Create() {
    Close();
    CheckPosixResult(Platform::CreateAutoResetEvent(handle), "Failed to create event.");
}

void OsEvent::Signal() {
    CheckPosixResult(handle != nullptr ? Platform::SetEvent(handle) : EBADF, "Failed to Signal event.");
}

void OsEvent::Reset() {
    CheckPosixResult(handle != nullptr ? Platform::ResetEvent(handle) : EBADF, "Failed to Reset event.");
}

void OsEvent::Wait() {
    if (handle != nullptr) {
        Platform::WaitForEvent(handle);
    }
}

void OsEvent::Close() {
    if (handle != nullptr) {
        CheckPosixResult(Platform::CloseEvent(handle), "Failed to close event.");
        // Clearing the handle makes a second Close, such as the destructor's, do nothing.
        handle = nullptr;
    }
}

}  // namespace Vorn
