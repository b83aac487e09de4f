/*
 * Streams nested objects to one stdio file, with depth counting the objects still open. Without an
 * open file the writing methods do nothing, so a failed Open silently yields no output.
 */
#include "engine/data/JSONWriter.hpp"

#include "engine/data/InputRecordFile.hpp"
#include "platform/os/Path.hpp"

JSONWriter::~JSONWriter() { CloseFile(); }

bool JSONWriter::Open(const char* path) {
    CloseFile();
    depth = 0;
    file = Platform::OpenFile(path, "w");
    return file != nullptr;
}

void JSONWriter::BeginObject(const char* name) {
    if (file == nullptr) {
        return;
    }
    WriteTabs();
    if (name == nullptr) {
        std::fputs("{\n", file);
    } else {
        std::fprintf(file, "\"%s\": {\n", name);
    }
    ++depth;
}

void JSONWriter::EndObject() {
    // Stops a surplus call from wrapping the unsigned depth below 0.
    if (file == nullptr || depth == 0) {
        return;
    }
    --depth;
    WriteTabs();
    std::fputs("}\n", file);
    if (depth == 0) {
        CloseFile();
    }
}

void JSONWriter::WriteGamepad(const Platform::XINPUT_GAMEPAD& pad) {
    if (file == nullptr) {
        return;
    }
    // At depth 1 the braces get one tab; at depth 0 the EndObject below closes the file, so an
    // outer object must be open to write several pads.
    BeginObject(nullptr);
    for (const InputRecordFile::GamepadMember& member : InputRecordFile::GamepadMembers) {
        std::fprintf(file, "\"%s\": %d\n", member.name, member.read(pad));
    }
    EndObject();
}

void JSONWriter::WriteTabs() {
    for (uint32_t i = 0; i < depth; ++i) {
        std::fputc('\t', file);
    }
}

void JSONWriter::CloseFile() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}
