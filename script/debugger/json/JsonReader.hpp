#pragma once

#include <cstdint>
#include <memory>

#include "script/debugger/json/JsonValue.hpp"
#include "support/String.hpp"

namespace Mivra {

class CompilationErrors;

// Reads JSON text into a tree of JsonValue nodes. The text is not scanned here: the language's
// tokenizer reads it, with string interpolation off, and the tokens are placed in the tree;
// numbers and strings therefore follow the language's rules. Strings take JSON's escapes as
// well as the language's (see RewriteJsonEscapes). A token that has no place in JSON (a minus
// sign, a name, a "d" literal), a bracket that closes nothing, nesting deeper than MaximumDepth,
// text longer than MaximumTextSize and text that holds no value fail the read. Containers left open at the end are not
// an error, and of several values at the top the last one is the root.
class JsonReader {
public:
    static constexpr uint32_t MaximumDepth = 256;
    // Every token of the text is held at once; this keeps that to a few megabytes.
    static constexpr uint32_t MaximumTextSize = 64 * 1024;

    // The root, or null when the read fails; the tokenizer's errors go to errors. A failed read
    // gives failure, when there is one, a sentence that says why, such as "line 1, character 12:
    // '-' has no place in JSON."
    static std::unique_ptr<JsonValue> Read(CompilationErrors* errors, const Vorn::String& text,
                                           const Vorn::String& origin, void* userData,
                                           Vorn::String* failure = nullptr);
};

}  // namespace Mivra
