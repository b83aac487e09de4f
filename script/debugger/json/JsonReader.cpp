#include "script/debugger/json/JsonReader.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "script/compiler/CompilationErrors.hpp"
#include "script/compiler/ErrorEvent.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/debugger/json/JsonEscapes.hpp"
#include "script/types/GlobalNames.hpp"
#include "support/Array.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

namespace {

using Vorn::String;

// How many characters of a refused token a failure shows.
constexpr uint32_t ShownTokenLength = 40;

// The first error the tokenizer raises, as a failure of the read says it.
class FirstTokenizerError : public EventHandler {
public:
    explicit FirstTokenizerError(CompilationErrors* errors) {
        ConnectMemberFunction(errors, GlobalNames::CompilationError(), &FirstTokenizerError::OnError, this);
    }

    void OnError(ErrorEvent* event) {
        if (Text.Size() != 0) return;
        Text = String::Format("line %d, character %d: %s", event->Location->StartLine, event->Location->StartCharacter,
                              event->Message.Data());
    }

    String Text;
};

// The number the leading decimal digits write, or the largest 64-bit number when they write a
// larger one.
uint64_t ReadDigits(const char* digits) {
    uint64_t number = 0;
    for (const char* digit = digits; *digit >= '0' && *digit <= '9'; ++digit) {
        const auto value = static_cast<uint64_t>(*digit - '0');
        if (number > (UINT64_MAX - value) / 10) return UINT64_MAX;
        number = number * 10 + value;
    }
    return number;
}

// Places the tokens one by one into a tree.
class TreeBuilder {
public:
    // False when the token fails the read; Refusal then says why.
    bool Take(const Token& token) {
        switch (token.Id) {
            case TokenId::IntegerLiteral: {
                auto* node = new JsonValue(JsonKind::Integer);
                node->Integer = ReadDigits(token.Text().Data());
                return Place(node);
            }
            case TokenId::RealLiteral: {
                auto* node = new JsonValue(JsonKind::Real);
                std::from_chars(token.Text().Data(), token.Text().Data() + token.Text().Size(), node->Real);
                return Place(node);
            }
            case TokenId::StringLiteral: return TakeString(UnescapeLiteral(token.Text().All()));
            case TokenId::True:
            case TokenId::False: {
                auto* node = new JsonValue(JsonKind::Boolean);
                node->Integer = token.Id == TokenId::True ? 1 : 0;
                return Place(node);
            }
            case TokenId::Null: return Place(new JsonValue(JsonKind::Null));
            case TokenId::BeginScope: return Place(new JsonValue(JsonKind::Object));
            case TokenId::BeginIndex: return Place(new JsonValue(JsonKind::Array));
            case TokenId::EndScope:
            case TokenId::EndIndex: return Close();
            case TokenId::TypeSpecifier:
            case TokenId::ArgumentSeparator: return true;
            default: return Refuse("has no place in JSON.");
        }
    }

    const char* Refusal = nullptr;

    std::unique_ptr<JsonValue> TakeRoot() { return std::move(root); }

private:
    JsonValue* Innermost() const { return open.Size() != 0 ? *open.Back() : nullptr; }

    // In an object with no member waiting for its value, a string names the next member.
    bool TakeString(const Vorn::String& text) {
        JsonValue* container = Innermost();
        if (container != nullptr && container->Kind == JsonKind::Object && pending == nullptr) {
            pending = *container->MemberOrder.PushBack(new JsonMember{text, nullptr});
            return true;
        }
        auto* node = new JsonValue(JsonKind::String);
        node->Text = text;
        return Place(node);
    }

    // A member waiting for its value always belongs to the innermost container, so a value goes
    // to the member, else into the innermost container, else to the top.
    bool Place(JsonValue* node) {
        if (pending != nullptr) {
            pending->Value = node;
            Innermost()->Members.Insert(pending->Name, node);
            pending = nullptr;
        } else if (JsonValue* container = Innermost()) {
            container->Elements.PushBack(node);
        } else {
            root.reset(node);
        }
        if (node->Kind != JsonKind::Object && node->Kind != JsonKind::Array) return true;
        if (open.Size() == JsonReader::MaximumDepth) {
            return Refuse("opens more nested arrays and objects than the reader takes.");
        }
        open.PushBack(node);
        return true;
    }

    // A member still waiting for its value keeps none.
    bool Close() {
        if (open.Size() == 0) return Refuse("closes nothing.");
        open.PopBack();
        pending = nullptr;
        return true;
    }

    bool Refuse(const char* refusal) {
        Refusal = refusal;
        return false;
    }

    std::unique_ptr<JsonValue> root;
    // The containers not closed yet, innermost last; all of them in the tree.
    Vorn::Array<JsonValue*> open;
    JsonMember* pending = nullptr;
};

}  // namespace

std::unique_ptr<JsonValue> JsonReader::Read(CompilationErrors* errors, const String& text, const String& origin,
                                            void* userData, String* failure) {
    String unused;
    String& why = failure != nullptr ? *failure : unused;
    if (text.Size() > MaximumTextSize) {
        why = String::Format("it takes %u bytes, and a message may take at most %u.", text.Size(), MaximumTextSize);
        return nullptr;
    }
    TokenStore store;
    Tokenizer tokenizer(errors, store);
    tokenizer.InterpolationEnabled = false;
    Vorn::Array<Token> tokens;
    Vorn::Array<Token> comments;
    FirstTokenizerError tokenizerError(errors);
    if (!tokenizer.Tokenize(CodeEntry{RewriteJsonEscapes(text), origin, userData}, tokens, comments)) {
        why = tokenizerError.Text.Size() != 0 ? tokenizerError.Text : String("it is not JSON.");
        return nullptr;
    }
    TreeBuilder builder;
    for (const Token& token : tokens) {
        if (builder.Take(token)) continue;
        // A name or a number can be long; a few of its characters show which token it is.
        why = String::Format("line %d, character %d: '%.*s' %s", token.Line, token.Character(),
                             static_cast<int>(std::min<uint32_t>(token.Text().Size(), ShownTokenLength)),
                             token.Text().Data(), builder.Refusal);
        return nullptr;
    }
    std::unique_ptr<JsonValue> root = builder.TakeRoot();
    if (root == nullptr) why = String("it holds no JSON value.");
    return root;
}

}  // namespace Mivra
