/*
 * Holds the sample nodes and types to the texts written beside them, and the set of samples to the
 * compiler's own class list. Each make call gives a new object, which the test deletes after use.
 * The print test reaches only classes that have a sample, so it relies on the coverage test to
 * notice one that has none.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SyntaxSamples.hpp"
#include "script/compiler/syntax/SyntaxLibrary.hpp"
#include "script/types/BoundType.hpp"

namespace Mivra {
namespace {

using namespace SyntaxSamples;

TEST(SyntaxTextTest, EveryNodeClassPrintsItsText) {
    for (const NodeSample& sample : NodeSamples()) {
        SyntaxNode* node = sample.make();
        EXPECT_EQ(Text(node->ToString()), sample.text);
        delete node;
    }
}

TEST(SyntaxTextTest, TheSamplesCoverEveryClassThatTheCompilerCreates) {
    std::set<std::string> created;
// The role of a list entry is pasted into a helper's name: Node entries add their name, while
// Type, Abstract and SizeOnly entries expand to nothing.
#define MIVRA_COLLECT_Node(name) created.insert(#name);
#define MIVRA_COLLECT_Type(name)
#define MIVRA_COLLECT_Abstract(name)
#define MIVRA_COLLECT_SizeOnly(name)
#define MIVRA_COLLECT(name, base, role) MIVRA_COLLECT_##role(name)
    MIVRA_SYNTAX_CLASS_LIST(MIVRA_COLLECT)
#undef MIVRA_COLLECT
    std::set<std::string> sampled;
    for (const NodeSample& sample : NodeSamples()) {
        SyntaxNode* node = sample.make();
        sampled.insert(Text(node->GetDerivedType()->Name));
        delete node;
    }
    // Fails both for a Node class without a sample and for a sample of a class not listed as Node.
    EXPECT_EQ(sampled, created);
}

TEST(SyntaxTextTest, SyntaxTypesPrintAsWritten) {
    for (const TypeSample& sample : TypeSamples()) {
        SyntaxType* type = sample.make();
        EXPECT_EQ(Text(type->ToString()), sample.text);
        delete type;
    }
}

TEST(SyntaxTextTest, OnlyTypesWrittenWithTemplateArgumentsAreInstantiations) {
    BoundSyntaxType* array = Template("Array", {Named("Integer")});
    BoundSyntaxType* plain = Named("Integer");
    auto* delegate = new DelegateSyntaxType();
    // An instantiation inside the delegate must not make the delegate itself count as one.
    delegate->ReturnType = Template("Array", {Named("Integer")});
    EXPECT_TRUE(array->IsTemplateInstantiation());
    EXPECT_FALSE(plain->IsTemplateInstantiation());
    EXPECT_FALSE(delegate->IsTemplateInstantiation());
    delete array;
    delete plain;
    delete delegate;
}

}  // namespace
}  // namespace Mivra
