// Common patterns of game scripts run by mivra-run as a whole process, against the same work run
// by the Lua 5.4 interpreter as a whole process, in one run: arrays of object handles, many
// small objects, HashMaps of Integers filled in order and churned, a HashMap of Strings, the
// empty program (start-up), compiling a large source (against luac5.4 -p on the same classes),
// destruction that cascades through destructors, and delegate calls. Each benchmark reports the
// peak resident memory of its process. scripts/benchmark-figures prints the ratios.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "CheckedPrograms.hpp"

extern char** environ;

namespace {

// The Lua programs are written as Lua programmers would write them; totals wrap at 32 bits as
// the script's Integers do, and both print the same line.
struct Pattern {
    std::string Name;
    std::string Script;
    std::string Lua;
};

// Chains of links made and dropped: count chains of the length. Each link's destructor lets go of
// the next one, whose destruction then runs inside it; in Lua, each link's finalizer does.
Pattern Destruction(const std::string& name, int count, int length) {
    const std::string chains = std::to_string(count), links = std::to_string(length);
    return {name, R"(
class Link
{
  var Next : Link = null;
  destructor() { this.Next = null; }
}

class Program
{
  [Static]
  function Chain(length : Integer) : Link
  {
    var head = new Link();
    for (var i = 1; i < length; ++i)
    {
      var link = new Link();
      link.Next = head;
      head = link;
    }
    return head;
  }

  [Static]
  function Main()
  {
    for (var i = 0; i < )" + chains + R"(; ++i) { var chain = Program.Chain()" + links + R"(); }
    Console.WriteLine("done");
  }
}
)", R"(
local ends = {__gc = function(link) link.next = false end}
local function chain(length)
  local head = setmetatable({next = false}, ends)
  for i = 2, length do head = setmetatable({next = head}, ends) end
  return head
end
for i = 1, )" + chains + R"( do local c = chain()" + links + R"() end
print('done')
)"};
}

const Pattern FixedPatterns[] = {
    {"empty", R"(
class Program
{
  [Static]
  function Main() { }
}
)", ""},
    {"arrays", R"(
class Thing
{
  var Value : Integer = 0;
}

class Program
{
  [Static]
  function Main()
  {
    var total = 0;
    for (var round = 0; round < 10; ++round)
    {
      var things = new Array[Thing]();
      for (var i = 0; i < 90000; ++i)
      {
        var thing = new Thing();
        thing.Value = i;
        things.Add(thing);
      }
      for (var i = 0; i < 90000; ++i) { total += things.Get(i).Value; }
      for (var i = 0; i < 90000; i += 2) { things.Set(i, null); }
      things.Clear();
    }
    Console.WriteLine(total);
  }
}
)", R"(
local total = 0
for round = 0, 9 do
  local things = {}
  for i = 0, 89999 do
    local thing = {value = 0}
    thing.value = i
    things[#things + 1] = thing
  end
  for i = 1, 90000 do total = (total + things[i].value) & 0xFFFFFFFF end
  for i = 1, 90000, 2 do things[i] = false end
  things = {}
end
if total >= 0x80000000 then total = total - 0x100000000 end
print(total)
)"},
    {"objects", R"(
class Pair
{
  var First : Integer = 0;
  var Second : Integer = 0;
}

class Program
{
  [Static]
  function Main()
  {
    var total = 0;
    for (var i = 0; i < 1000000; ++i)
    {
      var pair = new Pair();
      pair.First = i;
      pair.Second = 1;
      total += pair.First & 7;
    }
    Console.WriteLine(total);
  }
}
)", R"(
local total = 0
for i = 0, 999999 do
  local pair = {first = 0, second = 0}
  pair.first = i
  pair.second = 1
  total = total + (pair.first & 7)
end
print(total)
)"},
    {"map_ordered", R"(
class Program
{
  [Static]
  function Main()
  {
    var map = new HashMap[Integer, Integer]();
    for (var i = 0; i < 1000000; ++i) { map.Add(i, i); }
    var total = 0;
    for (var i = 0; i < 1000000; ++i) { total += map.GetOrError(i); }
    Console.WriteLine(total, map.Count);
  }
}
)", R"(
local map, count = {}, 0
for i = 0, 999999 do
  if map[i] ~= nil then error('present') end
  map[i] = i
  count = count + 1
end
local total = 0
for i = 0, 999999 do total = (total + map[i]) & 0xFFFFFFFF end
if total >= 0x80000000 then total = total - 0x100000000 end
print(total .. ', ' .. count)
)"},
    {"map_churn", R"(
class Program
{
  [Static]
  function Main()
  {
    var map = new HashMap[Integer, Integer]();
    for (var i = 0; i < 1000; ++i) { map.Add(i, i); }
    var total = 0;
    for (var i = 0; i < 1000000; ++i)
    {
      total += map.GetOrError(i);
      map.RemoveOrError(i);
      map.Add(i + 1000, i + 1000);
    }
    Console.WriteLine(total, map.Count);
  }
}
)", R"(
local map, count = {}, 0
for i = 0, 999 do map[i] = i count = count + 1 end
local total = 0
for i = 0, 999999 do
  local v = map[i]
  if v == nil then error('absent') end
  total = (total + v) & 0xFFFFFFFF
  map[i] = nil
  if map[i + 1000] ~= nil then error('present') end
  map[i + 1000] = i + 1000
end
if total >= 0x80000000 then total = total - 0x100000000 end
print(total .. ', ' .. count)
)"},
    {"map_strings", R"(
class Program
{
  [Static]
  function Main()
  {
    var keys = new Array[String]();
    for (var i = 0; i < 100000; ++i) { keys.Add("key`i`"); }
    var map = new HashMap[String, Integer]();
    for (var i = 0; i < 100000; ++i) { map.Add(keys.Get(i), i); }
    var total = 0;
    for (var pass = 0; pass < 5; ++pass)
    {
      for (var i = 0; i < 100000; ++i) { total += map.GetOrError(keys.Get(i)); }
    }
    Console.WriteLine(total, map.Count);
  }
}
)", R"(
local keys = {}
for i = 0, 99999 do keys[i + 1] = 'key' .. i end
local map, count = {}, 0
for i = 0, 99999 do
  local k = keys[i + 1]
  if map[k] ~= nil then error('present') end
  map[k] = i
  count = count + 1
end
local total = 0
for pass = 1, 5 do
  for i = 1, 100000 do total = (total + map[keys[i]]) & 0xFFFFFFFF end
end
if total >= 0x80000000 then total = total - 0x100000000 end
print(total .. ', ' .. count)
)"},
    {"delegates", R"(
class Counter
{
  var Count : Integer = 0;

  function Add(amount : Integer) { this.Count += amount; }
}

class Program
{
  [Static]
  function Main()
  {
    var counter = new Counter();
    var add : delegate (amount : Integer) = counter.Add;
    for (var i = 0; i < 3000000; ++i) { add(1); }
    for (var i = 0; i < 1000000; ++i)
    {
      var made : delegate (amount : Integer) = counter.Add;
      made(2);
    }
    Console.WriteLine(counter.Count);
  }
}
)", R"(
local Counter = {}
Counter.__index = Counter
function Counter:add(amount) self.count = self.count + amount end
local counter = setmetatable({count = 0}, Counter)
local add = function(amount) counter:add(amount) end
for i = 1, 3000000 do add(1) end
for i = 1, 1000000 do
  local made = function(amount) counter:add(amount) end
  made(2)
end
print(counter.count)
)"},
};

// The classes of the compiled source, about 1.1 MB of the language and the same functions in Lua.
constexpr int CompiledClasses = 1100;

// Every pattern but the compiled source, in the order they run.
const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> all(std::begin(FixedPatterns), std::end(FixedPatterns));
        all.push_back(Destruction("destroy_pairs", 300000, 2));
        all.push_back(Destruction("destroy_tens", 60000, 10));
        all.push_back(Destruction("destroy_long", 10, 60000));
        return all;
    }();
    return patterns;
}

// A folder of its own under the system's temporary folder that holds the programs, removed at
// the end; the benchmark program's working directory stays as it is.
class ProgramFolder {
public:
    ProgramFolder()
        : path(std::filesystem::temp_directory_path() / ("quorrin-patterns-" + std::to_string(std::random_device()()))) {
        std::filesystem::create_directories(path);
        for (const Pattern& pattern : Patterns()) {
            Write(pattern.Name + ".mv", pattern.Script);
            Write(pattern.Name + ".lua", pattern.Lua);
        }
        Write("compile.mv", CheckedClasses(CompiledClasses) + "class Program\n{\n  [Static]\n  function Main() { }\n}\n");
        Write("compile.lua", CheckedLuaClasses(CompiledClasses));
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    ~ProgramFolder() { std::filesystem::remove_all(path); }

    std::string File(const std::string& name) const { return (path / name).string(); }

private:
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }

    std::filesystem::path path;
};

const ProgramFolder& Folder() {
    static ProgramFolder folder;
    return folder;
}

// Runs the command with its standard output and error thrown away; its peak resident bytes, or
// a negative number when it could not run or failed. GNU time (Debian package time) starts it
// and reads its peak: a process started straight from this one would count this one's memory,
// which it shares until it runs the program, in its peak.
double RunOnce(const std::vector<std::string>& command) {
    const std::string report = Folder().File("peak");
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    for (const std::string& argument : timed) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    double kibibytes = -1;
    std::ifstream(report) >> kibibytes;
    return kibibytes * 1024;
}

void RunProcesses(benchmark::State& run, const std::vector<std::string>& command) {
    double peak = 0;
    for (auto _ : run) {
        const double resident = RunOnce(command);
        if (resident < 0) {
            run.SkipWithError(("the program could not run or failed (" + command[0] + ")").c_str());
            return;
        }
        peak = std::max(peak, resident);
    }
    run.counters["peak_resident"] = peak;
}

void BM_PatternScript(benchmark::State& run, const char* name) {
    RunProcesses(run, {MIVRA_RUN_PATH, Folder().File(std::string(name) + ".mv")});
}

void BM_PatternLua(benchmark::State& run, const char* name) {
    const std::string file = Folder().File(std::string(name) + ".lua");
    if (std::string(name) == "compile")
        RunProcesses(run, {"luac5.4", "-p", file});
    else
        RunProcesses(run, {"lua5.4", file});
}

// One benchmark of each kind per pattern, script first, so that the runs interleave by pattern.
void Register(const char* name) {
    const std::string suffix = std::string("/") + name;
    benchmark::RegisterBenchmark(("BM_PatternScript" + suffix).c_str(), BM_PatternScript, name)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_PatternLua" + suffix).c_str(), BM_PatternLua, name)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

const bool registered = [] {
    for (const Pattern& pattern : Patterns()) Register(pattern.Name.c_str());
    Register("compile");
    return true;
}();

}  // namespace
