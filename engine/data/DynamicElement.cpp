/*
 * Keeps one JSON value in a variant whose active alternative is the element's kind, so a setter
 * that stores a value changes the kind with it. The getters ask the variant for their alternative
 * and fail when another is active. Unnamed children and the cursor over them live outside the
 * variant: they outlast a change of value, but can be added or walked by GetChild only while the
 * element is an object.
 */
#include "engine/data/DynamicElement.hpp"

#include <algorithm>
#include <utility>

#include "support/NumberText.hpp"

void DynamicElement::SetObject() {
    // Emplacing a fresh table in an object would drop the members already entered.
    if (GetKind() != Kind::Object) {
        value.emplace<NameTable>();
    }
}

void DynamicElement::SetBool(bool boolean) { value = boolean; }

void DynamicElement::SetFloat(float real, std::string text) { value = Number{real, std::move(text)}; }

void DynamicElement::SetInt(int32_t integer) { value = integer; }

void DynamicElement::SetString(std::string text) { value = std::move(text); }

void DynamicElement::SetIntArray(IntArray integers, std::vector<RefusedItem> refused) {
    value = IntegerList{std::move(integers), std::move(refused)};
}

void DynamicElement::FreeValue() { value.emplace<std::monostate>(); }

bool DynamicElement::AddChild(DynamicElement* child, const char* name) {
    if (name != nullptr) {
        return AddChild(child, std::string(name));
    }
    if (GetKind() != Kind::Object) {
        return false;
    }
    unnamedChildren.push_back(child);
    return true;
}

bool DynamicElement::AddChild(DynamicElement* child, const std::string& name) {
    NameTable* members = std::get_if<NameTable>(&value);
    if (members == nullptr) {
        return false;
    }
    (*members)[name] = child;
    return true;
}

bool DynamicElement::GetChild(const char* name, DynamicElement*& child) {
    const NameTable* members = std::get_if<NameTable>(&value);
    if (members == nullptr) {
        return false;
    }
    if (name == nullptr) {
        // The cursor is shared by all callers and is not rewound here: with two children, the
        // third call fails, and so does a second walk. A child added later is still returned.
        if (cursor >= unnamedChildren.size()) {
            return false;
        }
        child = unnamedChildren[cursor++];
        return true;
    }
    const auto found = members->find(name);
    if (found == members->end()) {
        return false;
    }
    child = found->second;
    return true;
}

namespace {

template <class T>
bool CopyOut(const auto& value, T& out) {
    // The type of the out value picks the alternative, so a bool is never filled from an int.
    const T* held = std::get_if<T>(&value);
    if (held == nullptr) {
        return false;
    }
    out = *held;
    return true;
}

}  // namespace

bool DynamicElement::GetBool(bool& boolean) const { return CopyOut(value, boolean); }

bool DynamicElement::GetFloat(float& real) const {
    const Number* number = std::get_if<Number>(&value);
    if (number == nullptr) {
        return false;
    }
    real = number->real;
    return true;
}

bool DynamicElement::GetInt(int32_t& integer) const {
    const Number* number = std::get_if<Number>(&value);
    if (number == nullptr) {
        return CopyOut(value, integer);
    }
    // Read from the text because a float cannot hold every int: 16777217 would come back as
    // 16777216. The local keeps the caller's value untouched when the number is refused.
    int32_t whole = 0;
    if (ReadWholeNumber(number->text, whole) != WholeNumber::InRange) {
        return false;
    }
    integer = whole;
    return true;
}

bool DynamicElement::GetString(std::string& text) const { return CopyOut(value, text); }

std::string DynamicElement::ValueText() const {
    switch (GetKind()) {
    case Kind::Object:
        return "an object";
    case Kind::Float:
        return std::get<Number>(value).text;
    case Kind::Bool:
        return std::get<bool>(value) ? "true" : "false";
    case Kind::String:
        return "\"" + std::get<std::string>(value) + "\"";
    case Kind::Int:
        return std::to_string(std::get<int32_t>(value));
    case Kind::IntArray:
        return "a list";
    case Kind::None:
        break;
    }
    return "nothing";
}

bool DynamicElement::GetIntArray(IntArray*& integers, bool merge) {
    IntegerList* list = std::get_if<IntegerList>(&value);
    if (list == nullptr) {
        return false;
    }
    IntArray* own = &list->integers;
    if (!merge) {
        integers = own;
        return true;
    }
    // With merge the caller's pointer must already name an array, whose size stays the same: {0,
    // 5, 0} merged with {7, 8, 9, 1} becomes {7, 5, 9}.
    const size_t shared = std::min(integers->size(), own->size());
    for (size_t i = 0; i < shared; ++i) {
        if ((*integers)[i] == 0 && (*own)[i] != 0) {
            (*integers)[i] = (*own)[i];
        }
    }
    return true;
}

const std::vector<DynamicElement::RefusedItem>& DynamicElement::GetRefusedItems() const {
    // Static, so that the returned reference stays valid for an element without a list.
    static const std::vector<RefusedItem> none;
    const IntegerList* list = std::get_if<IntegerList>(&value);
    return list != nullptr ? list->refused : none;
}

std::string ValueSentence(const DynamicElement* member) {
    return member != nullptr ? " Its value is " + member->ValueText() + "." : std::string();
}
