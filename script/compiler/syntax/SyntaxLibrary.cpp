/*
 * Defines one native type per entry of the class list, plus the identity and copy members that the
 * entry's role calls for. The same list then drives the library constructor, which queues a setup
 * function per class, so a class added to the list gets all of these together.
 */
#include "script/compiler/syntax/SyntaxLibrary.hpp"

#include "script/compiler/syntax/SyntaxNodes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"

namespace Mivra {

namespace {

// Passed uncalled as the owner, so evaluating a NativeType's arguments does not construct the
// library.
StaticLibrary& SyntaxOwner() { return Syntax::GetInstance(); }

}  // namespace

// The sizeof needs the complete class, which is why every node header is included above. The
// function-local static gives each class a single NativeType with a stable address, initialized on
// the first call.
#define MIVRA_DEFINE_SYNTAX_NATIVE_TYPE(name, base, role)                                           \
    template <>                                                                                     \
    NativeType& NativeTypeOf<name>() {                                                              \
        static NativeType type{#name, static_cast<int32_t>(sizeof(name)), BoundType::ReferenceType, \
                               NativeBaseOf<base>(), SyntaxOwner, nullptr};                         \
        return type;                                                                                \
    }
MIVRA_SYNTAX_CLASS_LIST(MIVRA_DEFINE_SYNTAX_NATIVE_TYPE)
#undef MIVRA_DEFINE_SYNTAX_NATIVE_TYPE

// The identity, the syntax class of nodes and the copy step of every class that is created.
#define MIVRA_SYNTAX_MEMBERS_Abstract(name)
#define MIVRA_SYNTAX_MEMBERS_SizeOnly(name)
#define MIVRA_SYNTAX_MEMBERS_Node(name)                                              \
    BoundType* name::GetDerivedType() const { return TypeId<name>(); }               \
    const SyntaxClass& name::GetSyntaxClass() const { return SyntaxClassOf<name>; } \
    SyntaxNode* name::Copy() const { return new name(*this); }
#define MIVRA_SYNTAX_MEMBERS_Type(name)                                \
    BoundType* name::GetDerivedType() const { return TypeId<name>(); } \
    SyntaxType* name::Copy() const { return new name(*this); }
#define MIVRA_DEFINE_SYNTAX_MEMBERS(name, base, role) MIVRA_SYNTAX_MEMBERS_##role(name)
MIVRA_SYNTAX_CLASS_LIST(MIVRA_DEFINE_SYNTAX_MEMBERS)
#undef MIVRA_DEFINE_SYNTAX_MEMBERS
#undef MIVRA_SYNTAX_MEMBERS_Type
#undef MIVRA_SYNTAX_MEMBERS_Node
#undef MIVRA_SYNTAX_MEMBERS_SizeOnly
#undef MIVRA_SYNTAX_MEMBERS_Abstract

Syntax::Syntax() : StaticLibrary(Vorn::String("Syntax")) {
    Dependencies.PushBack(&Core::GetInstance());
// SizeOnly and Abstract classes are set up too. In the list every base stands before the classes
// derived from it, so setup functions are added base first; keep that order when inserting an
// entry.
#define MIVRA_REGISTER_SYNTAX_CLASS(name, base, role) AddSetupFunction(SetupType<name>);
    MIVRA_SYNTAX_CLASS_LIST(MIVRA_REGISTER_SYNTAX_CLASS)
#undef MIVRA_REGISTER_SYNTAX_CLASS
}

Syntax& Syntax::GetInstance() {
    static Syntax instance;
    return instance;
}

}  // namespace Mivra
