#include "ScriptGame.hpp"
#include "common/CommandOutput.hpp"
#include "support/Socket.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>

// The game's script debugger as its user meets it: the game runs headless with its scripts,
// hosting the debugger on 127.0.0.1:8006, and Debian's python3-websockets client talks to it.
// What the client does is said in game_debugger_client.py.

namespace {

constexpr int DebuggerPort = 8006;
constexpr const char* Switch = "QUORRIN_SCRIPT_DEBUGGER";
// The system's own interpreter, which loads Debian's python3-websockets.
constexpr const char* Python = "/usr/bin/python3";
constexpr int ClientTimeLimitSeconds = 150;
// Another test run on this machine may hold the port for a while: the GL test run plays the game
// with its debugger for a minute or two.
constexpr int Attempts = 60;
constexpr auto PauseBetweenAttempts = std::chrono::seconds(3);

// The test programs start their games without the debugger; these tests want the game's own.
class ScriptDebuggerOn {
public:
    ScriptDebuggerOn() {
        if (const char* value = std::getenv(Switch)) {
            saved = value;
        }
        unsetenv(Switch);
    }
    ~ScriptDebuggerOn() {
        if (saved) {
            setenv(Switch, saved->c_str(), 1);
        }
    }

private:
    std::optional<std::string> saved;
};

bool PortIsFree() {
    Vorn::Status status;
    Vorn::Socket probe;
    probe.Listen(status, DebuggerPort);
    return !status.failed;
}

std::string CannotListenText() {
    return "The script debugger cannot listen on 127.0.0.1 port " + std::to_string(DebuggerPort) + ": ";
}

// The probe raises an exception on the second frame, once.
constexpr const char* ThrowingProbe = R"(class Probe : MivraComponent
{
  var Frames : Integer = 0;

  function Update(dt : Real)
  {
    this.Frames += 1;
    if (this.Frames == 2) { throw new Exception("stopped on frame 2"); }
  }
}
)";

struct Session {
    ScriptTest::Output game;
    std::string client;
};

// Plays ten frames with the client, started at the end of the first frame, and quits with the
// client still connected.
Session PlayWithClient(const ScriptTest::GameFolder& folder) {
    const std::string command = "timeout " + std::to_string(ClientTimeLimitSeconds) + " " + Python + " " +
                                TestSupport::ShellQuoted(std::filesystem::absolute("tests/scripting/game_debugger_client.py").string()) +
                                " 2>&1";
    std::future<std::string> client;
    Session session;
    session.game = ScriptTest::RunGame(folder, 10, [&](Engine&, int frame) {
        if (frame == 1) {
            client = std::async(std::launch::async, TestSupport::CommandOutput, command);
        }
    });
    session.client = client.get();
    return session;
}

TEST(GameDebuggerTest, AClientOnTheLoopbackPortSeesEveryScriptResumesAnExceptionAndIsClosedWhenTheGameEnds) {
    ASSERT_EQ(std::system((std::string(Python) + " -c 'import websockets' 2>/dev/null").c_str()), 0)
        << "the test needs Debian's python3-websockets";
    const ScriptDebuggerOn debuggerOn;
    const ScriptTest::GameFolder folder;
    folder.WriteProbe(ThrowingProbe);
    std::string roots;
    for (const std::string& line : ScriptTest::Lines(TestSupport::ReadFile(folder.Path() / "Assets/Scripts/ScriptFiles.txt"))) {
        roots += "root Assets/Scripts/" + line + "\n";
    }

    Session session;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        if (PortIsFree()) {
            session = PlayWithClient(folder);
            if (session.game.err.find(CannotListenText()) == std::string::npos) {
                break;
            }
        }
        ASSERT_LT(attempt, Attempts) << "port " << DebuggerPort << " stayed in use";
        std::this_thread::sleep_for(PauseBetweenAttempts);
    }

    EXPECT_EQ(session.client, "foreign origin refused\nUpdateExplorer\n" + roots + "resumed\nclosed by the game\n");
    EXPECT_NE(session.game.err.find("stopped on frame 2\n"), std::string::npos) << session.game.err;
    EXPECT_NE(session.game.err.find("\nThe script stopped at an unhandled exception; it waits for a debugger on 127.0.0.1:8006.\n"),
              std::string::npos)
        << session.game.err;
    EXPECT_TRUE(session.game.messages.empty());
}

TEST(GameDebuggerTest, WithThePortTakenTheGameSaysWhyAndPlaysOnWithoutWaiting) {
    const ScriptDebuggerOn debuggerOn;
    const ScriptTest::GameFolder folder;
    folder.WriteProbe(ThrowingProbe);
    // Held here for the whole game: a port held by another program could be let go mid-game.
    Vorn::Socket holder;
    for (int attempt = 1;; ++attempt) {
        Vorn::Status status;
        holder.Listen(status, DebuggerPort);
        if (!status.failed) {
            break;
        }
        ASSERT_LT(attempt, Attempts) << "port " << DebuggerPort << " stayed in use";
        std::this_thread::sleep_for(PauseBetweenAttempts);
    }

    int framesPlayed = 0;
    const ScriptTest::Output output = ScriptTest::RunGame(folder, 5, [&](Engine&, int frame) { framesPlayed = frame; });

    EXPECT_EQ(framesPlayed, 5);
    EXPECT_NE(output.err.find(CannotListenText()), std::string::npos) << output.err;
    EXPECT_NE(output.err.find("stopped on frame 2\n"), std::string::npos) << output.err;
    EXPECT_EQ(output.err.find("waits for a debugger"), std::string::npos) << output.err;
    EXPECT_NE(output.out.find("Mivra Initialized\n"), std::string::npos) << output.out;
}

}  // namespace
