#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/DynamicElement.hpp"
#include "engine/data/JSONText.hpp"
#include "platform/input/XInput.hpp"

// Reads a JSON file of the game, whatever its layout, into a tree of DynamicElements (JSONText.hpp
// tells what each value becomes). A file that is not JSON is refused with a message box that
// names the file, the line and the character where it stops being JSON. The tree stays valid
// until Close.
class JSONLoader {
public:
    // The largest file the reader takes in, far beyond any level or recording.
    static constexpr size_t MaximumFileSize = size_t{512} << 20;

    JSONLoader() = default;
    JSONLoader(const JSONLoader&) = delete;
    JSONLoader& operator=(const JSONLoader&) = delete;

    // A null path makes the root an empty object to be filled by hand. Otherwise the file is
    // read whole into a fresh tree: false, with nothing changed, when it cannot be opened or read
    // (a folder opens, but cannot be read), and false with an empty tree, after the message box,
    // when it is not JSON. A UTF-8 byte-order mark at its start is skipped. abandon, when given,
    // is asked as the file's bytes and then its values are read whether to give the reading up
    // (ReadFileContents, ReadJSONText): false then, without a message, and with nothing changed
    // or an empty tree.
    bool Open(const char* path, JSONGrammar grammar = JSONGrammar::Standard, bool (*abandon)() = nullptr);
    DynamicElement* GetRoot() { return &root; }
    bool IsOpen() const { return open; }
    // Frees every element of the tree and empties the root.
    void Close();

    // Reads the next record of an input recording: the root's next unnamed child. False when
    // every record has been read. A member that is missing or not an int leaves its field 0.
    bool ReadNextGamepad(Platform::XINPUT_GAMEPAD& pad);

private:
    DynamicElement root;
    // Every element of the tree except the root, in creation order.
    std::vector<std::unique_ptr<DynamicElement>> allocated;
    bool open = false;
};

// Shows the message box about a member of the object that could not be read, ending with the
// member's value when it has one (ValueSentence).
void ShowMemberRefusal(DynamicElement& object, const char* member, const std::string& message);
