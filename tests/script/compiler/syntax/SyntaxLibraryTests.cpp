/*
 * Compares the script type library for the syntax classes with the native C++ classes. The
 * expected rows come from the same class list macro that names the classes, so order, base and
 * size are checked against the compiler's view, and IsA is then tried on chosen pairs. The last
 * test checks that a module's libraries do not offer the base node type by name.
 */
#include <gtest/gtest.h>

#include "SyntaxSamples.hpp"
#include "script/compiler/syntax/SyntaxLibrary.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Library.hpp"
#include "script/types/Module.hpp"

namespace Mivra {
namespace {

using namespace SyntaxSamples;

TEST(SyntaxLibraryTest, ListsEveryClassInRegistrationOrderWithItsBaseAndNoMembers) {
    struct Expected {
        const char* name;
        const char* base;
        int32_t size;
    };
    // The list macro expands to one row for each class, with the names turned into strings and the
    // size taken from sizeof. The fixed count of 59 below must be raised when a class is added to
    // the list.
    const Expected expected[] = {
#define MIVRA_EXPECTED_SYNTAX_CLASS(name, base, role) {#name, #base, static_cast<int32_t>(sizeof(name))},
        MIVRA_SYNTAX_CLASS_LIST(MIVRA_EXPECTED_SYNTAX_CLASS)
#undef MIVRA_EXPECTED_SYNTAX_CLASS
    };
    LibraryRef library = Syntax::GetInstance().GetLibrary();
    ASSERT_NE(library.Get(), nullptr);
    EXPECT_EQ(Text(library->Name), "Syntax");
    ASSERT_EQ(Syntax::GetInstance().Dependencies.Size(), 1u);
    EXPECT_EQ(*Syntax::GetInstance().Dependencies[0], &Core::GetInstance());
    ASSERT_EQ(library->OwnedTypes.Size(), 59u);
    ASSERT_EQ(std::size(expected), 59u);
    for (uint32_t i = 0; i < library->OwnedTypes.Size(); ++i) {
        auto* type = dynamic_cast<BoundType*>(*library->OwnedTypes[i]);
        ASSERT_NE(type, nullptr);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(Text(type->Name), expected[i].name);
        // A type without a base is compared as "void", which is how the list has to spell the base
        // of a root class.
        EXPECT_EQ(type->BaseType != nullptr ? Text(type->BaseType->Name) : "void", expected[i].base);
        EXPECT_EQ(type->CopyMode, BoundType::ReferenceType);
        EXPECT_EQ(type->Size, expected[i].size);
        EXPECT_EQ(type->Constructors.Size() + type->AllFunctions.Size() + type->AllProperties.Size(), 0u);
        EXPECT_EQ(type->Destructor, nullptr);
        // A lookup by name gives one result, so two types registered under the same name could not
        // both pass.
        EXPECT_EQ(library->TypesByName.FindValue(type->Name, nullptr), type);
    }
    EXPECT_EQ(library->OwnedFunctions.Size() + library->OwnedProperties.Size(), 0u);
}

// The first argument is the candidate and the second the base it is tested for. The false cases
// pin near misses: a for-each is a conditional loop but not a LoopNode, and syntax types form a
// hierarchy apart from the nodes.
TEST(SyntaxLibraryTest, BaseChainsFollowTheNativeClasses) {
    EXPECT_TRUE(IsA(TypeId<ForEachNode>(), TypeId<ConditionalLoopNode>()));
    EXPECT_TRUE(IsA(TypeId<ForEachNode>(), TypeId<StatementNode>()));
    EXPECT_FALSE(IsA(TypeId<ForEachNode>(), TypeId<LoopNode>()));
    EXPECT_TRUE(IsA(TypeId<LocalVariableReferenceNode>(), TypeId<ExpressionNode>()));
    EXPECT_FALSE(IsA(TypeId<MemberVariableNode>(), TypeId<ExpressionNode>()));
    EXPECT_TRUE(IsA(TypeId<DelegateSyntaxType>(), TypeId<SyntaxType>()));
    EXPECT_FALSE(IsA(TypeId<DelegateSyntaxType>(), TypeId<SyntaxNode>()));
}

TEST(SyntaxLibraryTest, NoScriptModuleCanNameTheSyntaxTypes) {
    Module module;
    for (const LibraryRef& library : module)
        EXPECT_EQ(library->TypesByName.FindValue(Vorn::String("SyntaxNode"), nullptr), nullptr);
}

}  // namespace
}  // namespace Mivra
