#include "engine/data/DynamicElement.hpp"

#include <algorithm>
#include <utility>

void DynamicElement::SetObject() {
    if (GetKind() != Kind::Object) {
        value.emplace<NameTable>();
    }
}

void DynamicElement::SetBool(bool boolean) { value = boolean; }

void DynamicElement::SetFloat(float real) { value = real; }

void DynamicElement::SetInt(int32_t integer) { value = integer; }

void DynamicElement::SetString(const char* text) { value.emplace<std::string>(text); }

void DynamicElement::SetIntArray(IntArray integers) { value = std::move(integers); }

void DynamicElement::FreeValue() { value.emplace<std::monostate>(); }

bool DynamicElement::AddChild(DynamicElement* child, const char* name) {
    NameTable* members = std::get_if<NameTable>(&value);
    if (members == nullptr) {
        return false;
    }
    if (name == nullptr) {
        unnamedChildren.push_back(child);
    } else {
        (*members)[name] = child;
    }
    return true;
}

bool DynamicElement::GetChild(const char* name, DynamicElement*& child) {
    const NameTable* members = std::get_if<NameTable>(&value);
    if (members == nullptr) {
        return false;
    }
    if (name == nullptr) {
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
    const T* held = std::get_if<T>(&value);
    if (held == nullptr) {
        return false;
    }
    out = *held;
    return true;
}

}  // namespace

bool DynamicElement::GetBool(bool& boolean) const { return CopyOut(value, boolean); }

bool DynamicElement::GetFloat(float& real) const { return CopyOut(value, real); }

bool DynamicElement::GetInt(int32_t& integer) const { return CopyOut(value, integer); }

bool DynamicElement::GetString(std::string& text) const { return CopyOut(value, text); }

bool DynamicElement::GetIntArray(IntArray*& integers, bool merge) {
    IntArray* own = std::get_if<IntArray>(&value);
    if (own == nullptr) {
        return false;
    }
    if (!merge) {
        integers = own;
        return true;
    }
    const size_t shared = std::min(integers->size(), own->size());
    for (size_t i = 0; i < shared; ++i) {
        if ((*integers)[i] == 0 && (*own)[i] != 0) {
            (*integers)[i] = (*own)[i];
        }
    }
    return true;
}
