/*
 * Places compile-time values in a function's constant pages and returns operands that address them
 * by byte offset. LiteralConstant picks the representation from the token kind, and the other
 * builders can also be called directly. Each builder allocates a block, fills it in place and
 * wraps the offset with ConstantAt. Blocks whose contents own something are allocated with a
 * destroy and a copy callback, which let the pages release or duplicate them without knowing their
 * type.
 */
#include "script/compiler/codegen/ConstantArea.hpp"

#include <cstdint>
#include <cstring>
#include <new>

#include "script/compiler/NumberLiteral.hpp"
#include "script/compiler/Token.hpp"
#include "script/compiler/Tokenizer.hpp"
#include "script/compiler/RealLiteral.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/HandleManager.hpp"
#include "script/vm/HandleManagerRegistry.hpp"
#include "script/vm/StringManager.hpp"
#include "script/vm/ValueLayout.hpp"

namespace Mivra {

namespace {

// NullConstant allocates DelegateSize bytes for both uses; were a handle larger, reading the
// constant as a handle would run past the block.
static_assert(DelegateSize >= HandleSize, "the null constant serves handles and delegates");
constexpr uint32_t NullConstantSize = DelegateSize;

// Copy-constructs into raw memory: the destination must not hold a live Handle, since nothing
// destroys it first.
void HandleCopyCallback(void* destination, const void* source) {
    new (destination) Handle(*static_cast<const Handle*>(source));
}

void HandleDestroyCallback(void* block) { static_cast<Handle*>(block)->~Handle(); }

void AnyCopyCallback(void* destination, const void* source) { new (destination) Any(*static_cast<const Any*>(source)); }

void AnyDestroyCallback(void* block) { static_cast<Any*>(block)->~Any(); }

void BooleanCopyCallback(void* destination, const void* source) { std::memcpy(destination, source, 1); }

void DestroyNothing(void*) {}

// The offset is stored signed in the operand; AnyConstant casts it back to unsigned to find the
// block again.
Operand ConstantAt(uint32_t offset) { return {OperandKind::Constant, static_cast<int32_t>(offset), 0}; }

template <typename T>
Operand PlainConstant(Function* function, const T& value) {
    uint32_t offset = 0;
    // These blocks are aligned to 4 bytes only, so a double may start at offset 4. Copying the
    // bytes works there, while a store through a T pointer would need T's own alignment. Plain
    // values own nothing, hence the null callbacks.
    std::memcpy(function->MakeCode().ConstantPages.Allocate(sizeof(T), nullptr, nullptr, &offset), &value, sizeof(T));
    return ConstantAt(offset);
}

Operand BooleanConstant(Function* function, bool value) {
    uint32_t offset = 0;
    // A Boolean takes one byte, and its copy callback moves exactly that byte.
    auto* block = static_cast<unsigned char*>(
        function->MakeCode().ConstantPages.Allocate(1, DestroyNothing, BooleanCopyCallback, &offset));
    *block = value ? 1 : 0;
    return ConstantAt(offset);
}

// The text of a string literal without its quotes. Most literals hold no escape and are copied
// as they stand.
Vorn::String LiteralText(const Vorn::String& literal) {
    Vorn::StringRange quoted = literal.All();
    // For a literal of five characters, quotes included, the text starts at the second and is
    // three long. An empty literal, or one with a backslash, goes to UnescapeLiteral with its
    // quotes still on.
    if (quoted.Size() > 2) {
        const char* first = quoted.begin + 1;
        const auto length = static_cast<uint32_t>(quoted.Size() - 2);
        if (std::memchr(first, '\\', length) == nullptr) return Vorn::String(first, length);
    }
    return UnescapeLiteral(quoted);
}

Operand StringConstant(Function* function, const TokenCopy& literal, LibraryBuilder& builder) {
    // The handle must refer to the string the builder returns, because the result of LiteralText
    // is a temporary that ends with this statement.
    Vorn::String* stored = builder.AddStringLiteral(LiteralText(literal.Text));
    HandleManager* strings = HandleManagerRegistry::GetInstance().FindShared(StringManager::Id);
    return HandleConstant(function, Core::GetInstance().StringType, strings, stored);
}

}  // namespace

Operand LiteralConstant(Function* function, const TokenCopy& literal, LibraryBuilder& builder) {
    switch (literal.Id) {
    case TokenId::IntegerLiteral:
        // The token kind alone decides which parser runs and so how wide the stored value is; the
        // text is not examined to choose a type.
        return PlainConstant(function, IntegerLiteralValue(literal.Text.Data()));
    case TokenId::DoubleIntegerLiteral:
        return PlainConstant(function, DoubleIntegerLiteralValue(literal.Text.Data()));
    case TokenId::RealLiteral:
        return PlainConstant(function, SingleRealLiteralValue(literal.Text.Data()));
    case TokenId::DoubleRealLiteral:
        return PlainConstant(function, RealLiteralValue(literal.Text.Data()));
    case TokenId::StringLiteral:
        return StringConstant(function, literal, builder);
    case TokenId::True:
    case TokenId::False:
        return BooleanConstant(function, literal.Id == TokenId::True);
    case TokenId::Null:
        return NullConstant(function);
    default:
        return Operand{};
    }
}

Operand HandleConstant(Function* function, BoundType* storedType, HandleManager* manager, void* object) {
    uint32_t offset = 0;
    // The manager must not be null, as it is called below without a check.
    void* block = function->MakeCode().ConstantPages.AllocateAligned(HandleSize, alignof(Handle), HandleDestroyCallback,
                                                          HandleCopyCallback, &offset);
    // The block is raw memory, and the destroy callback will later run ~Handle on it, so a real
    // Handle has to be constructed first.
    auto* handle = new (block) Handle();
    handle->StoredType = storedType;
    handle->Manager = manager;
    // The type and manager are set beforehand, so ObjectToHandle receives a handle that already
    // names both.
    manager->ObjectToHandle(object, *handle);
    return ConstantAt(offset);
}

Operand NullConstant(Function* function) {
    uint32_t offset = 0;
    // Nothing is constructed here: the zero fill of a new block is itself the null value, and
    // there is nothing to release.
    function->MakeCode().ConstantPages.AllocateAligned(NullConstantSize, alignof(Handle), nullptr, nullptr, &offset);
    return ConstantAt(offset);
}

Operand DelegateConstant(Function* function, Function* target) {
    uint32_t offset = 0;
    // A null this handle holds no reference: the block needs no callbacks.
    void* block = function->MakeCode().ConstantPages.AllocateAligned(DelegateSize, alignof(Delegate), nullptr, nullptr, &offset);
    new (block) Delegate();
    static_cast<Delegate*>(block)->CalledFunction = target;
    return ConstantAt(offset);
}

Operand AnyConstant(Function* function, const Operand& value, Type* type) {
    uint32_t offset = 0;
    void* block =
        function->MakeCode().ConstantPages.AllocateAligned(AnySize, alignof(Any), AnyDestroyCallback, AnyCopyCallback, &offset);
    // The value must be a constant of this same function, since its offset is resolved in this
    // function's pages. It is resolved after the new block is allocated, so no address is held
    // across the allocation.
    new (block) Any(function->MakeCode().ConstantPages.At(static_cast<uint32_t>(value.Offset)), type);
    return ConstantAt(offset);
}

}  // namespace Mivra
