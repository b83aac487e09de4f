#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// An empty folder of this process's own, made with mkdtemp under the system's temporary folder and
// removed with everything in it at the end. Tests run in parallel as separate processes, and two
// test runs can share a machine, so a folder named after a test or an address could be another
// process's; this one cannot.
class ScratchFolder {
public:
    // prefix names the folder's owner in listings ("quorrin-<prefix>-XXXXXX").
    explicit ScratchFolder(const std::string& prefix = "test");
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& Path() const { return path; }

    // Writes bytes to the file at relative, making its folders, and returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path;
};

// Runs the rest of a scope inside folder, as the game runs beside its "Assets" folder, and goes
// back to the previous working directory at its end.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& folder);
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory();

private:
    std::filesystem::path previous;
};

// The whole content of the file at path; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace TestSupport
