/*
 * Builds a value's text by a depth-first walk: DumpValueText starts Walk at depth 0, and Walk
 * calls itself for each shown field, appending to one shared text. The record of expanded objects
 * lasts for the whole walk, so an object met on two branches shows its fields on the first alone.
 */
#include "script/library/console/ValueDump.hpp"

#include "script/types/BoundType.hpp"
#include "script/types/Field.hpp"
#include "script/vm/Any.hpp"
#include "support/HashSet.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

class ValueDump {
public:
    explicit ValueDump(int32_t maxDepth) : maxDepth(maxDepth) {}

    // Appends the value's line and, while the depth allows, the lines of its fields.
    void Walk(Type* type, void* value, int32_t depth) {
        Append(type->ValueToString(value));
        Append("\n");
        // Tested before the object is recorded below, so one cut off here can still be expanded
        // when a later field reaches it at a smaller depth.
        if (depth == maxDepth || depth == MaxValueDumpDepth) return;
        auto* bound = dynamic_cast<BoundType*>(type);
        void* memory = bound != nullptr ? bound->GetValueMemory(value) : nullptr;
        if (memory == nullptr) return;
        // Value types are not recorded: one stored at offset 0 of its owner can share the owner's
        // address and would pass for already expanded.
        if (bound->CopyMode == BoundType::ReferenceType && !expanded.InsertNoOverwrite(memory, {})) return;
        for (Property* property : bound->AllProperties) {
            auto* field = dynamic_cast<Field*>(property);
            if (field == nullptr || field->IsStatic != 0 || field->IsHidden != 0) continue;
            // Fields of the value at depth 0 are indented by two spaces, those at depth 1 by four.
            for (int32_t level = 0; level <= depth; ++level) Append("  ");
            Append(field->Name);
            Append(": ");
            Walk(field->PropertyType, static_cast<unsigned char*>(memory) + field->Offset, depth + 1);
        }
    }

    String Text() const { return text.ToString(); }

private:
    void Append(const String& piece) { text.Append(piece.Data(), piece.Size()); }
    template <uint32_t Size>
    void Append(const char (&piece)[Size]) {
        text.Append(piece, Size - 1);
    }

    int32_t maxDepth;
    Vorn::StringBuilder text;
    // The objects whose fields have been shown.
    Vorn::HashSet<void*> expanded;
};

}  // namespace

String DumpValueText(const Any& value, int32_t maxDepth) {
    if (value.GetStoredType() == nullptr) return String("<empty>\n");
    ValueDump dump(maxDepth);
    dump.Walk(value.GetStoredType(), const_cast<void*>(value.GetData()), 0);
    return dump.Text();
}

}  // namespace Mivra
