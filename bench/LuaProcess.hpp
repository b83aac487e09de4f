#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

// The Lua 5.4 interpreter as a baseline: runs the program ("lua5.4 -e") once per iteration, as a
// whole process. A run without lua5.4, or one that Lua refuses, is reported as an error.
inline void RunLuaProgram(benchmark::State& run, const std::string& program) {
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
