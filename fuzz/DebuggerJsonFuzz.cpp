// sources: script/debugger/json script/compiler/Tokenizer.cpp platform/os/PageMemory.cpp script/compiler/Token.cpp script/compiler/TokenTextTable.cpp script/compiler/TokenStore.cpp script/compiler/KeywordTables.cpp script/compiler/CodeLocation.cpp script/compiler/CompilationErrors.cpp script/compiler/ErrorEvent.cpp script/compiler/ErrorCatalogue.cpp script/types/GlobalNames.cpp support/String.cpp support/StringBuilder.cpp support/EventHandler.cpp support/EventDelegate.cpp support/EventDelegateList.cpp support/EventData.cpp support/Memory.cpp support/BlockArena.cpp support/PagedArena.cpp support/PagedBuffer.cpp platform/os/LineReader.cpp
// seeds: *.json
// Feeds arbitrary bytes to the debugger's JSON reader as a received message, reads the members
// a message handler reads, walks the whole tree and writes it back with the JSON builder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "script/compiler/CompilationErrors.hpp"
#include "script/debugger/json/JsonBuilder.hpp"
#include "script/debugger/json/JsonReader.hpp"

namespace {

using Mivra::JsonKind;
using Mivra::JsonValue;
using Vorn::String;

void Write(Mivra::JsonBuilder& builder, const JsonValue& value) {
    char number[32];
    switch (value.Kind) {
        case JsonKind::String: builder.StringValue(value.Text); break;
        case JsonKind::Integer:
            std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(value.Integer));
            builder.RawValue(number);
            break;
        case JsonKind::Real:
            std::snprintf(number, sizeof number, "%g", value.Real);
            builder.RawValue(number);
            break;
        case JsonKind::Boolean: builder.BoolValue(value.Integer != 0); break;
        case JsonKind::Null: builder.RawValue("null"); break;
        case JsonKind::Object:
        case JsonKind::Array:
            value.Kind == JsonKind::Object ? builder.BeginObject() : builder.BeginArray();
            for (const Mivra::JsonMember* member : value.MemberOrder) {
                builder.Key(member->Name);
                if (member->Value != nullptr) Write(builder, *member->Value);
            }
            for (const JsonValue* element : value.Elements) Write(builder, *element);
            builder.End();
            break;
        case JsonKind::None: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mivra::CompilationErrors errors;
    std::unique_ptr<JsonValue> root = Mivra::JsonReader::Read(
        &errors, String(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)), String("Fuzz"), nullptr);
    if (root == nullptr) return 0;
    root->GetStringMember(String("MessageType"), String());
    uint32_t number = 0;
    if (const JsonValue* codeData = root->FindMember(String("CodeData"))) codeData->ReadIntegerMember(String("CodeHash"), number);
    root->ReadIntegerMember(String("Line"), number);
    Mivra::JsonBuilder builder;
    Write(builder, *root);
    builder.ToString();
    return 0;
}
