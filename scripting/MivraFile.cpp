/*
 * Reads a text file whole, splits it into lines and hands them to scripts by index, without going
 * back to the disk.
 */
#include "scripting/MivraFile.hpp"

#include "platform/os/FileContents.hpp"
#include "platform/os/LineReader.hpp"
#include "platform/os/Path.hpp"
#include "scripting/bindings/GameBinding.hpp"

#include <cstdio>
#include <memory>

MivraFile* MivraFile::Open(const std::string& path, size_t sizeLimit) {
    // Owns the files by pointer, so their addresses hold while the vector grows. Opening a path
    // again adds another entry.
    static std::vector<std::unique_ptr<MivraFile>> openedFiles;
    std::string text;
    if (std::FILE* file = Platform::OpenFile(path, "r")) {
        const bool whole = Platform::ReadRemaining(file, text, sizeLimit);
        std::fclose(file);
        if (!whole) {
            return nullptr;
        }
    }
    openedFiles.push_back(std::unique_ptr<MivraFile>(new MivraFile(Platform::SplitLines(text))));
    return openedFiles.back().get();
}

std::string MivraFile::ReadLine(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) {
        return std::string(1, '\0');
    }
    const std::string& line = lines[static_cast<size_t>(index)];
    // Without a NUL, find gives npos and substr takes the whole line.
    return line.substr(0, line.find('\0'));
}

void BindMivraFile(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    Mivra::BindMethod<&MivraFile::ReadLine>(builder, type, "ReadLine");
}
