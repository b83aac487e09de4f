#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "ScriptPrograms.hpp"
#include "common/LoopbackClient.hpp"
#include "script/debugger/Debugger.hpp"
#include "script/vm/OpcodeEvent.hpp"
#include "support/EventHandler.hpp"

// What the debugger costs the scripts it watches. The programs of ScriptBench run, in turns
// within each iteration, on one state while nobody watches it (the baseline) and while a debugger
// watches it: hosted with no client connected, or with a client attached. The counters
// give the fastest run of each, the least disturbed on a shared machine, their ratio, and per
// executed instruction the baseline's time and what the watch adds to it.

namespace Mivra {
namespace {

enum class Watch { Hosted, Client };

// A debugger watching the state for its lifetime, with a client attached or not.
class Watcher {
public:
    Watcher(ExecutableState* state, Watch watch) {
        debugger.Host(0);
        debugger.AddState(state);
        if (watch == Watch::Client) Attach();
    }

private:
    // Connects through the handshake; the watched state takes the client in at its next
    // instruction.
    void Attach() {
        client = std::make_unique<Vorn::LoopbackClient>(static_cast<uint16_t>(debugger.GetListeningPort()), 5);
        client->Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        std::string reply;
        while (reply.size() < 4 || reply.compare(reply.size() - 4, 4, "\r\n\r\n") != 0) {
            std::string byte = client->Receive(1);
            if (byte.empty()) break;
            reply += byte;
        }
    }

    Debugger debugger;
    std::unique_ptr<Vorn::LoopbackClient> client;
};

CompiledPrograms& Programs() {
    static CompiledPrograms programs;
    return programs;
}

// Counts the instructions that one run of a program executes.
class InstructionCounter : public EventHandler {
public:
    int64_t Count(const char* function, int32_t argument) {
        CompiledPrograms programs;
        ExecutableState* state = programs.State();
        ConnectMemberFunction(state, Vorn::String("OpcodePreStep"), &InstructionCounter::OnPreStep, this);
        state->SetDebugEvents(true);
        programs.Run(function, argument);
        return count;
    }

private:
    void OnPreStep(OpcodeEvent*) { ++count; }
    int64_t count = 0;
};

// The seconds of one run; negative when the script gave a wrong result.
double TimedRun(const char* function, int32_t argument, int32_t expected) {
    auto start = std::chrono::steady_clock::now();
    bool right = Programs().Run(function, argument) == expected;
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return right ? seconds.count() : -1;
}

// An idle thread for the time it lives. A hosted debugger has threads of its own, and the C
// library's allocator takes a slower path once a process has more than one thread, which would
// otherwise be counted as the debugger's cost; the game always has several threads anyway.
class IdleThread {
public:
    IdleThread() : thread([this] { done.wait(false); }) {}
    ~IdleThread() {
        done = true;
        done.notify_one();
        thread.join();
    }

private:
    std::atomic<bool> done{false};
    std::thread thread;
};

void CompareWatch(benchmark::State& run, Watch watch, const char* function, int32_t argument, int32_t expected) {
    IdleThread idle;
    double fastestBaseline = 1e30;
    double fastestWatched = 1e30;
    for (auto _ : run) {
        double baseline = TimedRun(function, argument, expected);
        double watched;
        {
            run.PauseTiming();
            Watcher watcher(Programs().State(), watch);
            run.ResumeTiming();
            watched = TimedRun(function, argument, expected);
        }
        if (baseline < 0 || watched < 0) {
            run.SkipWithError("the script gave a wrong result");
            return;
        }
        fastestBaseline = std::min(fastestBaseline, baseline);
        fastestWatched = std::min(fastestWatched, watched);
    }
    double instructions = static_cast<double>(InstructionCounter().Count(function, argument));
    run.counters["unwatched_ms"] = fastestBaseline * 1e3;
    run.counters["watched_ms"] = fastestWatched * 1e3;
    run.counters["ratio"] = fastestWatched / fastestBaseline;
    run.counters["instructions"] = instructions;
    run.counters["unwatched_ns_per_instruction"] = fastestBaseline * 1e9 / instructions;
    run.counters["added_ns_per_instruction"] = (fastestWatched - fastestBaseline) * 1e9 / instructions;
}

// With a client attached every instruction goes through the debugger, so those runs are shorter.
constexpr int32_t ClientScale = 20;

#define MIVRA_WATCH_BENCHMARKS(Name, Argument, Expected, ClientArgument, ClientExpected)                  \
    void BM_##Name##HostedNoClient(benchmark::State& run) {                                               \
        CompareWatch(run, Watch::Hosted, #Name, Argument, Expected);                                      \
    }                                                                                                     \
    BENCHMARK(BM_##Name##HostedNoClient)->Unit(benchmark::kMillisecond)->Iterations(15);                 \
    void BM_##Name##ClientAttached(benchmark::State& run) {                                               \
        CompareWatch(run, Watch::Client, #Name, ClientArgument, ClientExpected);                          \
    }                                                                                                     \
    BENCHMARK(BM_##Name##ClientAttached)->Unit(benchmark::kMillisecond)->Iterations(5);

MIVRA_WATCH_BENCHMARKS(Fib, FibArgument, 2178309, 24, 46368)
MIVRA_WATCH_BENCHMARKS(Loop, LoopCount, LoopCount / 8 * 28, LoopCount / ClientScale, LoopCount / ClientScale / 8 * 28)
MIVRA_WATCH_BENCHMARKS(Calls, CallCount, CallCount, CallCount / ClientScale, CallCount / ClientScale)
MIVRA_WATCH_BENCHMARKS(Build, PieceCount, PieceCount, PieceCount / ClientScale, PieceCount / ClientScale)

}  // namespace
}  // namespace Mivra
