#include "scripting/MivraFile.hpp"

#include "platform/os/LineReader.hpp"
#include "platform/os/Path.hpp"
#include "scripting/bindings/GameBinding.hpp"

#include <cstdio>
#include <memory>

MivraFile::MivraFile(const std::string& path) {
    std::FILE* file = Platform::OpenFile(path, "r");
    if (file == nullptr) {
        return;
    }
    std::string line;
    while (Platform::ReadLine(file, line)) {
        lines.push_back(line);
    }
    std::fclose(file);
}

std::string MivraFile::ReadLine(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) {
        return std::string(1, '\0');
    }
    const std::string& line = lines[static_cast<size_t>(index)];
    return line.substr(0, line.find('\0'));
}

MivraFile* MivraFile::Open(const std::string& path) {
    // Scripts hold pointer handles to the files, which must therefore outlive every script.
    static std::vector<std::unique_ptr<MivraFile>> openedFiles;
    openedFiles.push_back(std::make_unique<MivraFile>(path));
    return openedFiles.back().get();
}

void BindMivraFile(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    Mivra::BindMethod<&MivraFile::ReadLine>(builder, type, "ReadLine");
}
