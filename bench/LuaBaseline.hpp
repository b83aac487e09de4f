#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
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

}  // namespace Mivra
