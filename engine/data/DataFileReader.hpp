#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/DataNode.hpp"

// Reads one ".data" file of "Assets/DataFiles/" into a tree of DataNodes, line by line: the
// root's name and brace, then object headers (a name and a trailing blank, then a brace line),
// value lines ("type name = value,") and closes ("},"). Lines of any other shape, value lines
// whose value cannot be read and a file that ends before its root is closed are noted on the debug
// output with the file and line, and skipped. The reader owns the tree.
class DataFileReader {
public:
    static constexpr const char* Folder = "Assets/DataFiles/";
    static constexpr const char* Extension = ".data";

    DataFileReader() = default;
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;
    ~DataFileReader();

    // The path of the data file named name.
    static std::string PathOf(const std::string& name) { return Folder + name + Extension; }

    // Opens Folder + name + Extension and reads the root's name. False when the name holds a
    // folder ('/', '\\' or "..") or the file cannot be opened; then there is no tree.
    bool Open(const std::string& name);

    // Reads lines until the root is closed or the file ends, and closes the file; the tree
    // stays.
    void ReadAll();

    // The root object; null until Open succeeds.
    DataNode* GetRoot() const { return root; }

private:
    // Reads the next line and counts it; false at the end of the file.
    bool NextLine();
    // The file and the number of the line read last: "Assets/DataFiles/name.data, line 12".
    std::string Origin() const;
    // Writes a note about the line read last on the debug output.
    void NoteLine(const std::string& text) const;
    void ParseLine();
    static std::vector<std::string> Tokenize(const std::string& text);
    static DataNode::Kind LookupType(const std::string& typeName);
    // The value node of a value line, or null when its value cannot be read.
    DataNode* ParseValue(const std::vector<std::string>& tokens) const;
    // The object that owns the chain node belongs to; null for the root.
    static DataNode* CloseObject(DataNode* node);
    // Adds node after the current node (or inside it, when it is an object that has just been
    // opened) and makes it current.
    void Attach(DataNode* node);

    std::FILE* file = nullptr;
    std::string path;
    std::string line;
    // The number of the line read last, from 1.
    int32_t lineNumber = 0;
    // Objects opened and not yet closed, the root included.
    int32_t depth = 0;
    // Set by a close: the current node is an object that has ended, so what follows it is its
    // sibling rather than its first member.
    bool afterClose = false;
    DataNode* root = nullptr;
    // The node most recently made or closed.
    DataNode* current = nullptr;
};
