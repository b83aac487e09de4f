#include "GuideExample.hpp"
#include "ScriptGame.hpp"
#include "common/GuideBlocks.hpp"
#include "common/CommandOutput.hpp"
#include "common/DebuggerPortLock.hpp"
#include "engine/app/GameState.hpp"
#include "engine/factory/FactoryAccess.hpp"
#include "engine/levels/LevelFlow.hpp"
#include "platform/window/WindowEvent.hpp"
#include "script/vm/ExecutableState.hpp"
#include "scripting/ScriptSystem.hpp"
#include "support/Socket.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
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
// Beyond each client's own bound of its whole talk, which only a hang runs out.
constexpr int ClientTimeLimitSeconds = 240;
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

// The command that runs the Python client of the file in tests/scripting/ with the arguments.
std::string ClientCommand(const std::string& client, const std::string& arguments = "") {
    return "timeout " + std::to_string(ClientTimeLimitSeconds) + " " + Python + " " +
           TestSupport::ShellQuoted(std::filesystem::absolute("tests/scripting/" + client).string()) + arguments + " 2>&1";
}

// What the game waits for, before its second frame and before it quits: until the condition holds
// (when there is one) or the client has ended or run out of time. The game's end closes the
// connection at once: a message still on its way to the client is not delivered.
struct ClientWait {
    std::function<bool()> connected;
    std::function<bool()> done;
};

// Plays ten frames with the client, started at the end of the first frame, and quits with the
// client still connected, unless it has ended; the game waits for it as wait says.
Session PlayWithClient(const ScriptTest::GameFolder& folder, const std::string& command, const ClientWait& wait) {
    constexpr int Frames = 10;
    std::future<std::string> client;
    const auto waitFor = [&client](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ClientTimeLimitSeconds);
        while (condition && !condition() && std::chrono::steady_clock::now() < deadline &&
               client.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) {
        }
    };
    Session session;
    session.game = ScriptTest::RunGame(folder, Frames, [&](Engine&, int frame) {
        if (frame == 1) {
            client = std::async(std::launch::async, TestSupport::CommandOutput, command);
            waitFor(wait.connected);
        }
        if (frame == Frames) {
            waitFor(wait.done);
        }
    });
    session.client = client.get();
    return session;
}

// Plays once the game can listen on the port, which another program on this machine may hold for
// a while; tests of this machine take their turns.
Session PlayWhenThePortIsFree(const std::function<Session()>& play) {
    const TestSupport::DebuggerPortLock turn;
    for (int attempt = 1;; ++attempt) {
        if (PortIsFree()) {
            Session session = play();
            if (session.game.err.find(CannotListenText()) == std::string::npos) {
                return session;
            }
        }
        if (attempt == Attempts) {
            ADD_FAILURE() << "port " << DebuggerPort << " stayed in use";
            return {};
        }
        std::this_thread::sleep_for(PauseBetweenAttempts);
    }
}

// What the game's process holds.
struct ProcessFigures {
    long residentKiB = 0;
    long threads = 0;
    long descriptors = 0;
};

ProcessFigures MeasureProcess() {
    ProcessFigures figures;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "VmRSS:") {
            fields >> figures.residentKiB;
        } else if (name == "Threads:") {
            fields >> figures.threads;
        }
    }
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd"); entry != std::filesystem::directory_iterator(); ++entry) {
        ++figures.descriptors;
    }
    return figures;
}

std::ostream& operator<<(std::ostream& stream, const ProcessFigures& figures) {
    return stream << figures.residentKiB << " KiB resident, " << figures.threads << " threads, " << figures.descriptors << " descriptors";
}

// Lowers the process's limit of open descriptors for its lifetime.
class DescriptorLimit {
public:
    explicit DescriptorLimit(long limit) {
        getrlimit(RLIMIT_NOFILE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = static_cast<rlim_t>(limit);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved); }

private:
    rlimit saved{};
};

bool ClientLibraryIsThere() { return std::system((std::string(Python) + " -c 'import websockets' 2>/dev/null").c_str()) == 0; }

TEST(GameDebuggerTest, AClientOnTheLoopbackPortSeesEveryScriptResumesAnExceptionAndIsClosedWhenTheGameEnds) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    const ScriptDebuggerOn debuggerOn;
    const ScriptTest::GameFolder folder;
    folder.WriteProbe(ThrowingProbe);
    std::string roots;
    for (const std::string& line : ScriptTest::Lines(TestSupport::ReadFile(folder.Path() / "Assets/Scripts/ScriptFiles.txt"))) {
        roots += "root Assets/Scripts/" + line + "\n";
    }

    const std::filesystem::path& here = folder.Path();
    const ClientWait wait{{}, [&here] { return std::filesystem::exists(here / "resumed"); }};
    const Session session = PlayWhenThePortIsFree([&] {
        std::filesystem::remove(here / "resumed");
        return PlayWithClient(folder, ClientCommand("game_debugger_client.py", " " + TestSupport::ShellQuoted(here.string())), wait);
    });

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
    const TestSupport::DebuggerPortLock turn;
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

// While the game shows its menus no script runs, so nothing takes in what the debugger receives. A
// client that floods the debugger then, and a hundred clients that connect meanwhile, leave the
// game's memory, threads and descriptors bounded: the flood is held back, and the hundred are closed
// at once. Under a descriptor limit that leaves room for the level's files but not for a descriptor
// per client, the game then still enters its level.
TEST(GameDebuggerTest, AFloodAndAHundredClientsDuringTheMenuLeaveTheGameBounded) {
    // What the flooding client may take: the debugger holds back what it has not taken in beyond
    // 16 MiB; the flood itself is 96 MiB.
    constexpr long MemoryHeadroomKiB = 40 << 10;
    // The flooding client's connection and its two threads, the test's own thread for the client,
    // and a little to spare.
    constexpr long ThreadHeadroom = 4;
    constexpr long DescriptorHeadroom = 8;
    // Room for the level's files and much to spare, but not for a descriptor per client.
    constexpr long DescriptorLimitHeadroom = 64;
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    const ScriptDebuggerOn debuggerOn;
    const ScriptTest::GameFolder folder;
    const std::filesystem::path& here = folder.Path();
    const std::string command = ClientCommand("game_debugger_flood.py", " " + TestSupport::ShellQuoted(here.string()));
    ProcessFigures before;
    ProcessFigures flooded;
    bool floodEnded = false;
    bool enteredLevel = false;
    const Session session = PlayWhenThePortIsFree([&] {
        std::filesystem::remove(here / "flooded");
        std::filesystem::remove(here / "measured");
        Session played;
        std::future<std::string> client;
        std::optional<DescriptorLimit> limit;
        const TestSupport::WorkingDirectory inFolder(here);
        played.game = TestSupport::PlayHeadlessGame(MenuState, "Halcorn_Splash_Screen", [&](Engine&, int frame) {
            if (frame == 1) {
                before = MeasureProcess();
                limit.emplace(before.descriptors + DescriptorLimitHeadroom);
                client = std::async(std::launch::async, TestSupport::CommandOutput, command);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ClientTimeLimitSeconds);
                while (!std::filesystem::exists(here / "flooded") && std::chrono::steady_clock::now() < deadline &&
                       client.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) {
                }
                floodEnded = std::filesystem::exists(here / "flooded");
                flooded = MeasureProcess();
                std::ofstream(here / "measured").close();
                SetNextLevel(LevelChangeState, "Scripted");
                return;
            }
            enteredLevel = GameState == GameplayState && FactoryAccess::Instance->FindObjectByName("Walker") != nullptr;
            limit.reset();
            Platform::PostQuitEvent();
        });
        played.client = client.get();
        return played;
    });

    ASSERT_TRUE(floodEnded) << "the client did not end its flood and its hundred clients in time:\n" << session.client;
    EXPECT_EQ(session.client, "flood held back\n100 clients closed\nclosed by the game\n");
    EXPECT_LE(flooded.residentKiB, before.residentKiB + MemoryHeadroomKiB) << "before: " << before << "; flooded: " << flooded;
    EXPECT_LE(flooded.threads, before.threads + ThreadHeadroom) << "before: " << before << "; flooded: " << flooded;
    EXPECT_LE(flooded.descriptors, before.descriptors + DescriptorHeadroom) << "before: " << before << "; flooded: " << flooded;
    EXPECT_TRUE(enteredLevel) << session.game.err;
    EXPECT_TRUE(session.game.messages.empty()) << session.game.messages.front();
}

// A frame that takes this long hangs. How long frames take is no matter for a test, which runs on
// slow and shared machines: the figures are only written out.
constexpr double HungFrameSeconds = 60.0;

// The number that follows the text in the output; -1 when the text is not there.
double FigureAfter(const std::string& output, const std::string& text) {
    const size_t at = output.find(text);
    return at == std::string::npos ? -1.0 : std::stod(output.substr(at + text.size()));
}

// A session of the game with a client that the game starts at the end of its first frame and that
// the game plays on with until it ends; the longest time between two frame ends meanwhile.
struct TimedSession {
    Session session;
    double longestGapSeconds = 0;
    int framesDuringClient = 0;
};

TimedSession PlayWhileTheClientRuns(const ScriptTest::GameFolder& folder, const std::string& command) {
    using Clock = std::chrono::steady_clock;
    TimedSession timed;
    Clock::duration longestGap{};
    timed.session = PlayWhenThePortIsFree([&] {
        longestGap = {};
        timed.framesDuringClient = 0;
        Session played;
        std::future<std::string> client;
        Clock::time_point lastFrameEnd;
        played.game = ScriptTest::RunGame(folder, std::numeric_limits<int>::max(), [&](Engine&, int frame) {
            const Clock::time_point now = Clock::now();
            if (frame == 1) {
                client = std::async(std::launch::async, TestSupport::CommandOutput, command);
            } else {
                longestGap = std::max(longestGap, now - lastFrameEnd);
                ++timed.framesDuringClient;
            }
            lastFrameEnd = now;
            if (client.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                Platform::PostQuitEvent();
            }
        });
        played.client = client.get();
        return played;
    });
    timed.longestGapSeconds = std::chrono::duration<double>(longestGap).count();
    return timed;
}

// A client pipelines queries it never reads the answers to, 16 MiB of them, and then leaves with a
// reset; the next client connects at once. The game handles the queries a share of its time at a
// time, so that it keeps playing its frames, and drops what waits of them once the client has
// gone, so that the next client is served at once. What the client does is said in
// game_debugger_query_flood.py.
TEST(GameDebuggerTest, APipelinedFloodOfQueriesHoldsNoFrameUpAndGoesWithItsClient) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    const ScriptDebuggerOn debuggerOn;
    const ScriptTest::GameFolder folder;
    const TimedSession timed = PlayWhileTheClientRuns(folder, ClientCommand("game_debugger_query_flood.py"));
    const std::string& client = timed.session.client;

    // The game takes the flood in as fast as it answers it, holds the rest back, or closes the
    // connection once the answers the client does not read fill their queue.
    const std::string flood = client.substr(0, client.find('\n'));
    EXPECT_TRUE(flood == "flood sent whole" || flood == "flood held back" || flood == "flood closed by the game") << client;
    EXPECT_GE(FigureAfter(client, "the next client was served after "), 0.0) << client;
    EXPECT_LE(timed.longestGapSeconds, HungFrameSeconds);
    EXPECT_GT(timed.framesDuringClient, 0);
    std::cout << "Longest frame gap " << timed.longestGapSeconds << " s over " << timed.framesDuringClient << " frames; "
              << client;
}

// The probe holds an array of a million elements, a thousand arrays of a thousand, and a text of
// 163840 characters; it is the only script that runs.
constexpr const char* LargeValuesProbe = R"(class Probe : MivraComponent
{
  var Big : Array[Integer] = new Array[Integer](1000000);
  var Nested : Array[Array[Integer]] = new Array[Array[Integer]]();
  var Long : String = "0123456789";

  function Initialize()
  {
    var i = 0;
    while (i < 1000)
    {
      this.Nested.Add(new Array[Integer](1000));
      i += 1;
    }
    i = 0;
    while (i < 14)
    {
      this.Long = "`this.Long``this.Long`";
      i += 1;
    }
  }

  function Update(dt : Real)
  {
    var step = dt;
  }
}
)";

// A client reads the probe while the game plays: each value of the answer shows a bounded part of
// its text, and says how much it leaves out, so that the answer is small and quick to make and
// the game plays on. What the client does is said in game_debugger_large_query.py.
TEST(GameDebuggerTest, AQueryOfLargeValuesAnswersTheirBeginningsAndHoldsNoFrameUp) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    const ScriptDebuggerOn debuggerOn;
    const ScriptTest::GameFolder folder;
    folder.WriteProbe(LargeValuesProbe);
    folder.Write("Assets/Scripts/Mover.mv", "class Mover : MivraComponent\n{\n}\n");
    const TimedSession timed = PlayWhileTheClientRuns(folder, ClientCommand("game_debugger_large_query.py"));
    const std::string& client = timed.session.client;

    // Each value shows 4096 bytes of its text at most, in which all arrays together show 100
    // elements at most.
    std::string zeros;
    for (int i = 0; i < 99; ++i) zeros += "0, ";
    EXPECT_EQ(client.substr(0, client.find("answered after ")),
              "this 5 Probe\nBig 321 [" + zeros + "0, ... and 999900 more]\n" + "Nested 335 [[" + zeros +
                  "... and 901 more], ... and 999 more]\n"
                  "Long 4121 01234567890123456789 ~ 12345... and 159744 more bytes\nOwner 7 IEntity\n");
    EXPECT_GE(FigureAfter(client, "answered after "), 0.0) << client;
    EXPECT_LE(timed.longestGapSeconds, HungFrameSeconds);
    std::cout << "Longest frame gap " << timed.longestGapSeconds << " s over " << timed.framesDuringClient << " frames; "
              << client;
}

// The probe stops at the line marked "// @break" when a client asks it to.
constexpr const char* BreakableProbe = R"(class Probe : MivraComponent
{
  var Frames : Integer = 0;

  function Update(dt : Real)
  {
    this.Frames += 1; // @break
  }
}
)";

// Starts the game program as its player does, with the probe's level first, and runs the Python
// client of the file against it, which the program and the folder are given to, then the argument;
// what the client saw.
std::string PlayGameProgram(const char* probe, const std::string& client, const std::string& argument) {
    const ScriptDebuggerOn debuggerOn;
    const ScriptTest::GameFolder folder;
    folder.WriteProbe(probe);
    const std::filesystem::path levels = folder.Path() / "Assets/Levels";
    folder.Write("Assets/Levels/Halcorn_Splash_Screen.json", TestSupport::ReadFile(levels / "Scripted.json"));
    const TestSupport::DebuggerPortLock turn;
    for (int attempt = 1; !PortIsFree(); ++attempt) {
        if (attempt == Attempts) {
            ADD_FAILURE() << "port " << DebuggerPort << " stayed in use";
            return {};
        }
        std::this_thread::sleep_for(PauseBetweenAttempts);
    }
    const std::string arguments = " " + TestSupport::ShellQuoted(QUORRIN_GAME_PROGRAM) + " " +
                                  TestSupport::ShellQuoted(folder.Path().string()) + " " + argument;
    return TestSupport::CommandOutput(ClientCommand(client, arguments));
}

// Ends the game program with SIGTERM in the debugger pause that pause names; what
// game_quit_during_pause.py saw.
std::string QuitDuringPause(const char* probe, const char* pause) {
    return PlayGameProgram(probe, "game_quit_during_pause.py", pause);
}

// Expects the output of a client that ended the game less its figure, how long the game took to
// end after the signal, which is only written out: the client gives a game that does not end in
// time up as hung.
void ExpectEnded(const std::string& client, const std::string& expected) {
    const std::string after = " after ";
    const size_t at = client.find(after);
    const size_t figure = at == std::string::npos ? std::string::npos : at + after.size();
    const size_t figureEnd = figure == std::string::npos ? std::string::npos : client.find(" s\n", figure);
    std::cout << client;
    if (figureEnd == std::string::npos) {
        ADD_FAILURE() << "the game did not end:\n" << client;
        return;
    }
    EXPECT_EQ(client.substr(0, figure) + client.substr(figureEnd), expected);
}

TEST(GameQuitTest, SigtermEndsTheGameWhileAnExceptionWaitsForADebugger) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    ExpectEnded(QuitDuringPause(ThrowingProbe, "exception"), "waiting at the exception\nended with status 0 after  s\n");
}

TEST(GameQuitTest, SigtermEndsTheGameWhileAClientHoldsItAtABreakpoint) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    ExpectEnded(QuitDuringPause(BreakableProbe, "breakpoint"),
                      "stopped at the breakpoint\nended with status 0 after  s\nthe pause ended\nclosed by the game\n");
}

// What game_debugger_cases.py saw of the case, played against the game program with the probe.
std::string PlayCase(const char* probe, const char* debuggerCase) {
    return PlayGameProgram(probe, "game_debugger_cases.py", debuggerCase);
}

// Objects whose getters delete the object they are called on, through a field that holds it.
constexpr const char* DeletingGettersProbe = R"(class ProbeSelf
{
  var Me : ProbeSelf = null;
  var A : Integer = 1;
  var Kill : Integer
  {
    get { delete this.Me; return 2; }
  }
  var Z : String = "after";
}

class ProbeReader
{
  var Me : ProbeReader = null;
  var A : Integer = 3;
  var KillThenRead : Integer
  {
    get { delete this.Me; return this.A; }
  }
}

class Probe : MivraComponent
{
  var Selfish : ProbeSelf = null;
  var Reader : ProbeReader = null;
  var Frames : Integer = 0;

  function Initialize()
  {
    this.Selfish = new ProbeSelf();
    this.Selfish.Me = this.Selfish;
    this.Reader = new ProbeReader();
    this.Reader.Me = this.Reader;
  }

  function Update(dt : Real)
  {
    this.Frames += 1; // @break
  }
}
)";

// A query reads the properties of an object until a getter deletes it: the getter that deleted it
// sees it as null from then on, and the properties after it are not read.
TEST(GameDebuggerTest, AQueryStopsReadingAnObjectThatAGetterDeletes) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    EXPECT_EQ(PlayCase(DeletingGettersProbe, "deleting-getter"),
              "this.Selfish has 3 values\n  Me = ProbeSelf\n  A = 1\n  Kill = 2\n"
              "this.Reader has 3 values\n  Me = ProbeReader\n  A = 3\n"
              "  KillThenRead = Attempted to access a member of a null handle\n"
              "this.Selfish has 0 values\n");
}

// A probe whose Looper has a getter of the body given that never returns, between two fields.
std::string EndlessGetterProbe(const char* getterBody) {
    return std::string(R"(class ProbeEndless
{
  var Before : Integer = 1;
  var Endless : Integer
  {
    get { )") + getterBody + R"( }
  }
  var After : Integer = 2;
}

class Probe : MivraComponent
{
  var Looper : ProbeEndless = new ProbeEndless();
  var Frames : Integer = 0;

  function Update(dt : Real)
  {
    this.Frames += 1; // @break
  }
}
)";
}

// The query of the endless getter's probe: the getter's value is the language's time-out.
void ExpectTheEndlessGetterTimedOutAndTheQuitEndedIt(const char* getterBody) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    ExpectEnded(PlayCase(EndlessGetterProbe(getterBody).c_str(), "endless-getter"),
                      "this.Looper has 3 values\n  Before = 1\n"
                      "  Endless = Exceeded the allowed execution time of 1 second(s). Use the timeout statement to "
                      "increase allowed time\n  After = 2\nended with status 0 after  s\n");
}

// The getters of a query have a second between them: one that never returns is ended by the
// language's time-out, which becomes its value, and the query goes on. A quit while such a query
// runs ends the getter, the query and the game.
TEST(GameQuitTest, AGetterThatNeverReturnsRunsOutOfTimeAndSigtermEndsItsQuery) {
    ExpectTheEndlessGetterTimedOutAndTheQuitEndedIt("var i = 0; while (i >= 0) { i = (i + 1) % 1000; } return i;");
}

// The query's second holds the script code it runs whatever time-out blocks that code opens (here
// one far longer than a query's second), and a quit ends such a getter while it runs.
TEST(GameQuitTest, AGetterThatOpensItsOwnTimeOutKeepsToTheQuerysSecondAndSigtermEndsIt) {
    ExpectTheEndlessGetterTimedOutAndTheQuitEndedIt(
        "var i = 0; timeout (100000) { while (i >= 0) { i = (i + 1) % 1000; } } return i;");
}

// The probes of game_quit_cases.py. An Update that loops for ever once it has said so:
constexpr const char* SpinningProbe = R"(class Probe : MivraComponent
{
  var Rounds : Integer = 0;

  function Update(dt : Real)
  {
    Console.WriteLine("spinning");
    while (true) { this.Rounds += 1; }
  }
}
)";

// A Create, which the level's building calls, that loops for ever once it has said so:
constexpr const char* SpinningCreateProbe = R"(class Probe : MivraComponent
{
  var Rounds : Integer = 0;

  function Create(owner : IEntity)
  {
    this.Owner = owner;
    Console.WriteLine("spinning");
    while (true) { this.Rounds += 1; }
  }
}
)";

// An object whose destructor never ends, which only the level's unload lets go:
constexpr const char* EndlessDestructorProbe = R"(class Spinner
{
  destructor() { var i = 0; while (i >= 0) { i = (i + 1) % 1000; } }
}

class Probe : MivraComponent
{
  var Held : Spinner = null;
  var Frames : Integer = 0;

  function Initialize() { this.Held = new Spinner(); }

  function Update(dt : Real)
  {
    this.Frames += 1;
    if (this.Frames == 2) { Console.WriteLine("playing"); }
  }
}
)";

// An Update that reads the console for ever once it has said so:
constexpr const char* ConsoleReadingUpdateProbe = R"(class Probe : MivraComponent
{
  function Update(dt : Real)
  {
    Console.WriteLine("reading");
    while (true) { Console.ReadString(); }
  }
}
)";

// A destructor of the level's unload that reads the console for ever:
constexpr const char* ConsoleReadingDestructorProbe = R"(class Reader
{
  destructor() { while (true) { Console.ReadString(); } }
}

class Probe : MivraComponent
{
  var Held : Reader = null;
  var Frames : Integer = 0;

  function Initialize() { this.Held = new Reader(); }

  function Update(dt : Real)
  {
    this.Frames += 1;
    if (this.Frames == 2) { Console.WriteLine("playing"); }
  }
}
)";

// A getter that reads the console:
constexpr const char* ConsoleReadingProbe = R"(class ProbeReader
{
  var Line : String { get { var line = Console.ReadString(); return "read '`line`'"; } }
}

class Probe : MivraComponent
{
  var R : ProbeReader = new ProbeReader();
  var Frames : Integer = 0;

  function Update(dt : Real)
  {
    this.Frames += 1; // @break
  }
}
)";

struct QuitCase {
    const char* name;
    const char* probe;
    // The case of game_quit_cases.py, with its signal.
    const char* argument;
    // What the client saw, less the figure of how long the game took to end.
    const char* seen;
};

void PrintTo(const QuitCase& quit, std::ostream* out) { *out << quit.name; }

class GameQuitCaseTest : public testing::TestWithParam<QuitCase> {};

// Whatever holds the game when a quit comes (script code that never ends, in Update or in a Create
// of the level's building, with the debugger off or on, with a client or after one paused it; a
// destructor of the unload that the quit starts; a wait for console input; a level still
// loading), the game ends with the status of an ordinary quit, and the script code that held it
// is stopped. A query's getter that
// reads the console does not wait for input. The time from the signal to the end is printed.
TEST_P(GameQuitCaseTest, AQuitEndsTheGameWhateverHoldsIt) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    const QuitCase& quit = GetParam();
    ExpectEnded(PlayGameProgram(quit.probe, "game_quit_cases.py", quit.argument), quit.seen);
}

constexpr const char* SpinEnded = "the game wrote 'spinning'\nended with status 0 after  s\na script was stopped\n";

const QuitCase quitCases[] = {
    {"SpinSigterm", SpinningProbe, "spin", SpinEnded},
    {"SpinSigint", SpinningProbe, "spin:SIGINT", SpinEnded},
    {"SpinWithTheDebugger", SpinningProbe, "spin-debugger", SpinEnded},
    {"SpinInCreate", SpinningCreateProbe, "spin", SpinEnded},
    {"SpinWithAClient", SpinningProbe, "spin-client", SpinEnded},
    {"SpinAfterAClientPausedIt", SpinningProbe, "spin-paused",
     "the game wrote 'spinning'\npaused\nthe client left\nended with status 0 after  s\na script was stopped\n"},
    {"EndlessDestructor", EndlessDestructorProbe, "endless-destructor",
     "the game wrote 'playing'\nended with status 0 after  s\na script was stopped\n"},
    {"EndlessDestructorWithTheDebugger", EndlessDestructorProbe, "endless-destructor-debugger",
     "the game wrote 'playing'\nended with status 0 after  s\na script was stopped\n"},
    {"ConsoleReadInUpdate", ConsoleReadingUpdateProbe, "console-read",
     "the game wrote 'reading'\nended with status 0 after  s\na script was stopped\n"},
    {"ConsoleReadInADestructor", ConsoleReadingDestructorProbe, "console-read-destructor",
     "the game wrote 'playing'\nended with status 0 after  s\na script was stopped\n"},
    {"ConsoleReadInAQuery", ConsoleReadingProbe, "console-read-query", "this.R: Line = \"read ''\"\nended with status 0 after  s\n"},
    {"LevelLoading", BreakableProbe, "loading", "the game wrote 'System Initialized'\nended with status 0 after  s\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, GameQuitCaseTest, testing::ValuesIn(quitCases),
                         [](const testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

constexpr const char* ThrowingInitializeProbe = R"(class Probe : MivraComponent
{
  function Initialize()
  {
    throw new Exception("stopped in Initialize"); // @throw
  }
}
)";

// A client that connects while an exception holds the game, which waited for a debugger, is told
// of the exception and where the game stands, as a client connected before would have been.
TEST(GameDebuggerTest, AClientThatComesDuringAnExceptionPauseIsToldOfIt) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    EXPECT_EQ(PlayCase(ThrowingInitializeProbe, "late-client"),
              "UpdateExplorer\nOutput 'Exception: stopped in Initialize\\n' at throw\nSetExecutionPoint at throw\nresumed\n");
}

// A number that a message member cannot hold, and a message with no value at all, are refused with
// the reason; nothing else comes of them.
TEST(GameDebuggerTest, NumbersBeyond32BitsAndBlankMessagesAreRefusedWithTheReason) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    const std::string tooLarge = " is larger than 4294967295.\n";
    EXPECT_EQ(PlayCase(BreakableProbe, "numbers"),
              "The debugger refused a \"ChangeBreakpoint\" message: its \"Line\"" + tooLarge +
                  "The debugger refused a \"ChangeBreakpoint\" message: its \"Line\"" + tooLarge +
                  "The debugger refused a \"ChangeBreakpoint\" message: its \"CodeHash\"" + tooLarge +
                  "The debugger refused a \"ViewExplorerItem\" message: its \"CodeHash\"" + tooLarge +
                  "The debugger refused a \"QueryExpression\" message: its \"QueryId\"" + tooLarge +
                  "The debugger could not read a message: it holds no JSON value.\n"
                  "The debugger could not read a message: it holds no JSON value.\n"
                  "nothing else\n");
}

// One object is let go at the end of a scope in the middle of Update, the other when Update
// returns; the destructor stops at its breakpoint each time.
constexpr const char* DestructorsProbe = R"(class Noisy
{
  var Name : String = "noisy";

  destructor()
  {
    this.Name = ""; // @destructor
  }
}

class Probe : MivraComponent
{
  var Frames : Integer = 0;

  function Update(dt : Real)
  {
    scope // @scope
    {
      var early = new Noisy();
    }
    this.Frames += 1; // @after-release
    var late = new Noisy();
  } // @end
}
)";

// A step out of a destructor stops in the call that let the object go, at what it runs next; when
// the object went as that call returned to the engine, there is no script caller to stop in, and
// the step runs on to the next breakpoint.
TEST(GameDebuggerTest, AStepOutOfADestructorStopsOnlyInTheCallThatLetTheObjectGo) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    const std::string atRelease = "Noisy.[Destructor]() at destructor from Probe.Update(dt : Real) at scope\n";
    EXPECT_EQ(PlayCase(DestructorsProbe, "step-out-of-destructor"),
              "stopped in " + atRelease + "StepOut stopped in Probe.Update(dt : Real) at after-release\n" +
                  "Resume stopped in Noisy.[Destructor]() at destructor from Probe.Update(dt : Real) at end\n" +
                  "StepOut stopped in " + atRelease);
}

// The debugger session of the guide to scripting the game: its script plays in the guide's level,
// and the client exchanges the guide's messages with the game. The game waits after its first
// frame until the client is connected, so that the session begins at the same point every time,
// and before it quits until the client is done with the session.
TEST(GameDebuggerTest, TheSessionOfTheGuideGoesAsTheGuideShowsIt) {
    ASSERT_TRUE(ClientLibraryIsThere()) << "the test needs Debian's python3-websockets";
    const ScriptDebuggerOn debuggerOn;
    const ScriptTest::GameFolder folder;
    std::string script;
    int messages = 0;
    for (const TestSupport::GuideBlock& block : TestSupport::GuideBlocks(TestSupport::ReadFile(ScriptTest::GameGuide))) {
        if (block.Is({"mivra", "debugger"})) script += block.text;
        if (block.Is({"json", "to-debugger"}) || block.Is({"json", "from-debugger"})) ++messages;
    }
    ASSERT_FALSE(script.empty());
    ScriptTest::UseGuideLevel(folder, script, "");
    const std::filesystem::path& here = folder.Path();
    const std::string arguments = " " + TestSupport::ShellQuoted(std::filesystem::absolute(ScriptTest::GameGuide).string()) + " " +
                                  TestSupport::ShellQuoted(here.string());
    // The client is connected once its handshake is through; the game takes the connection in on
    // the first script instruction after the debugger has switched its state's debug events on,
    // which it does just after the handshake. The game goes on only then, so that the exception
    // of the second frame never comes before the client is taken in.
    const auto connected = [&here] {
        return std::filesystem::exists(here / "connected") && ScriptSystem::Instance->GetState()->GetDebugEvents();
    };
    const ClientWait wait{connected, [&here] { return std::filesystem::exists(here / "done"); }};
    const Session session = PlayWhenThePortIsFree([&] {
        // An attempt that met another program on the port leaves its marks.
        std::filesystem::remove(here / "connected");
        std::filesystem::remove(here / "done");
        return PlayWithClient(folder, ClientCommand("guide_debugger_client.py", arguments), wait);
    });

    EXPECT_EQ(session.client, std::to_string(messages) + " messages as the guide shows them\n");
}

}  // namespace
