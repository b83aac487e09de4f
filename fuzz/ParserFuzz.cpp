// sources: script/compiler script/debugger script/library script/types script/vm support platform/os platform/net
// uninstrumented: script/vm/ExecuteScriptFunction.cpp
// seeds: *.mv
// Feeds arbitrary bytes to the tokenizer and the parser as script code: whatever the input, the
// parse ends in a tree or an error, with no crash, no leak and in time linear in the input. A
// tree that parsed is linked, copied and freed like the compile pipeline does. The first byte
// picks the settings: bit 0 expression mode, bit 1 tolerant mode, bit 2 every error reported
// rather than the first, bit 3 the rest split into two code entries.

#include <cstddef>
#include <cstdint>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/parser/Parser.hpp"

namespace {

// Formats every error, as the game's listener does, so that the message texts are built too.
void FormatError(Mivra::ErrorEvent* event) { event->GetFormattedMessage(0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint8_t settings = data[0];
    const char* code = reinterpret_cast<const char*>(data + 1);
    uint32_t length = static_cast<uint32_t>(size - 1);
    uint32_t split = (settings & 8) != 0 ? length / 2 : length;

    Mivra::CompilationErrors errors;
    errors.TolerantMode = (settings & 2) != 0;
    errors.ReportOnlyFirstError = (settings & 4) == 0;
    Mivra::ConnectStaticFunction(&errors, Vorn::String("CompilationError"), &FormatError);

    Mivra::TokenStore store;
    Mivra::Tokenizer tokenizer(&errors, store);
    const Mivra::CodeEntry entries[] = {
        {Vorn::String(code, split), Vorn::String("First.mv"), nullptr},
        {Vorn::String(code + split, length - split), Vorn::String("Second.mv"), nullptr},
    };
    Vorn::Array<Mivra::Token> tokens;
    Vorn::Array<Mivra::Token> comments;
    for (const Mivra::CodeEntry& entry : entries) tokenizer.Tokenize(entry, tokens, comments);
    tokens.PushBack(tokenizer.EndToken);
    // The tokens read before a lexical error are a token stream like any other.
    errors.WasError = false;

    Mivra::SyntaxTree tree;
    Mivra::TreeRecord record{tree.Root, nullptr};
    Mivra::Parser(&errors).ParseTokens(tokens, record, (settings & 1) != 0);
    Mivra::FixParentPointers(tree.Root, nullptr);
    delete Mivra::Clone(tree.Root);
    return 0;
}
