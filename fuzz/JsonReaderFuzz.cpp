// sources: engine/data/JSONLoader.cpp engine/data/JSONText.cpp engine/data/DynamicElement.cpp support/NumberText.cpp platform/os/FileContents.cpp platform/os/MessageBox.cpp platform/os/ModalBox.cpp platform/os/Path.cpp platform/os/LineReader.cpp
// seeds: *.json
// Feeds arbitrary bytes to the JSON reader as a file, reads it as JSON and as an input recording
// and walks the trees it builds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/data/JSONLoader.hpp"
#include "platform/os/MessageBox.hpp"

namespace {

std::string InputPath() {
    return (std::filesystem::temp_directory_path() / ("quorrin-json-fuzz-" + std::to_string(::getpid()) + ".json")).string();
}

// Reads every member a reader of the game's files could ask for, down the whole tree.
void Walk(DynamicElement* element, int depth) {
    if (depth > 64) {
        return;
    }
    int32_t integer = 0;
    float real = 0;
    bool boolean = false;
    std::string text;
    DynamicElement::IntArray* integers = nullptr;
    element->GetInt(integer);
    element->GetFloat(real);
    element->GetBool(boolean);
    element->GetString(text);
    element->GetIntArray(integers, false);
    text = element->ValueText();
    for (const DynamicElement::RefusedItem& item : element->GetRefusedItems()) {
        text = item.text;
    }
    for (const char* name : {"a", "name", "path", "data", "layers", "levels", "Part", "Frame"}) {
        DynamicElement* child = nullptr;
        if (element->GetChild(name, child)) {
            Walk(child, depth + 1);
        }
    }
    for (DynamicElement* child = nullptr; element->GetChild(nullptr, child);) {
        Walk(child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::SetMessageBoxSink([](const char*, const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = InputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    for (JSONGrammar grammar : {JSONGrammar::Standard, JSONGrammar::Recording}) {
        JSONLoader loader;
        if (loader.Open(path.c_str(), grammar)) {
            for (Platform::XINPUT_GAMEPAD pad{}; loader.ReadNextGamepad(pad);) {
            }
            Walk(loader.GetRoot(), 0);
        }
        loader.Close();
    }
    return 0;
}
