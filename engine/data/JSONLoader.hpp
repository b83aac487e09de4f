#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/DynamicElement.hpp"
#include "platform/input/XInput.hpp"

// Reads the game's restricted JSON into a tree of DynamicElements: one member per line, values
// whose kind is chosen by their first character, inline integer arrays, arrays of objects one
// object per line, and whole-line '#' comments. Lines are read in pieces of at most
// PieceLength characters, each taken as a line of its own. The tree stays valid until Close.
class JSONLoader {
public:
    static constexpr size_t BufferSize = 500;
    static constexpr size_t PieceLength = BufferSize - 1;

    JSONLoader() = default;
    JSONLoader(const JSONLoader&) = delete;
    JSONLoader& operator=(const JSONLoader&) = delete;

    // A null path makes the root an empty object to be filled by hand. Otherwise the file is
    // read whole into a fresh tree; false, with nothing changed, when it cannot be opened, and
    // false with an empty tree when reading it fails (a folder opens, but cannot be read).
    bool Open(const char* path);
    DynamicElement* GetRoot() { return &root; }
    bool IsOpen() const { return open; }
    // Frees every element of the tree and empties the root.
    void Close();

    // Reads the next record of an input recording: the root's next unnamed child. False when
    // every record has been read. A member that is missing or not an int leaves its field 0.
    bool ReadNextGamepad(Platform::XINPUT_GAMEPAD& pad);

private:
    // Reads the next piece into the line buffer; false at the end of the file.
    bool ReadLine();
    // Steps over blanks and tabs.
    void SkipBlanks();
    // Reads the next piece when the current one is used up; false at the end of the file.
    bool RefillLine();
    bool IsUsedUp() const { return position >= length; }
    char Current() const { return IsUsedUp() ? '\0' : line[position]; }
    char Next() const { return position + 1 < length ? line[position + 1] : '\0'; }

    void ParseLine();
    void ParseMember();
    void ParseValue();
    void ExpectOpeningBrace();
    void ReadIntArray();
    // The text from the current position up to the next double quote or the line end; the
    // position ends after the quote.
    std::string ReadQuoted();
    // A new element added to the current container under name (unnamed when null), or null
    // when no container is open.
    DynamicElement* AddElement(const char* name);
    DynamicElement* AddValue() { return AddElement(memberName.c_str()); }
    // Adds an object under the last member name and makes it the current container; false when
    // no container is open.
    bool OpenObjectValue();
    void CloseContainer();
    void ResetTree();

    // The file being read; open only while Open runs.
    std::FILE* file = nullptr;
    DynamicElement root;
    // The objects being filled; the last one receives the members being read.
    std::deque<DynamicElement*> containers;
    // Every element of the tree except the root, in creation order.
    std::vector<std::unique_ptr<DynamicElement>> allocated;
    bool open = false;

    // The piece being read.
    char line[BufferSize] = {};
    size_t length = 0;
    size_t position = 0;
    // The last member name read; a line without a name adds its value under it.
    std::string memberName;
};
