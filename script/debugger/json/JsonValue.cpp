/*
 * Frees JSON trees and looks up object members. Destruction uses a work list in place of the call
 * stack, and both typed readers go through FindMember, so a node that is not an object answers
 * like one lacking the member.
 */
#include "script/debugger/json/JsonValue.hpp"

#include <cstdint>

namespace Mivra {

JsonValue::~JsonValue() {
    Vorn::Array<JsonValue*> nodes;
    ReleaseChildren(nodes);
    while (nodes.Size() != 0) {
        JsonValue* node = *nodes.Back();
        nodes.PopBack();
        // Emptying the node before the delete leaves its own destructor nothing to walk, which
        // keeps the call depth constant.
        node->ReleaseChildren(nodes);
        delete node;
    }
}

void JsonValue::ReleaseChildren(Vorn::Array<JsonValue*>& nodes) {
    for (JsonMember* member : MemberOrder) {
        if (member->Value != nullptr) nodes.PushBack(member->Value);
        delete member;
    }
    MemberOrder.Clear();
    Members.DestroyEntries();
    // Values were queued through MemberOrder and not through Members, so none is deleted twice.
    for (JsonValue* element : Elements) nodes.PushBack(element);
    Elements.Clear();
}

const JsonValue* JsonValue::FindMember(const Vorn::String& name) const {
    if (Kind != JsonKind::Object) return nullptr;
    return Members.FindValue(name, nullptr);
}

Vorn::String JsonValue::GetStringMember(const Vorn::String& name, const Vorn::String& defaultValue) const {
    const JsonValue* member = FindMember(name);
    return member != nullptr && member->Kind == JsonKind::String ? member->Text : defaultValue;
}

bool JsonValue::ReadIntegerMember(const Vorn::String& name, uint32_t& number) const {
    const JsonValue* member = FindMember(name);
    if (member == nullptr || member->Kind != JsonKind::Integer) {
        number = 0;
        return true;
    }
    // 4294967295 still fits; 4294967296 is refused.
    if (member->Integer > UINT32_MAX) return false;
    number = static_cast<uint32_t>(member->Integer);
    return true;
}

}  // namespace Mivra
