#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A new folder under the system's temporary folder that is the working directory while it lives,
// for benchmarks that run the game or its scripts on files of their own. Removed at the end.
class BenchFolder {
public:
    BenchFolder() : path(std::filesystem::temp_directory_path() / ("quorrin-bench-" + std::to_string(std::random_device()()))) {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }

    // Writes the file at the path relative to the folder, making its folders.
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        std::filesystem::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << text;
    }

private:
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path path;
};
