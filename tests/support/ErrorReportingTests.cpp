/*
 * Checks that an error code comes back unchanged, and that a nonzero one is reported in a single
 * line holding the formatted message, "Windows Error:" and the system's text for the code. A
 * DebugPrintRecorder created before the call catches what is printed.
 */
#include "support/ErrorReporting.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "DebugPrintRecorder.hpp"

namespace Vorn {
namespace {

TEST(ErrorReportingTest, SuccessReturnsAtOnceWithoutAReport) {
    DebugPrintRecorder recorder;
    EXPECT_EQ(CheckPosixResult(0, "Failed to create event."), 0);
    EXPECT_TRUE(recorder.lines.empty());
}

TEST(ErrorReportingTest, FailureReportsMessageAndSystemTextOnOneLine) {
    struct Case {
        int errorCode;
        const char* format;
        const char* argument;
        const char* expected;
    };
    // A null format leaves only the part that starts with the space before "Windows Error:", and a
    // code unknown to the system still gets a text with its number.
    const Case cases[] = {
        {EBADF, "Failed to close event.", "", "Failed to close event. Windows Error: Bad file descriptor"},
        {EAGAIN, "Failed to create thread named %s", "WebSocketAccept",
         "Failed to create thread named WebSocketAccept Windows Error: Resource temporarily unavailable"},
        {ESRCH, "Failed to resume thread. Thread name: %s", "WebSocketReceive",
         "Failed to resume thread. Thread name: WebSocketReceive Windows Error: No such process"},
        {EINVAL, nullptr, "", " Windows Error: Invalid argument"},
        {123456, "%s", "Odd", "Odd Windows Error: Unknown error 123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new recorder for each case, so that exactly one line is expected every time.
        DebugPrintRecorder recorder;
        EXPECT_EQ(CheckPosixResult(c.errorCode, c.format, c.argument), c.errorCode);
        ASSERT_EQ(recorder.lines.size(), 1u);
        EXPECT_EQ(recorder.lines[0].channel, SystemErrorChannel);
        EXPECT_EQ(recorder.lines[0].text, c.expected);
    }
}

}  // namespace
}  // namespace Vorn
