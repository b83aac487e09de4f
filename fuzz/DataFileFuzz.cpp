// sources: engine/data/DataFileReader.cpp engine/data/DataNode.cpp engine/messages/DebugNote.cpp platform/os/DebugOutput.cpp script/vm/LiveObjects.cpp platform/os/LineReader.cpp platform/os/Path.cpp
// seeds: *.data
// Feeds arbitrary bytes to the ".data" reader as a file and walks the tree it builds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/data/DataFileReader.hpp"
#include "platform/os/DebugOutput.hpp"

namespace {

constexpr const char* FileName = "Fuzz";

// Reads every node with each getter, following links without recursion.
void Walk(const DataNode* root) {
    std::vector<const DataNode*> pending{root};
    while (!pending.empty()) {
        const DataNode* node = pending.back();
        pending.pop_back();
        if (node == nullptr) {
            continue;
        }
        int32_t number = 0;
        bool boolean = false;
        std::string text;
        node->GetNumber(number);
        node->GetBool(boolean);
        node->GetString(text);
        DataNode::FindChild(node->GetFirstChild(), "name");
        pending.push_back(node->GetFirstChild());
        pending.push_back(node->GetNextSibling());
    }
}

}  // namespace

// The reader opens its files below the working directory, so the run moves to a folder of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorrin-data-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / DataFileReader::Folder);
    std::filesystem::current_path(folder);
    // The notes about the lines the reader skips.
    Platform::SetDebugOutputSink([](const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = std::string(DataFileReader::Folder) + FileName + DataFileReader::Extension;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    DataFileReader reader;
    if (reader.Open(FileName)) {
        reader.ReadAll();
        Walk(reader.GetRoot());
    }
    return 0;
}
