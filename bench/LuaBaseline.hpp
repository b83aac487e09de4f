#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Mivra {

// The baseline of the script benchmarks: the same program run by the Lua 5.4 interpreter
// ("lua5.4 -e"), timed as a whole process once per benchmark iteration. The benchmark is
// skipped when lua5.4 is not installed (Debian package lua5.4) or refuses the program. The
// program must not contain double quotes.
inline void RunLuaProcess(benchmark::State& run, const std::string& program) {
    if (std::system("command -v lua5.4 > /dev/null 2>&1") != 0) {
        run.SkipWithError("lua5.4 is not installed (Debian package lua5.4)");
        return;
    }
    const std::string command = "lua5.4 -e \"" + program + "\"";
    for (auto _ : run) {
        if (std::system(command.c_str()) != 0) {
            run.SkipWithError("lua5.4 refused the program");
            break;
        }
    }
}

// Runs the Lua program, which writes the seconds its measured part took, and gives them; a
// negative number when Lua could not run it.
inline double LuaSeconds(const std::string& program) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::string script = (folder / "quorrin-lua-XXXXXX").string();
    const int descriptor = mkstemp(script.data());
    if (descriptor < 0) return -1;
    close(descriptor);
    std::ofstream(script) << program;
    const std::string output = script + ".out";
    const std::string command = "lua5.4 " + script + " > " + output;
    double seconds = -1;
    if (std::system(command.c_str()) == 0) std::ifstream(output) >> seconds;
    std::filesystem::remove(script);
    std::filesystem::remove(output);
    return seconds;
}

// The baseline of work measured inside one process: one iteration per Lua run, timed by Lua
// itself around the measured part (os.clock), for benchmarks with manual time. The program
// writes the seconds with io.write.
inline void RunLuaMeasuredPart(benchmark::State& run, const std::string& program) {
    if (std::system("command -v lua5.4 > /dev/null 2>&1") != 0) {
        run.SkipWithError("lua5.4 is not installed (Debian package lua5.4)");
        return;
    }
    for (auto _ : run) {
        const double seconds = LuaSeconds(program);
        if (seconds < 0) {
            run.SkipWithError("lua5.4 could not run the program");
            return;
        }
        run.SetIterationTime(seconds);
    }
}

// The baseline of the compiler benchmarks: the Lua 5.4 compiler reading the source from a
// temporary file, which it tokenizes, parses and turns into bytecode ("luac5.4 -p"), timed as a
// whole process once per benchmark iteration. Skipped when luac5.4 is not installed or refuses
// the source.
inline void RunLuacProcess(benchmark::State& run, const std::string& source) {
    if (std::system("command -v luac5.4 > /dev/null 2>&1") != 0) {
        run.SkipWithError("luac5.4 is not installed (Debian package lua5.4)");
        return;
    }
    std::string path = (std::filesystem::temp_directory_path() / "quorrin-luac-XXXXXX").string();
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) {
        run.SkipWithError("cannot make a temporary file");
        return;
    }
    close(descriptor);
    std::ofstream(path, std::ios::binary) << source;
    const std::string command = "luac5.4 -p " + path;
    for (auto _ : run) {
        if (std::system(command.c_str()) != 0) {
            run.SkipWithError("luac5.4 refused the source");
            break;
        }
    }
    std::filesystem::remove(path);
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) * static_cast<int64_t>(source.size()));
}

}  // namespace Mivra
