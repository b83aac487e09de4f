/*
 * Makes and removes temporary folders, switches the working directory for a scope, and reads whole
 * files for tests. Both classes do their work in the constructor, where a failure throws, and undo
 * it in the destructor, where errors are dropped because throwing there would end the process.
 */
#include "common/ScratchFolder.hpp"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace TestSupport {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("quorrin-" + prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable copy that ends in a null
    // character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("could not make a scratch folder from " + pattern);
    }
    path = name.data();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path file = path / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed when this statement ends, so the file is complete before its
    // path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
}

WorkingDirectory::WorkingDirectory(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

}  // namespace TestSupport
