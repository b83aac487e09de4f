#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

// One value of a JSON file read by JSONLoader: an object, a float, a bool, a string, an int or
// an array of ints. An object maps member names to children and may also hold unnamed children
// (the objects of an array of objects). An element owns its value but never its children: the
// loader that made them frees them all at once.
class DynamicElement {
public:
    // The kind numbers are those of the variant's alternatives below.
    enum class Kind : int32_t { None = 0, Object = 1, Float = 2, Bool = 3, String = 4, Int = 5, IntArray = 6 };

    using IntArray = std::vector<int32_t>;

    // An item of an int array that is not a whole number an int holds, which the array holds as
    // 0: its index and its text as the file writes it ("[...]" for an array, "{...}" for an
    // object).
    struct RefusedItem {
        size_t index;
        std::string text;
    };

    DynamicElement() = default;
    DynamicElement(const DynamicElement&) = delete;
    DynamicElement& operator=(const DynamicElement&) = delete;
    DynamicElement(DynamicElement&&) = default;
    DynamicElement& operator=(DynamicElement&&) = default;

    Kind GetKind() const { return static_cast<Kind>(value.index()); }

    // Makes the element an empty object; an object stays as it is.
    void SetObject();
    void SetBool(bool boolean);
    // The float of a number and the number as the file writes it, which decides whether it is
    // also an int (GetInt).
    void SetFloat(float real, std::string text);
    void SetInt(int32_t integer);
    void SetString(std::string text);
    // The array and those of its items that are not whole numbers an int holds.
    void SetIntArray(IntArray integers, std::vector<RefusedItem> refused = {});
    // Drops the value and makes the element kind None; the unnamed children stay.
    void FreeValue();

    // False unless the element is an object. A null name appends to the unnamed children;
    // otherwise the child is entered under the name, replacing an entry of the same name.
    bool AddChild(DynamicElement* child, const char* name);
    // The same with a name that may hold any byte, NUL included.
    bool AddChild(DynamicElement* child, const std::string& name);

    // False unless the element is an object. With a name: the member of that exact name, or
    // false. With null: the next unnamed child, each returned once, in the order they were added.
    bool GetChild(const char* name, DynamicElement*& child);
    // The unnamed children in the order they were added, whatever nameless GetChild has walked.
    const std::vector<DynamicElement*>& GetUnnamedChildren() const { return unnamedChildren; }

    // Each copies the value out and returns true when the element is of that kind; otherwise
    // false with the out value untouched. The one conversion: GetInt also takes a float whose
    // number is a whole number that an int holds, however it is written (24.0, 2.4e1).
    bool GetBool(bool& boolean) const;
    bool GetFloat(float& real) const;
    bool GetInt(int32_t& integer) const;
    bool GetString(std::string& text) const;

    // The value as a message shows it: a number or a bool as JSON writes it, a string in double
    // quotes, "an object", "a list" or "nothing".
    std::string ValueText() const;

    // False unless the element is an int array. Without merge, integers is set to the element's
    // own array (still owned by the element). With merge, integers names the caller's array:
    // each of its cells that holds 0 takes the element's non-zero value at the same index, as
    // far as both arrays reach.
    bool GetIntArray(IntArray*& integers, bool merge);
    // The items of an int array that are not whole numbers an int holds, in order; none for
    // an element of another kind.
    const std::vector<RefusedItem>& GetRefusedItems() const;

private:
    using NameTable = std::unordered_map<std::string, DynamicElement*>;

    struct Number {
        float real;
        std::string text;
    };

    struct IntegerList {
        IntArray integers;
        std::vector<RefusedItem> refused;
    };

    std::variant<std::monostate, NameTable, Number, bool, std::string, int32_t, IntegerList> value;
    std::vector<DynamicElement*> unnamedChildren;
    // Index of the unnamed child that the next nameless GetChild returns; it only advances.
    uint32_t cursor = 0;
};

// " Its value is X." with the member's value as a message shows it, to end a message that
// refuses the member; nothing for a member that is absent (null).
std::string ValueSentence(const DynamicElement* member);
