/*
 * Builds one table of error texts from two macro lists and hands out its rows by code. The message
 * list gives every code a row, then the prose list adds a reason, and sometimes an example, to
 * some of them. Shutdown empties the table, and the next Get fills it again.
 */
#include "script/compiler/ErrorCatalogue.hpp"

#include <cstdint>

namespace Mivra {

using Vorn::Array;
using Vorn::String;

namespace {

struct MessageRow {
    const char* message;
    const char* name;
};

#define MIVRA_ERROR_MESSAGE_ROW(name, message) {message, #name},
constexpr MessageRow MessageRows[] = {MIVRA_ERROR_CODE_LIST(MIVRA_ERROR_MESSAGE_ROW)};
#undef MIVRA_ERROR_MESSAGE_ROW

struct ProseRow {
    ErrorCode code;
    const char* reason;
    const char* brokenCode;
    const char* fixedCode;
    const char* explanation;
};

#define MIVRA_ERROR_PROSE_ROW(name, reason, brokenCode, fixedCode, explanation) \
    {ErrorCode::name, reason, brokenCode, fixedCode, explanation},
constexpr ProseRow ProseRows[] = {MIVRA_ERROR_PROSE_LIST(MIVRA_ERROR_PROSE_ROW)};
#undef MIVRA_ERROR_PROSE_ROW

Array<ErrorEntry>& Entries() {
    static Array<ErrorEntry> entries;
    return entries;
}

}  // namespace

void ErrorCatalogue::Initialize() {
    Array<ErrorEntry>& entries = Entries();
    if (entries.Size() != 0) return;
    entries.SetCapacity(ErrorCodeCount);
    // The enum expands from the same list, so list order puts each row at its code's index:
    // AttributeNotComplete is 1 and lands in entries[1].
    for (const MessageRow& row : MessageRows) {
        ErrorEntry* entry = entries.PushBack();
        entry->Message = String(row.message);
        entry->Name = String(row.name);
    }
    // Prose rows carry their own code, so their order is free, but the message rows must exist
    // first.
    for (const ProseRow& row : ProseRows) {
        ErrorEntry* entry = entries[static_cast<uint32_t>(row.code)];
        entry->Reason = String(row.reason);
        if (*row.brokenCode != '\0')
            entry->Examples.PushBack(ErrorExample{String(row.brokenCode), String(row.fixedCode), String(row.explanation)});
    }
}

// References that Get returned earlier dangle after this.
void ErrorCatalogue::Shutdown() {
    Array<ErrorEntry>& entries = Entries();
    entries.Clear();
    entries.Deallocate();
}

const ErrorEntry& ErrorCatalogue::Get(ErrorCode code) {
    Initialize();
    return *Entries()[static_cast<uint32_t>(code)];
}

}  // namespace Mivra
