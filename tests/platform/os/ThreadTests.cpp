/*
 * Names a thread while it is suspended, then lets it run and report the name the system holds for
 * it.
 */
#include "platform/os/Thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

namespace Platform {
namespace {

uint32_t ReadOwnName(void* parameter) {
    // Linux keeps 15 characters and a closing null, so the 16 characters of "WebSocketReceive"
    // lose their last.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    *static_cast<std::string*>(parameter) = name;
    return 0;
}

TEST(PlatformThreadTest, NamesLongerThanTheSystemKeepsAreCut) {
    struct Case {
        const char* name;
        const char* systemName;
    };
    const Case cases[] = {
        {"WebSocketAccept", "WebSocketAccept"},
        {"WebSocketReceive", "WebSocketReceiv"},
    };
    for (const Case& c : cases) {
        std::string seen;
        ThreadHandle handle = nullptr;
        ASSERT_EQ(CreateSuspendedThread(ReadOwnName, &seen, 65536, handle), 0);
        EXPECT_EQ(SetThreadName(handle, c.name), 0);
        ResumeThread(handle);
        uint32_t exitCode = 1;
        // The thread writes to seen, so the string may be read only after this wait.
        EXPECT_EQ(WaitForThread(handle, exitCode), 0);
        EXPECT_EQ(CloseThread(handle), 0);
        EXPECT_EQ(seen, c.systemName);
    }
}

}  // namespace
}  // namespace Platform
