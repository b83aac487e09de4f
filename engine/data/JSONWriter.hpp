#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/input/XInput.hpp"

// Writes nested objects, named or not, one brace per line indented by depth tabs, and the pad
// records of an input recording. Members are written without indentation and without commas.
class JSONWriter {
public:
    JSONWriter() = default;
    JSONWriter(const JSONWriter&) = delete;
    JSONWriter& operator=(const JSONWriter&) = delete;
    ~JSONWriter();

    // Opens path for writing, truncating it, at depth 0; a file still held is closed first.
    // False when it cannot be opened.
    bool Open(const char* path);
    // Depth tabs, then "{" for a null name or "\"name\": {", and a line end; depth + 1.
    void BeginObject(const char* name);
    // Depth - 1, then that many tabs and "}" and a line end. Ending the outermost object
    // finishes the file: it is closed.
    void EndObject();
    // One unnamed object holding the pad's fields, one "\"name\": value" line each.
    void WriteGamepad(const Platform::XINPUT_GAMEPAD& pad);

private:
    void WriteTabs();
    void CloseFile();

    std::FILE* file = nullptr;
    // Objects begun and not yet ended; also the indentation in tabs.
    uint32_t depth = 0;
};
