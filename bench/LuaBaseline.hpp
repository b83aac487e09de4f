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
