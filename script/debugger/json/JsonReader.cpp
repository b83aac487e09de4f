#include "script/debugger/json/JsonReader.hpp"

#include <charconv>

#include "script/compiler/Tokenizer.hpp"
#include "support/Array.hpp"

namespace Mivra {

namespace {

// Places the tokens one by one into a tree.
class TreeBuilder {
public:
    // False when the token fails the read.
    bool Take(const Token& token) {
        switch (token.Id) {
            case TokenId::IntegerLiteral: {
                auto* node = new JsonValue(JsonKind::Integer);
                for (const char* digit = token.Text().Data(); *digit >= '0' && *digit <= '9'; ++digit)
                    node->Integer = node->Integer * 10 + static_cast<uint64_t>(*digit - '0');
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
            default: return false;
        }
    }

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
        if (open.Size() == JsonReader::MaximumDepth) return false;
        open.PushBack(node);
        return true;
    }

    // A member still waiting for its value keeps none.
    bool Close() {
        if (open.Size() == 0) return false;
        open.PopBack();
        pending = nullptr;
        return true;
    }

    std::unique_ptr<JsonValue> root;
    // The containers not closed yet, innermost last; all of them in the tree.
    Vorn::Array<JsonValue*> open;
    JsonMember* pending = nullptr;
};

}  // namespace

std::unique_ptr<JsonValue> JsonReader::Read(CompilationErrors* errors, const Vorn::String& text,
                                            const Vorn::String& origin, void* userData) {
    if (text.Size() > MaximumTextSize) return nullptr;
    TokenStore store;
    Tokenizer tokenizer(errors, store);
    tokenizer.InterpolationEnabled = false;
    Vorn::Array<Token> tokens;
    Vorn::Array<Token> comments;
    if (!tokenizer.Tokenize(CodeEntry{text, origin, userData}, tokens, comments)) return nullptr;
    TreeBuilder builder;
    for (const Token& token : tokens)
        if (!builder.Take(token)) return nullptr;
    return builder.TakeRoot();
}

}  // namespace Mivra
