// sources: script/compiler/Tokenizer.cpp platform/os/PageMemory.cpp script/compiler/Token.cpp script/compiler/TokenTextTable.cpp script/compiler/TokenStore.cpp script/compiler/KeywordTables.cpp script/compiler/CodeLocation.cpp script/compiler/CompilationErrors.cpp script/compiler/ErrorEvent.cpp script/compiler/ErrorCatalogue.cpp support/String.cpp support/StringBuilder.cpp support/EventHandler.cpp support/EventDelegate.cpp support/EventDelegateList.cpp support/EventData.cpp support/Memory.cpp support/BlockArena.cpp support/PagedArena.cpp support/PagedBuffer.cpp platform/os/LineReader.cpp
// Feeds arbitrary bytes to the tokenizer as script code and checks that every token it hands
// out describes bytes of its own entry. The first byte picks the settings: bit 0 switches string
// interpolation off, bit 1 turns tolerant mode on, bit 2 splits the rest into two code entries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Tokenizer.hpp"

namespace {

using Mivra::CodeEntry;
using Mivra::Token;
using Mivra::TokenId;

// Formats every error, as the game's listener does, so that the message texts are built too.
void FormatError(Mivra::ErrorEvent* event) { event->GetFormattedMessage(0); }

void Check(bool condition) {
    if (!condition) std::abort();
}

// A line comment keeps the start and length of its "//" and holds the rest of the line after it.
void CheckTokens(const Vorn::Array<Token>& tokens, const CodeEntry& entry, bool lineComments) {
    for (const Token& token : tokens) {
        if (token.Location().Origin != entry.Origin) continue;
        Check(token.Start >= 0 && token.Length() >= 0);
        uint64_t textStart = uint64_t(token.Start) + (lineComments ? uint64_t(token.Length()) : 0);
        Check(textStart + token.Text().Size() <= entry.Code.Size());
        Check(lineComments || token.Text().Size() == uint32_t(token.Length()));
        Check(std::memcmp(token.Text().Data(), entry.Code.Data() + textStart, token.Text().Size()) == 0);
        Check(token.Location().StartLine >= 1 && token.Location().StartCharacter >= 1);
        if (token.Id >= TokenId::StringLiteral && token.Id <= TokenId::EndBeginStringInterpolate)
            Mivra::UnescapeLiteral(token.Text().All());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint8_t settings = data[0];
    const char* code = reinterpret_cast<const char*>(data + 1);
    uint32_t length = static_cast<uint32_t>(size - 1);
    uint32_t split = (settings & 4) != 0 ? length / 2 : length;

    Mivra::CompilationErrors errors;
    errors.TolerantMode = (settings & 2) != 0;
    Mivra::ConnectStaticFunction(&errors, Vorn::String("CompilationError"), &FormatError);
    Mivra::TokenStore store;
    Mivra::Tokenizer tokenizer(&errors, store);
    tokenizer.InterpolationEnabled = (settings & 1) == 0;

    const CodeEntry entries[] = {
        {Vorn::String(code, split), Vorn::String("First.mv"), nullptr},
        {Vorn::String(code + split, length - split), Vorn::String("Second.mv"), nullptr},
    };
    Vorn::Array<Token> tokens;
    Vorn::Array<Token> comments;
    for (const CodeEntry& entry : entries) {
        tokenizer.Tokenize(entry, tokens, comments);
        CheckTokens(tokens, entry, false);
        CheckTokens(comments, entry, true);
    }
    return 0;
}
