#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/MemoryUse.hpp"
#include "script/runner/ScriptRunner.hpp"
#include "script/types/LanguageSetup.hpp"

// mivra-run <script file>: runs the file's Program.Main as the game's script host would. Exit
// status 0 when Main ran without an unhandled exception, 1 on a compile error, 2 on an unhandled
// exception, 3 on a usage or file error. A call beyond the script stack's hard limit aborts the
// process after the runner has said so.

namespace {

// The file's bytes as they are, read at once into room of the file's size; false when it
// cannot be read.
bool ReadBytes(const char* path, std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.resize(static_cast<size_t>(size));
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mivra-run <script file>\n");
        return Mivra::ScriptRunner::UsageError;
    }
    Platform::KeepFreedMemory();
    Vorn::String code;
    {
        std::string bytes;
        if (!ReadBytes(argv[1], bytes)) {
            std::fprintf(stderr, "mivra-run: cannot read %s\n", argv[1]);
            return Mivra::ScriptRunner::UsageError;
        }
        code = Vorn::String(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    std::string origin = std::filesystem::path(argv[1]).filename().string();
    Mivra::SetupLanguage();
    int32_t status;
    {
        Mivra::ScriptRunner runner;
        status = runner.Run(Vorn::String(origin.c_str()), code);
    }
    code = Vorn::String();
    Mivra::ShutdownLanguage();
    return status;
}
