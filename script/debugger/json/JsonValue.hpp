#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/HashMap.hpp"
#include "support/String.hpp"

namespace Mivra {

enum class JsonKind : uint32_t { None = 0, String = 1, Integer = 2, Real = 3, Object = 4, Array = 5, Boolean = 6, Null = 8 };

class JsonValue;

// One named member of an object, in the order it was read; a name that no value followed has
// none.
struct JsonMember {
    Vorn::String Name;
    JsonValue* Value = nullptr;
};

// One node of a JSON tree read by JsonReader. A node owns its member records, their values and
// its elements, so deleting the root deletes the whole tree.
class JsonValue {
public:
    explicit JsonValue(JsonKind kind) : Kind(kind) {}
    JsonValue(const JsonValue&) = delete;
    JsonValue& operator=(const JsonValue&) = delete;
    // Deletes the tree below without recursion, so that a tree of any depth can go.
    ~JsonValue();

    // The value of an object's member of that name; the last one read when the name repeats.
    // Null for a node that is not an object and for a name it does not have.
    const JsonValue* FindMember(const Vorn::String& name) const;
    // The text of the member when it is a string; otherwise defaultValue.
    Vorn::String GetStringMember(const Vorn::String& name, const Vorn::String& defaultValue) const;
    // Reads the member into number when it is an integer, and 0 when it is missing or of another
    // kind; false, with number unchanged, for an integer that 32 bits cannot hold.
    bool ReadIntegerMember(const Vorn::String& name, uint32_t& number) const;

    JsonKind Kind;
    Vorn::String Text;
    double Real = 0;
    // An integer's value, or the largest 64-bit number for a larger one; 1 for true and 0 for
    // false.
    uint64_t Integer = 0;
    // An object's members in reading order.
    Vorn::Array<JsonMember*> MemberOrder;
    Vorn::HashMap<Vorn::String, JsonValue*> Members;
    // An array's elements, and an object's values that came without a name.
    Vorn::Array<JsonValue*> Elements;

private:
    // Moves the nodes this one owns into nodes and deletes its member records.
    void ReleaseChildren(Vorn::Array<JsonValue*>& nodes);
};

}  // namespace Mivra
