#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <utility>

#include "DebuggerHarness.hpp"
#include "common/CommandOutput.hpp"
#include "common/ScratchFolder.hpp"
#include "script/debugger/DebuggerEvent.hpp"
#include "script/debugger/WebSocketEvent.hpp"

// A whole debugging session as a user has it: Debian's python3-websockets client, reading every
// message with Python's strict JSON reader, against a host that runs fixtures/Session.mv. The
// client's script, debugger_client.py, says what it does at each step.

namespace Mivra {
namespace {

// The system's own interpreter, which loads Debian's python3-websockets.
constexpr const char* Python = "/usr/bin/python3";
// Beyond the client's own bound of its whole session.
constexpr int ClientTimeLimitSeconds = 200;

// Tests run in the repository's root.
std::filesystem::path Here() { return std::filesystem::absolute("tests/script/debugger"); }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Ends the script's wait for the client at the end of the client's first pause.
struct ReleaseOnResume : EventHandler {
    explicit ReleaseOnResume(DebuggerHost& host) : host(host) {
        ConnectMemberFunction(host.debugger.get(), DebuggerEventName::Resume(), &ReleaseOnResume::OnResume, this);
    }
    void OnResume(DebuggerEvent*) { host.Release(); }
    DebuggerHost& host;
};

// Creates the file at the first pause after a session has gone: the unhandled exception that
// waits for a debugger, which the client connects to once the file is there.
struct MarkPauseAfterLeaving : EventHandler {
    MarkPauseAfterLeaving(DebuggerHost& host, std::filesystem::path file) : file(std::move(file)) {
        ConnectMemberFunction(&host.debugger->Server(), WebSocketEventName::Disconnected(),
                              &MarkPauseAfterLeaving::OnDisconnected, this);
        ConnectMemberFunction(host.debugger.get(), DebuggerEventName::Pause(), &MarkPauseAfterLeaving::OnPause, this);
    }
    void OnDisconnected(WebSocketEvent*) { left = true; }
    void OnPause(DebuggerEvent*) {
        if (left) std::ofstream(file).close();
        left = false;
    }
    std::filesystem::path file;
    bool left = false;
};

TEST(DebuggerRealClientTest, APythonWebSocketsClientDrivesASession) {
    ASSERT_EQ(std::system((std::string(Python) + " -c 'import websockets' 2>/dev/null").c_str()), 0)
        << "the test needs Debian's python3-websockets";
    DebuggerHost host(ReadFile(Here() / "fixtures" / "Session.mv"));
    ReleaseOnResume release(host);
    const TestSupport::ScratchFolder folder("debugger-session");
    const std::filesystem::path waiting = folder.Path() / "waiting";
    MarkPauseAfterLeaving mark(host, waiting);
    std::string command = "timeout " + std::to_string(ClientTimeLimitSeconds) + " " + Python + " " +
                          TestSupport::ShellQuoted((Here() / "debugger_client.py").string()) + " " +
                          std::to_string(host.Port()) + " " + TestSupport::ShellQuoted(waiting.string()) + " 2>&1";
    std::future<std::string> client = std::async(std::launch::async, [&host, command] {
        std::string output = TestSupport::CommandOutput(command);
        host.ClientEnded();
        return output;
    });

    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.Run("Main"));
    EXPECT_FALSE(host.Run("Fail"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The script stopped at an unhandled exception; it waits for a debugger on 127.0.0.1:" +
                  std::to_string(host.Port()) + ".\n");
    EXPECT_EQ(client.get(),
              "explorer Session.mv True\n"
              "code Session.mv True True\n"
              "paused in Program.Wait() True\n"
              "breakpoint text exact True\n"
              "local [('count', '1', False)]\n"
              "object [('box', 'Box', False), ('Size', '3', False), ('Inner', 'Box', True), "
              "('Broken', 'the getter threw', False)]\n"
              "field path [('Size', '3', False), ('Inner', '(null) Box', True), "
              "('Broken', 'the getter threw', False)]\n"
              "through null []\n"
              "json escapes True True\n"
              "too long 'The debugger could not read a message: it takes 70066 bytes, and a message may take at "
              "most 65536.\\n'\n"
              "output 'hello\\n' Session.mv True\n"
              "step over to the call True\n"
              "step in True\n"
              "step over inside True\n"
              "step out to the call True\n"
              "step over the next call True\n"
              "result kept [('count', '2', False)]\n"
              "breakpoint in the loop True\n"
              "reconnected True\n"
              "told of the waiting exception 'Exception: Attempted to access a member of a null handle\\n' True\n"
              "exception output 'Exception: stopped on purpose\\n' True\n"
              "exception pause True\n"
              "done\n");
    EXPECT_EQ(host.output, "hello\n");
}

}  // namespace
}  // namespace Mivra
