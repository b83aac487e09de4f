#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "DebuggerHarness.hpp"
#include "platform/os/DebugOutput.hpp"
#include "script/compiler/CompilationErrors.hpp"
#include "script/debugger/DebuggerEvent.hpp"
#include "script/debugger/json/JsonReader.hpp"
#include "script/library/console/Console.hpp"
#include "script/library/console/ConsoleEvent.hpp"
#include "script/types/Module.hpp"
#include "script/vm/ElapsedTimer.hpp"

// The debugger driven by a client over a real loopback connection, against scripts running on
// the test's thread: the protocol's answers, breakpoints and steps, pauses at exceptions, queries,
// and what it costs a state while no client is connected.

namespace Mivra {
namespace {

using Vorn::String;

// Lines are found by the markers at their ends.
const std::string Source = R"(class Box
{
  var Size : Integer = 3;
  var Label : String = "box";
  var Inner : Box = null;
  var Broken : Integer
  {
    get { throw new Exception("no size here"); }
  }
  var Quiet : String
  {
    get { return ""; }
  }
}

class Crate : Box
{
  var Weight : Real = 2.5;
  var Lid : Box = new Box();
}

class Chain
{
  var Items : Array[Integer] = new Array[Integer]() [4, 5];
  var Name : String = "chain";
  var Fresh : Chain
  {
    get { return new Chain(); }
  }
  var Self : Chain
  {
    get { return this; }
  }
}

class Program
{
  [Static]
  function Wait()
  {
    while (Console.ReadString() != "go") { }
  }

  [Static]
  function Loops()
  {
    Program.Wait();
    var i = 0;
    loop // @loop
    {
      i += 1; // @loop-body
      if (i == 2) { break; }
    }
    while (i < 5) { i += 1; } // @one-line
    Console.WriteLine("loops", i); // @after-loops
  }

  [Static]
  function Less(left : Integer, right : Integer) : Boolean
  {
    return left < right; // @compare
  }

  [Static]
  function Twice(n : Integer) : Integer
  {
    return n * 2; // @twice
  }

  [Static]
  function Add(left : Integer, right : Integer) : Integer
  {
    return left + right; // @add
  }

  [Static]
  function Nested()
  {
    Program.Wait();
    var sum = Program.Add(Program.Twice(1), 2); // @nested
    Console.WriteLine(sum); // @after-nested
    Console.WriteLine("end");
  }

  [Static]
  function Steps()
  {
    Program.Wait();
    var box = new Box();
    var values = new Array[Integer]() [2, 1];
    values.Sort(Program.Less); // @sort
    var first = Program.Twice(values.Get(0)); // @call
    Console.WriteLine(first);
    Console.WriteLine("done"); // @done
  }

  [Static]
  function Inspect()
  {
    var count = 7;
    var box = new Crate();
    var empty : Box = null;
    var matrix = Real4x4();
    matrix.M33 = 5.0;
    var action : delegate () = Program.Wait;
    var chain = new Chain();
    var nested = Program.Nest(1000);
    Program.Wait();
  }

  [Static]
  function Nest(depth : Integer) : Array[any]
  {
    var head = new Array[any]();
    for (var i = 1; i < depth; ++i)
    {
      var array = new Array[any]();
      array.Add(head);
      head = array;
    }
    return head;
  }

  [Static]
  function Fail()
  {
    var empty : Box = null;
    Console.WriteLine(empty.Size); // @fail
  }

  [Static]
  function Slow()
  {
    timeout (1)
    {
      Program.Wait();
    }
  }

  [Static]
  function Spin()
  {
    var spins = 0;
    while (Console.ReadString() != "go") { spins += 1; }
  }

  [Static]
  function Hold()
  {
    var endless = new Endless();
    Program.Wait();
  }
}

class Endless
{
  var Value : Integer
  {
    get
    {
      Console.WriteLine("looping");
      var i = 0;
      timeout (100000) { while (i >= 0) { i = (i + 1) % 1000; } }
      return i;
    }
  }
}
)";

int32_t LineOf(const std::string& marker) {
    size_t at = Source.find("// @" + marker + "\n");
    EXPECT_NE(at, std::string::npos) << marker;
    int32_t line = 1;
    for (size_t i = 0; i < at; ++i) line += Source[i] == '\n' ? 1 : 0;
    return line;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string CodeData(uint32_t hash) { return "\"CodeData\": {\"CodeHash\": " + std::to_string(hash) + "}"; }

std::string Breakpoint(uint32_t hash, int32_t line, const char* action = "Add") {
    return Message("ChangeBreakpoint",
                   CodeData(hash) + ", \"Line\": " + std::to_string(line) + ", \"Action\": " + Quoted(action));
}

// Sends a request that is answered, and waits for the answer: every message sent before it has
// been handled then.
void Sync(DebuggerClient& client, uint32_t hash) {
    client.SendMessage(Message("ViewExplorerItem", CodeData(hash)));
    EXPECT_EQ(TypeOf(client.Await("ShowCodeEntry")), "ShowCodeEntry");
}

// The line of a "SetExecutionPoint"; -1 when the message is another one or none came.
int32_t StoppedAt(const std::string& message) {
    if (TypeOf(message) != "SetExecutionPoint") return -1;
    return std::stoi(MemberOf(message, "Line"));
}

// Waits until the condition holds, which the script thread brings about; the time limit only
// catches a hang.
template <typename Condition>
void WaitUntil(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Whether the debugger has begun a pause since it was made.
class PauseSeen : public EventHandler {
public:
    explicit PauseSeen(Debugger& debugger) {
        ConnectMemberFunction(&debugger, DebuggerEventName::Pause(), &PauseSeen::OnPause, this);
    }
    void OnPause(DebuggerEvent*) { seen = true; }

    std::atomic<bool> seen{false};
};

// Resumes with the command and answers the line of the next stop.
int32_t Continue(DebuggerClient& client, const char* command) {
    client.SendMessage(Message(command));
    EXPECT_EQ(TypeOf(client.NextMessage()), "ClearExecutionPoint");
    return StoppedAt(client.Await("SetExecutionPoint"));
}

// One entry of a query's "Values".
struct Entry {
    std::string property;
    std::string value;
    bool expandable;

    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Entry& entry) {
    return stream << "{" << entry.property << ", " << entry.value << ", " << entry.expandable << "}";
}

std::vector<Entry> ValuesOf(const std::string& reply) {
    CompilationErrors errors;
    std::unique_ptr<JsonValue> root =
        JsonReader::Read(&errors, String(reply.data(), static_cast<uint32_t>(reply.size())), String("Reply"), nullptr);
    std::vector<Entry> entries;
    if (root == nullptr || root->FindMember(String("Values")) == nullptr) return entries;
    for (const JsonValue* value : root->FindMember(String("Values"))->Elements) {
        String property = value->GetStringMember(String("Property"), String());
        String text = value->GetStringMember(String("Value"), String());
        entries.push_back({std::string(property.Data(), property.Size()), std::string(text.Data(), text.Size()),
                           value->FindMember(String("Expandable"))->Integer != 0});
    }
    return entries;
}

// A message that cannot be read is answered with an "Output" that says why; a message that can
// be read but asks for nothing the debugger knows is ignored.
TEST(DebuggerTest, AnswersTheExplorerAndCodeRequestsAndWhyAMessageCannotBeRead) {
    std::unique_ptr<ExecutableState> twin;
    DebuggerHost host(Source);
    // A second state of the same library: its code entry is the same and is listed once.
    Module module;
    module.PushBack(host.library);
    twin.reset(module.Link());
    host.debugger->AddState(twin.get());
    uint32_t hash = host.CodeHash();
    std::string h = std::to_string(hash);

    EXPECT_TRUE(RunWithClient(host, "Wait", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        EXPECT_EQ(client.NextMessage(), "\n{\n  \"MessageType\": \"UpdateExplorer\", \n  \"Roots\": \n  [\n    {"
                                        "\n      \"Id\": " + h + ", \n      \"Name\": \"Session.mv\", "
                                        "\n      \"CodeData\": \n      {\n        \"CodeHash\": " + h +
                                        "\n      }\n    }\n  ]\n}");
        // Each reason as the reply's JSON writes it.
        const struct {
            std::string message;
            const char* why;
        } unreadable[] = {
            {"not JSON ~", "line 1, character 1: 'not' has no place in JSON."},
            {Message("ViewExplorerItem", "\"CodeData\": {\"CodeHash\": -1}"),
             "line 1, character 62: '-' has no place in JSON."},
            {Message("Resume", "\"Note\": \"\\q\""),
             "line 1, character 35: An invalid escape sequence '\\\\q' was used in a string literal."},
            {std::string(1 << 20, '['), "it takes 1048576 bytes, and a message may take at most 65536."},
            {std::string(300, '[') + Message("ViewExplorerItem", CodeData(hash)),
             "line 1, character 257: '[' opens more nested arrays and objects than the reader takes."},
        };
        for (const auto& refused : unreadable) {
            client.SendMessage(refused.message);
            EXPECT_EQ(client.NextMessage(), "\n{\n  \"MessageType\": \"Output\", \n  \"Text\": \"The debugger could not read a "
                                            "message: " + std::string(refused.why) + "\\n\"\n}");
        }
        const std::string ignored[] = {
            "[1, 2]",
            "\"ViewExplorerItem\"",
            Message("Unknown"),
            Message("ViewExplorerItem"),
            Message("ViewExplorerItem", CodeData(hash + 1)),
            Message("ViewExplorerItem", "\"CodeData\": {\"CodeHash\": " + h + ".0}"),
            Message("ViewExplorerItem", "\"CodeData\": " + h),
            Message("ChangeBreakpoint", "\"Line\": 3, \"Action\": \"Add\""),
            Message("QueryExpression", "\"Expression\": null"),
        };
        for (const std::string& message : ignored) client.SendMessage(message);
        client.SendMessage(Message("ViewExplorerItem", CodeData(hash)));
        std::string code;
        for (char c : Source) code += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
        // The query with a null expression is answered as the empty one; nothing else is.
        EXPECT_EQ(TypeOf(client.NextMessage()), "QueryResult");
        EXPECT_EQ(client.NextMessage(), "\n{\n  \"MessageType\": \"ShowCodeEntry\", \n  \"Origin\": \"Session.mv\", "
                                        "\n  \"Code\": \"" + code + "\", \n  \"CodeData\": \n  {\n    \"CodeHash\": " +
                                        h + "\n  }\n}");
    }));
}

TEST(DebuggerTest, OutputNamesTheScriptLocationOfTheWriteWhenThereIsOne) {
    DebuggerHost host(Source);
    uint32_t hash = host.CodeHash();
    std::atomic<bool> scriptDone{false};
    std::thread client([&] {
        DebuggerClient session(host.Port());
        ASSERT_TRUE(session.Open());
        EXPECT_EQ(TypeOf(session.NextMessage()), "UpdateExplorer");
        host.Release();
        EXPECT_EQ(session.Await("Output"),
                  "\n{\n  \"MessageType\": \"Output\", \n  \"Text\": \"loops, 5\\n\", \n  \"Origin\": \"Session.mv\", "
                  "\n  \"Line\": " + std::to_string(LineOf("after-loops")) + ", \n  \"CodeData\": \n  {"
                  "\n    \"CodeHash\": " + std::to_string(hash) + "\n  }\n}");
        WaitUntil([&] { return scriptDone.load(); });
        EXPECT_EQ(session.Await("Output"), "\n{\n  \"MessageType\": \"Output\", \n  \"Text\": \"from the host\"\n}");
    });
    EXPECT_TRUE(host.Run("Loops"));
    scriptDone = true;
    RaiseConsoleWrite(String("from the host"));
    client.join();
}

// A breakpoint on the line of "loop" is hit on entry, before each further iteration and after the
// break; one on a loop written on one line only when execution comes to that line.
TEST(DebuggerTest, BreakpointsStopWhereExecutionComesToTheirLine) {
    DebuggerHost host(Source);
    uint32_t hash = host.CodeHash();
    EXPECT_TRUE(RunWithClient(host, "Loops", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        client.SendMessage(Breakpoint(hash, LineOf("loop")));
        client.SendMessage(Breakpoint(hash, LineOf("one-line")));
        client.SendMessage(Breakpoint(hash + 1, LineOf("loop-body")));
        // Only "Add" exactly adds; anything else removes.
        client.SendMessage(Breakpoint(hash, LineOf("after-loops")));
        client.SendMessage(Breakpoint(hash, LineOf("after-loops"), "add"));
        Sync(client, hash);
        host.Release();
        EXPECT_EQ(StoppedAt(client.Await("SetExecutionPoint")), LineOf("loop"));
        EXPECT_EQ(Continue(client, "Resume"), LineOf("loop"));
        EXPECT_EQ(Continue(client, "Resume"), LineOf("loop"));
        EXPECT_EQ(Continue(client, "Resume"), LineOf("one-line"));
        client.SendMessage(Message("Resume"));
        EXPECT_EQ(TypeOf(client.NextMessage()), "ClearExecutionPoint");
        EXPECT_EQ(TypeOf(client.NextMessage()), "Output");
    }));
}

// The call stack lists the newest frame first, a native frame with its text and language only.
// A step over the last line of a function stops in the caller; a step out of the outermost
// script frame waits for a breakpoint.
TEST(DebuggerTest, StepsAcrossNativeFramesAndOutOfTheOutermostFrame) {
    DebuggerHost host(Source);
    uint32_t hash = host.CodeHash();
    std::string h = std::to_string(hash);
    EXPECT_TRUE(RunWithClient(host, "Steps", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        client.SendMessage(Breakpoint(hash, LineOf("compare")));
        Sync(client, hash);
        host.Release();
        std::string compare = std::to_string(LineOf("compare"));
        EXPECT_EQ(client.Await("SetExecutionPoint"),
                  "\n{\n  \"MessageType\": \"SetExecutionPoint\", \n  \"Line\": " + compare +
                      ", \n  \"CodeData\": \n  {\n    \"CodeHash\": " + h + "\n  }, \n  \"CallStack\": \n  ["
                      "\n    {\n      \"Text\": \"Program.Less(left : Integer, right : Integer) : Boolean\", "
                      "\n      \"Language\": \"Mivra\", \n      \"Line\": " + compare + ", "
                      "\n      \"CodeData\": \n      {\n        \"CodeHash\": " + h + "\n      }\n    }, "
                      "\n    {\n      \"Text\": \"Array[Integer].Sort(compare : delegate (left : Integer, right : Integer) : Boolean)\", \n      \"Language\": \"Native\"\n    }, "
                      "\n    {\n      \"Text\": \"Program.Steps()\", \n      \"Language\": \"Mivra\", "
                      "\n      \"Line\": " + std::to_string(LineOf("sort")) + ", \n      \"CodeData\": \n      {"
                      "\n        \"CodeHash\": " + h + "\n      }\n    }\n  ]\n}");
        client.SendMessage(Breakpoint(hash, LineOf("compare"), "Remove"));
        client.SendMessage(Breakpoint(hash, LineOf("twice")));
        EXPECT_EQ(Continue(client, "Resume"), LineOf("twice"));
        EXPECT_EQ(Continue(client, "StepOver"), LineOf("call"));
        // Stopped where the caller takes the returned value: the getters a query runs leave it.
        client.SendMessage(Message("QueryExpression", "\"Expression\": \"box\", \"QueryId\": 1"));
        EXPECT_EQ(ValuesOf(client.Await("QueryResult")).size(), 5u);
        client.SendMessage(Breakpoint(hash, LineOf("done")));
        EXPECT_EQ(Continue(client, "StepOut"), LineOf("done"));
        client.SendMessage(Message("Resume"));
    }));
    EXPECT_EQ(host.output, "2\ndone\n");
}

// A call's frame is pushed before its arguments are evaluated, and only frames that have started
// count for the depth of a step: a step over a line runs through every call its arguments make,
// and a step out of the outermost script frame runs on.
TEST(DebuggerTest, StepsCountOnlyTheFramesThatHaveStarted) {
    DebuggerHost host(Source);
    uint32_t hash = host.CodeHash();
    EXPECT_TRUE(RunWithClient(host, "Nested", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        client.SendMessage(Breakpoint(hash, LineOf("nested")));
        Sync(client, hash);
        host.Release();
        EXPECT_EQ(StoppedAt(client.Await("SetExecutionPoint")), LineOf("nested"));
        client.SendMessage(Breakpoint(hash, LineOf("nested"), "Remove"));
        EXPECT_EQ(Continue(client, "StepIn"), LineOf("twice"));
        EXPECT_EQ(Continue(client, "StepOut"), LineOf("nested"));
        EXPECT_EQ(Continue(client, "StepOver"), LineOf("after-nested"));
        client.SendMessage(Message("StepOut"));
        EXPECT_EQ(TypeOf(client.NextMessage()), "ClearExecutionPoint");
        EXPECT_EQ(MemberOf(client.NextMessage(), "Text"), "\"4\\n\"");
        EXPECT_EQ(MemberOf(client.NextMessage(), "Text"), "\"end\\n\"");
    }));
    EXPECT_EQ(host.output, "4\nend\n");
}

// Queries read the live variables of the running script and the properties of their values,
// own class first; a getter's exception becomes its text, and a property with empty text is
// left out. A path through null, or through a getter that throws, gives nothing.
TEST(DebuggerTest, QueriesReadVariablesAndTheirProperties) {
    DebuggerHost host(Source);
    EXPECT_TRUE(RunWithClient(host, "Inspect", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        EXPECT_EQ(TypeOf(client.NextMessage()), "UpdateExplorer");
        auto query = [&](const std::string& expression, const char* queryId = "1") {
            client.SendMessage(
                Message("QueryExpression", "\"Expression\": " + Quoted(expression) + ", \"QueryId\": " + queryId));
            return client.Await("QueryResult");
        };
        // Messages are answered between any two instructions: the queries wait until the script
        // has made its variables, which a slow build takes a while to do.
        ASSERT_TRUE(host.AwaitScriptWaiting());
        EXPECT_EQ(query("count", "4294967295"),
                  "\n{\n  \"MessageType\": \"QueryResult\", \n  \"QueryId\": -1, \n  \"Expression\": \"count\", "
                  "\n  \"Values\": \n  [\n    {\n      \"Property\": \"count\", \n      \"Value\": \"7\", "
                  "\n      \"Expandable\": false\n    }\n  ]\n}");
        const std::vector<Entry> boxProperties = {{"Size", "3", false},   {"Label", "box", true},
                                                  {"Inner", "(null) Box", true}, {"Broken", "no size here", false}};
        std::vector<Entry> box = {{"box", "Crate", false}, {"Weight", "2.5", false}, {"Lid", "Box", true}};
        box.insert(box.end(), boxProperties.begin(), boxProperties.end());
        EXPECT_EQ(ValuesOf(query("box")), box);
        EXPECT_EQ(ValuesOf(query("box.Lid")), boxProperties);
        EXPECT_EQ(ValuesOf(query("box..Lid")), boxProperties);
        const char* empty[] = {"", "nothing", "box.Inner", "box.Inner.Size", "box.Broken", "box.Missing", ".box",
                               "empty.Size"};
        for (const char* expression : empty) EXPECT_EQ(ValuesOf(query(expression)), std::vector<Entry>{}) << expression;
        // Values larger than an Any, and a delegate, are held whole.
        std::vector<Entry> matrix = ValuesOf(query("matrix"));
        ASSERT_EQ(matrix.size(), 20u);
        EXPECT_EQ(matrix[0], (Entry{"matrix", "[(0, 0, 0, 0), (0, 0, 0, 0), (0, 0, 0, 0), (0, 0, 0, 5)]", false}));
        EXPECT_EQ(matrix[19], (Entry{"M33", "5", false}));
        EXPECT_EQ(ValuesOf(query("action")).size(), 1u);
        // Arrays nested deeper than array texts go are written as a marker there.
        std::vector<Entry> nested = ValuesOf(query("nested"));
        ASSERT_FALSE(nested.empty());
        EXPECT_EQ(nested[0].value, std::string(64, '[') + "[...]" + std::string(64, ']'));
        // A getter may give the object it is called on, or a value that only the value before it
        // in the path holds: each value of the path lives until the reply is written.
        std::vector<Entry> chain = ValuesOf(query("chain"));
        ASSERT_EQ(chain.size(), 5u);
        chain.erase(chain.begin());
        for (const char* expression : {"chain.Self", "chain.Fresh.Self", "chain.Fresh.Self.Self"})
            EXPECT_EQ(ValuesOf(query(expression)), chain) << expression;
        const struct {
            const char* expression;
            const char* sameAs;
        } ranges[] = {
            {"chain.Items.All.All", "chain.Items.All"},
            {"chain.Fresh.Self.Items.All.All", "chain.Items.All"},
            {"chain.Fresh.Name.All.All", "chain.Name.All"},
        };
        // Compared as written: a string range's end reads as a NUL character.
        const auto valuesText = [&](const std::string& expression) {
            std::string reply = query(expression);
            return reply.substr(std::min(reply.size(), reply.find("\"Values\"")));
        };
        for (const auto& range : ranges) {
            std::string expected = valuesText(range.sameAs);
            EXPECT_NE(expected.find("\"Property\""), std::string::npos) << range.sameAs;
            EXPECT_EQ(valuesText(range.expression), expected) << range.expression;
        }
    }));
}

// A backlog of queries is answered a share at a time, while the script runs on between the
// shares: the replies show the script's progress. A machine fast enough to answer a whole backlog
// within one share shows none, so backlogs twice as long follow until one spans shares; the
// longest is far more than any share answers.
TEST(DebuggerTest, ABacklogOfQueriesLeavesTheScriptRunning) {
    constexpr int FirstBacklog = 16;
    constexpr int LongestBacklog = 4096;
    DebuggerHost host(Source);
    EXPECT_TRUE(RunWithClient(host, "Spin", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        EXPECT_EQ(TypeOf(client.NextMessage()), "UpdateExplorer");
        ASSERT_TRUE(host.AwaitScriptWaiting());
        const std::string query = WebSocketTestClient::MaskedFrame(1, Message("QueryExpression", "\"Expression\": \"spins\""));
        bool progressed = false;
        for (int queries = FirstBacklog; !progressed && queries <= LongestBacklog; queries *= 2) {
            std::string backlog;
            for (int i = 0; i < queries; ++i) backlog += query;
            client.Send(backlog);
            std::vector<int> spins;
            for (int i = 0; i < queries; ++i) {
                std::vector<Entry> values = ValuesOf(client.Await("QueryResult"));
                ASSERT_EQ(values.size(), 1u) << "reply " << i << " of " << queries;
                spins.push_back(std::stoi(values[0].value));
            }
            progressed = spins.front() < spins.back();
        }
        EXPECT_TRUE(progressed) << "the script did not run while a backlog of " << LongestBacklog << " queries was answered";
    }));
}

// The host's quit test, which a test sets.
std::atomic<bool> quitAsked{false};
bool QuitAsked() { return quitAsked; }

// A quit ends a pause as "Resume" would; from then on nothing pauses: neither a breakpoint nor
// an exception.
TEST(DebuggerTest, AQuitEndsAPauseAndNothingPausesAfterIt) {
    quitAsked = false;
    DebuggerHost host(Source);
    host.debugger->SetQuitTest(&QuitAsked);
    uint32_t hash = host.CodeHash();
    PauseSeen paused(*host.debugger);

    EXPECT_TRUE(RunWithClient(host, "Loops", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        client.SendMessage(Breakpoint(hash, LineOf("loop-body")));
        client.SendMessage(Breakpoint(hash, LineOf("after-loops")));
        Sync(client, hash);
        host.Release();
        EXPECT_EQ(StoppedAt(client.Await("SetExecutionPoint")), LineOf("loop-body"));
        quitAsked = true;
        EXPECT_EQ(TypeOf(client.NextMessage()), "ClearExecutionPoint");
        // The loop's second round and the line after it run through their breakpoints.
        EXPECT_EQ(TypeOf(client.NextMessage()), "Output");
    }));
    EXPECT_EQ(host.output, "loops, 5\n");

    // Without a client, an exception is reported and the call ends at once.
    testing::internal::CaptureStderr();
    paused.seen = false;
    EXPECT_FALSE(host.Run("Fail"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(paused.seen);
}

TEST(DebuggerTest, AQuitEndsAnExceptionPauseThatWaitsForAClient) {
    quitAsked = false;
    DebuggerHost host(Source);
    host.debugger->SetQuitTest(&QuitAsked);
    PauseSeen paused(*host.debugger);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunWithClient(host, "Fail", [&] {
        WaitUntil([&] { return paused.seen.load(); });
        EXPECT_TRUE(paused.seen);
        quitAsked = true;
    }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("it waits for a debugger"), std::string::npos);
}

// A clock that moves on a millisecond at each reading.
std::atomic<int64_t> tickingMilliseconds{0};
int64_t TickingClock() { return ++tickingMilliseconds; }

// Asks the host to quit once it is armed and the script writes the line.
class QuitOnWrite : public EventHandler {
public:
    explicit QuitOnWrite(const char* line) : line(line) {
        ConnectMemberFunction(&ConsoleEventHandler(), String("ConsoleWrite"), &QuitOnWrite::OnWrite, this);
    }
    void OnWrite(ConsoleEvent* event) {
        if (armed && event->Text == line) quitAsked = true;
    }

    std::atomic<bool> armed{false};

private:
    String line;
};

// A query's second holds all the script code it runs, whatever time-out blocks that code opens,
// and the host's quit ends that code while it runs. The state's clock moves on a millisecond at
// each reading: the quit ends the query long before its second has passed on that clock.
TEST(DebuggerTest, AQuerysSecondHoldsTheTimeOutsItsGettersOpenAndAQuitEndsThem) {
    quitAsked = false;
    DebuggerHost host(Source);
    host.debugger->SetQuitTest(&QuitAsked);
    host.state->Timer = ElapsedTimer(&TickingClock);
    QuitOnWrite quitWhenLooping("looping\n");

    EXPECT_TRUE(RunWithClient(host, "Hold", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        EXPECT_EQ(TypeOf(client.NextMessage()), "UpdateExplorer");
        auto query = [&] {
            client.SendMessage(Message("QueryExpression", "\"Expression\": \"endless\", \"QueryId\": 1"));
            return ValuesOf(client.Await("QueryResult"));
        };
        const std::vector<Entry> expired = {
            {"endless", "Endless", false},
            {"Value", "Exceeded the allowed execution time of 1 second(s). Use the timeout statement to increase allowed time",
             false}};
        // The queries wait until the script has made its variable.
        ASSERT_TRUE(host.AwaitScriptWaiting());
        EXPECT_EQ(query(), expired);
        quitWhenLooping.armed = true;
        const int64_t before = tickingMilliseconds;
        const std::vector<Entry> stopped = {{"endless", "Endless", false},
                                            {"Value", ExecutableState::StoppedByHostMessage, false}};
        EXPECT_EQ(query(), stopped);
        EXPECT_LT(tickingMilliseconds - before, int64_t{Debugger::QueryTimeoutSeconds} * 1000);
    }));
    EXPECT_TRUE(quitAsked);
}

// With no client connected, an unhandled exception holds the state and says where a debugger
// can connect; a client that connects then learns of the code, of the exception and where it
// holds the state, and its Resume lets the exception end the call.
TEST(DebuggerTest, AnUnhandledExceptionWaitsForAClient) {
    DebuggerHost host(Source);
    PauseSeen paused(*host.debugger);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunWithClient(host, "Fail", [&] {
        WaitUntil([&] { return paused.seen.load(); });
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        EXPECT_EQ(TypeOf(client.NextMessage()), "UpdateExplorer");
        std::string output = client.NextMessage();
        EXPECT_EQ(TypeOf(output), "Output");
        EXPECT_EQ(MemberOf(output, "Line"), MemberOf(client.Await("SetExecutionPoint"), "Line"));
        client.SendMessage(Message("Resume"));
        EXPECT_EQ(TypeOf(client.NextMessage()), "ClearExecutionPoint");
    }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The script stopped at an unhandled exception; it waits for a debugger on 127.0.0.1:" +
                  std::to_string(host.Port()) + ".\n");
}

// A client that goes away while the state is paused ends the pause and takes its breakpoints
// with it.
TEST(DebuggerTest, AClientThatGoesAwayResumesTheStateAndForgetsItsBreakpoints) {
    DebuggerHost host(Source);
    uint32_t hash = host.CodeHash();
    EXPECT_TRUE(RunWithClient(host, "Loops", [&] {
        DebuggerClient client(host.Port());
        ASSERT_TRUE(client.Open());
        client.SendMessage(Breakpoint(hash, LineOf("loop-body")));
        Sync(client, hash);
        host.Release();
        EXPECT_EQ(StoppedAt(client.Await("SetExecutionPoint")), LineOf("loop-body"));
        client.Reset();
    }));
    EXPECT_EQ(host.output, "loops, 5\n");
}

// The per-instruction hook runs only while a client is connected.
TEST(DebuggerTest, TheHookIsOnOnlyWhileAClientIsConnected) {
    DebuggerHost host(Source);
    ExecutableState& state = *host.state;
    EXPECT_FALSE(state.GetDebugEvents());
    EXPECT_TRUE(RunWithClient(host, "Wait", [&] {
        EXPECT_FALSE(state.GetDebugEvents());
        {
            DebuggerClient client(host.Port());
            ASSERT_TRUE(client.Open());
            EXPECT_EQ(TypeOf(client.NextMessage()), "UpdateExplorer");
            EXPECT_TRUE(state.GetDebugEvents());
        }
        WaitUntil([&] { return !state.GetDebugEvents(); });
        EXPECT_FALSE(state.GetDebugEvents());
    }));
}

// Destroying the debugger closes the client's connection and lets the state run unwatched.
TEST(DebuggerTest, DestroyingTheDebuggerEndsTheSessionAndTheWatch) {
    DebuggerHost host(Source);
    DebuggerClient client(host.Port());
    EXPECT_TRUE(RunWithClient(host, "Wait", [&] {
        ASSERT_TRUE(client.Open());
        EXPECT_EQ(TypeOf(client.NextMessage()), "UpdateExplorer");
    }));
    EXPECT_TRUE(host.state->GetDebugEvents());
    host.debugger.reset();
    EXPECT_TRUE(client.WaitForEndOfStream());
    EXPECT_FALSE(host.state->GetDebugEvents());
    EXPECT_FALSE(host.state->TimeoutsLifted);
}

// A watched state's time-outs never expire: a script may stand paused for any time.
TEST(DebuggerTest, TimeoutsOfAWatchedStateNeverExpire) {
    DebuggerHost host(Source);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        host.Release();
    });
    EXPECT_TRUE(host.Run("Slow"));
    releaser.join();
}

// The debugger answers this machine only: it listens on the loopback address, and refuses a
// web page of another site that a browser would connect with.
TEST(DebuggerTest, ListensForThisMachineOnly) {
    DebuggerHost host(Source);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(host.debugger->Server().Listener().ListeningSocket().Handle(), reinterpret_cast<sockaddr*>(&address),
                &length);
    EXPECT_EQ(ntohl(address.sin_addr.s_addr), INADDR_LOOPBACK);

    auto request = [](const std::string& origin) {
        return "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nOrigin: " + origin +
               "\r\nSec-WebSocket-Key: " + WebSocketTestClient::SampleKey + "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    };
    DebuggerClient foreign(host.Port());
    foreign.Send(request("http://example.com"));
    EXPECT_EQ(foreign.ReceiveHandshakeReply(), "");
    DebuggerClient local(host.Port());
    local.Send(request("http://localhost:8080"));
    EXPECT_EQ(local.ReceiveHandshakeReply().rfind("HTTP/1.1 101 Switching Protocols\r\n", 0), 0u);
}

// A port in use leaves the debugger unreachable: the reason goes to the debug output, and an
// exception then does not wait for a client that cannot come.
TEST(DebuggerTest, AFailedListenIsReportedAndHoldsNothing) {
    DebuggerHost first(Source);
    std::string debugOutput;
    Platform::SetDebugOutputSink([&](const char* text) { debugOutput += text; });
    DebuggerHost blocked(Source, first.Port());
    Platform::SetDebugOutputSink(nullptr);
    EXPECT_EQ(blocked.Port(), 0);
    EXPECT_EQ(debugOutput, "The script debugger cannot listen on 127.0.0.1 port " + std::to_string(first.Port()) +
                               ": Address already in use\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(blocked.Run("Fail"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace Mivra
