#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// One node of a ".data" property tree: an object, whose members hang from its first child as a
// chain of next-sibling links, or a typed value. A node owns its text and numbers; the tree is
// owned by whoever built it and freed with FreeTree.
class DataNode {
public:
    // The kind a value line's type name gives; names outside the table give Untyped.
    enum class Kind : int32_t {
        Object = 1,
        UInt = 2,
        Int = 3,
        Long = 4,
        Float = 5,
        Double = 6,
        Bool = 7,
        String = 8,
        Vec2 = 9,
        Vec3 = 10,
        Vec4 = 11,
        Quat = 12,
        Enum = 13,
        Untyped = 14,
    };

    // Scripts may keep handles to nodes, so nodes are listed in LiveObjects while they live.
    DataNode(Kind kind, std::string name);
    ~DataNode();
    DataNode(const DataNode&) = delete;
    DataNode& operator=(const DataNode&) = delete;

    // The first node of the chain starting at first whose name is exactly name; null when none
    // is, or when first is null.
    static DataNode* FindChild(DataNode* first, const std::string& name);

    // Frees node, everything inside it and every node that follows it in its chain.
    static void FreeTree(DataNode* node);

    Kind GetKind() const { return kind; }
    const std::string& GetTypeName() const { return typeName; }
    const std::string& GetName() const { return name; }
    DataNode* GetBackLink() const { return backLink; }
    DataNode* GetFirstChild() const { return firstChild; }
    DataNode* GetNextSibling() const { return nextSibling; }
    // The file and line the node was read from ("Assets/DataFiles/name.data, line 12"); empty
    // for a node that no reader made.
    const std::string& GetOrigin() const { return origin; }
    // The numbers of a vector or quaternion value.
    const std::vector<float>& GetFloats() const { return floats; }

    // The getters do not look at the kind: the reader asks with the getter of the type the file
    // declares. GetNumber copies the first four bytes of the value into any 4-byte number.
    template <class Number>
        requires(sizeof(Number) == 4)
    void GetNumber(Number& number) const {
        std::memcpy(&number, &value, sizeof number);
    }
    void GetString(std::string& out) const { out = text; }
    void GetBool(bool& out) const { out = static_cast<uint8_t>(value) != 0; }
    // Reads the value with the getter of out's type: a bool, a text or a 4-byte number.
    template <class Value>
    void Get(Value& out) const {
        if constexpr (std::is_same_v<Value, bool>) {
            GetBool(out);
        } else if constexpr (std::is_same_v<Value, std::string>) {
            GetString(out);
        } else {
            GetNumber(out);
        }
    }
    // Reads the value of the node named name in the chain starting at first into out; false,
    // with out unchanged, when there is no such node.
    template <class Value>
    static bool GetChild(DataNode* first, const std::string& name, Value& out) {
        const DataNode* node = FindChild(first, name);
        if (node != nullptr) {
            node->Get(out);
        }
        return node != nullptr;
    }

    template <class Number>
        requires(sizeof(Number) == 4)
    void SetNumber(Number number) {
        value = 0;
        std::memcpy(&value, &number, sizeof number);
    }
    void SetDouble(double number) { std::memcpy(&value, &number, sizeof number); }
    void SetBool(bool boolean) { value = boolean ? 1 : 0; }
    void SetString(std::string newText) { text = std::move(newText); }
    void SetFloats(std::vector<float> numbers) { floats = std::move(numbers); }

private:
    // The reader links the nodes it builds.
    friend class DataFileReader;

    // For the first node of an object's chain, that object; for every other node, the node
    // before it in its chain; null for the root.
    DataNode* backLink = nullptr;
    Kind kind;
    // The value line's type name as written; empty for objects.
    std::string typeName;
    std::string name;
    DataNode* firstChild = nullptr;
    DataNode* nextSibling = nullptr;
    // The bytes of a number, a double or a bool, little end first; 0 for every other kind.
    uint64_t value = 0;
    std::string text;
    std::vector<float> floats;
    std::string origin;
};
