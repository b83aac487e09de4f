/*
 * Clones sample syntax trees and types and checks that each copy stands alone: it prints like its
 * source, has its own child nodes and types, and keeps its parent links and internal references
 * inside itself. Collect gathers the addresses of a subtree for the count and overlap checks,
 * while ExpectLinkedBelow walks the child slots and checks parents. Samples are heap objects, so a
 * test deletes them or hands them to an owner before the fixture's live object check is destroyed.
 */
#include <gtest/gtest.h>

#include <set>

#include "SyntaxSamples.hpp"
#include "script/LiveObjectCheck.hpp"

namespace Mivra {
namespace {

using namespace SyntaxSamples;

// Every node and syntax type of the subtree.
void Collect(SyntaxNode* node, std::set<const void*>& objects) {
    objects.insert(node);
    Vorn::Array<SyntaxType**> types;
    node->PopulateSyntaxTypes(types);
    // Works through the types without recursion: one is taken off the back before its nested types
    // are appended to the same array. HashMap[String, Array[Integer]] adds four objects this way.
    while (types.Size() != 0) {
        SyntaxType* type = **types.Back();
        types.PopBack();
        objects.insert(type);
        type->PopulateSyntaxTypes(types);
    }
    Vorn::Array<SyntaxNode**> children;
    // Both calls append to one array, so hidden children such as the range of a for-each loop are
    // collected with the visited ones.
    node->PopulateChildren(children);
    node->PopulateNonTraversedChildren(children);
    for (SyntaxNode** child : children) Collect(*child, objects);
}

// Each node below node points at the node whose child it is; a non-traversed child is linked
// below but has no parent of its own.
void ExpectLinkedBelow(SyntaxNode* node) {
    Vorn::Array<SyntaxNode**> children;
    node->PopulateChildren(children);
    for (SyntaxNode** child : children) {
        EXPECT_EQ((*child)->Parent, node) << Text((*child)->ToString()) << " in " << Text(node->ToString());
        ExpectLinkedBelow(*child);
    }
    Vorn::Array<SyntaxNode**> hidden;
    node->PopulateNonTraversedChildren(hidden);
    for (SyntaxNode** child : hidden) {
        EXPECT_EQ((*child)->Parent, nullptr);
        ExpectLinkedBelow(*child);
    }
}

class SyntaxCloneTest : public testing::Test {
protected:
    // Built before a test body and destroyed after it, as googletest creates a new fixture object
    // for each test.
    LiveObjectCheck live;
};

TEST_F(SyntaxCloneTest, EveryNodeClassClonesIntoADistinctLinkedTreeThatPrintsTheSame) {
    for (const NodeSample& sample : NodeSamples()) {
        SCOPED_TRACE(sample.text);
        ScopeNode holder;
        SyntaxNode* original = sample.make();
        // With a parent set here, the null parent expected of the copy shows that Clone drops the
        // link. The holder does not own the tree, so the tree is deleted by hand below.
        original->Parent = &holder;
        SyntaxNode* copy = original->Clone();

        EXPECT_EQ(copy->GetDerivedType(), original->GetDerivedType());
        EXPECT_EQ(Dump(copy), Dump(original));
        EXPECT_EQ(copy->Parent, nullptr);
        ExpectLinkedBelow(copy);
        std::set<const void*> originalObjects;
        std::set<const void*> copyObjects;
        Collect(original, originalObjects);
        Collect(copy, copyObjects);
        // A set stores an address once, so equal counts catch an object that is missing from the
        // copy or used twice in it. The loop below catches one that was shared with the original.
        EXPECT_EQ(copyObjects.size(), originalObjects.size());
        for (const void* object : copyObjects) EXPECT_EQ(originalObjects.count(object), 0u);

        delete original;
        delete copy;
    }
}

TEST_F(SyntaxCloneTest, EverySyntaxTypeClonesDeeply) {
    for (const TypeSample& sample : TypeSamples()) {
        SyntaxType* original = sample.make();
        SyntaxType* copy = original->Clone();
        EXPECT_EQ(Text(copy->ToString()), sample.text);
        EXPECT_EQ(copy->GetDerivedType(), original->GetDerivedType());
        Vorn::Array<SyntaxType**> originalChildren;
        Vorn::Array<SyntaxType**> copyChildren;
        original->PopulateSyntaxTypes(originalChildren);
        copy->PopulateSyntaxTypes(copyChildren);
        // The loop reads both arrays with one index, so a length mismatch has to end the test
        // here.
        ASSERT_EQ(copyChildren.Size(), originalChildren.Size());
        for (uint32_t i = 0; i < copyChildren.Size(); ++i) EXPECT_NE(**copyChildren[i], **originalChildren[i]);
        delete original;
        delete copy;
    }
}

// Until Clone replaces them, a copy shares its children; it starts with no parent and no comments.
TEST_F(SyntaxCloneTest, ACopyConstructedNodeSharesItsChildrenAndDropsParentAndComments) {
    auto* scope = new ScopeNode();
    auto* original = new ReturnNode();
    original->ReturnValue = Literal("1");
    original->IsDebugReturn = true;
    original->Location.StartLine = 7;
    original->Comments.PushBack(Vorn::String("// leaves early"));
    scope->Statements.PushBack(original);
    // Gives the return node the scope as parent, without which the null parents expected below
    // would prove nothing.
    FixParentPointers(scope, nullptr);

    // This copy lives on the stack and points at the original's literal. ReturnValue must be reset
    // before the copy goes out of scope, or both nodes would free that literal.
    ReturnNode copy(*original);
    EXPECT_EQ(copy.Parent, nullptr);
    EXPECT_EQ(copy.Comments.Size(), 0u);
    EXPECT_EQ(copy.Location.StartLine, 7);
    EXPECT_TRUE(copy.IsDebugReturn);
    EXPECT_EQ(copy.ReturnValue.Get(), original->ReturnValue.Get());
    copy.ReturnValue = nullptr;  // the original keeps it

    ReturnNode* clone = Clone(original);
    EXPECT_EQ(clone->Parent, nullptr);
    EXPECT_EQ(clone->Comments.Size(), 0u);
    EXPECT_NE(clone->ReturnValue.Get(), original->ReturnValue.Get());
    EXPECT_EQ(clone->ReturnValue->Parent, clone);
    delete clone;
    // Frees the original too, because the scope's statement list owns it.
    delete scope;
}

TEST_F(SyntaxCloneTest, ReferencesIntoTheClonedSubtreeFollowTheCopyAndOthersAreShared) {
    CreationInitializerNode* original = CreationWithInitializers("Point");
    auto* creation = static_cast<FunctionCallNode*>(original->LeftOperand.Get())->LeftOperand.Get();
    CreationInitializerNode* copy = Clone(original);
    auto* copiedCreation = static_cast<FunctionCallNode*>(copy->LeftOperand.Get())->LeftOperand.Get();
    auto* assignment = static_cast<BinaryOperatorNode*>(copy->InitializerStatements[0]);
    auto* addCall = static_cast<FunctionCallNode*>(copy->InitializerStatements[1]);
    // Both statements reach the unnamed operand through a member access: the assignment has it on
    // its left (.X), the call has it as callee (.Add).
    auto targetOf = [](ExpressionNode* access) {
        return static_cast<UnnamedOperandNode*>(static_cast<MemberAccessNode*>(access)->LeftOperand.Get())->Target;
    };
    EXPECT_EQ(targetOf(assignment->LeftOperand), copiedCreation);
    EXPECT_EQ(targetOf(addCall->LeftOperand), copiedCreation);

    // Copied alone, a statement still stands for the creation it was built for.
    BinaryOperatorNode* statement = Clone(static_cast<BinaryOperatorNode*>(original->InitializerStatements[0]));
    // The creation lies outside the cloned statement, so there is no copy to switch to and Target
    // keeps the original address. Target does not own it: the statement is deleted first and the
    // creation is freed later with the original.
    EXPECT_EQ(targetOf(statement->LeftOperand), creation);
    delete statement;
    delete copy;
    delete original;
}

TEST_F(SyntaxCloneTest, MemberAndTypeListsOfACopyNameTheCopiedNodes) {
    // TypesInOrder and AllMembers hold second references to nodes owned elsewhere in the tree.
    // Copied as they stand, they would point into the original and dangle after its deletion.
    SyntaxNode* root = MakeSample("RootNode");
    auto* copy = static_cast<RootNode*>(root->Clone());
    ClassNode* copiedClass = copy->Classes[0];
    EXPECT_EQ(copy->TypesInOrder[0], copiedClass);
    EXPECT_EQ(copy->TypesInOrder[1], copy->Enums[0]);
    ASSERT_EQ(copiedClass->AllMembers.Size(), 5u);
    EXPECT_EQ(copiedClass->AllMembers[0], copiedClass->SendsEvents[0]);
    EXPECT_EQ(copiedClass->AllMembers[1], copiedClass->Variables[0]);
    EXPECT_EQ(copiedClass->AllMembers[2], copiedClass->Constructors[0]);
    EXPECT_EQ(copiedClass->AllMembers[3], copiedClass->Destructor.Get());
    EXPECT_EQ(copiedClass->AllMembers[4], copiedClass->Functions[0]);
    EXPECT_EQ(Text(*copiedClass->TemplateArguments[0]), Text(GetTokens().templateParameter.Text));
    delete copy;
    delete root;
}

TEST_F(SyntaxCloneTest, ALoopCopyListsItsOwnBreaksAndContinues) {
    // Statements owns the two jumps, and Continues and Breaks only refer to them, so the lists of
    // the copy must name its own statements 0 and 1.
    auto* loop = new LoopNode();
    auto* again = new ContinueNode();
    auto* exit = new BreakNode();
    loop->Statements.PushBack(again);
    loop->Statements.PushBack(exit);
    loop->Continues.PushBack(again);
    loop->Breaks.PushBack(exit);
    LoopNode* copy = Clone(loop);
    EXPECT_EQ(*copy->Continues[0], copy->Statements[0]);
    EXPECT_EQ(*copy->Breaks[0], copy->Statements[1]);
    delete copy;
    delete loop;
}

// The attributes of a local variable are not visited by walkers, but the variable owns them:
// a copy has its own, and deleting either frees them once.
TEST_F(SyntaxCloneTest, ALocalVariableOwnsItsAttributes) {
    auto* variable = new LocalVariableNode();
    variable->Name = Vorn::String("speed");
    variable->Attributes.PushBack(Attribute());
    LocalVariableNode* copy = Clone(variable);
    ASSERT_EQ(copy->Attributes.Size(), 1u);
    EXPECT_NE(copy->Attributes[0], variable->Attributes[0]);
    EXPECT_EQ(Text(copy->Attributes[0]->TypeName), Text(GetTokens().staticAttribute.Text));
    EXPECT_EQ(copy->Attributes[0]->TypeInstantiation->Parent, copy->Attributes[0]);
    // The original goes first, so the copy's attribute must not depend on anything freed with it.
    delete variable;
    delete copy;
}

TEST_F(SyntaxCloneTest, FixingParentPointersLinksTheChildrenThatWalkersVisit) {
    // ForEachNode brings a non-traversed variable and range, whose parents must stay null;
    // RootNode brings classes and enums with several levels below them.
    for (const char* text : {"RootNode", "ForEachNode"}) {
        SyntaxNode* root = MakeSample(text);
        ScopeNode holder;
        FixParentPointers(root, &holder);
        EXPECT_EQ(root->Parent, &holder);
        ExpectLinkedBelow(root);
        delete root;
    }
}

// The tree operations share one stack of slots, which the inner lists here outgrow while the
// outer list is still being worked through.
TEST_F(SyntaxCloneTest, AWideNestedTreeIsLinkedClonedAndFreedWhole) {
    auto* outer = new ScopeNode();
    for (int scope = 0; scope < 3; ++scope) {
        auto* inner = new ScopeNode();
        for (int statement = 0; statement < 300; ++statement) {
            auto* cast = new TypeCastNode();
            cast->Operand = Literal("1");
            cast->Type = Named("Real");
            inner->Statements.PushBack(cast);
        }
        outer->Statements.PushBack(inner);
    }
    FixParentPointers(outer, nullptr);
    ExpectLinkedBelow(outer);
    SyntaxNode* copy = outer->Clone();
    ExpectLinkedBelow(copy);
    std::set<const void*> originals;
    std::set<const void*> copies;
    Collect(outer, originals);
    Collect(copy, copies);
    // One outer scope and three inner ones, each with 300 casts of three objects (cast, literal,
    // type): 1 + 3 * (1 + 900) = 2704. A slot skipped by the walk would lower the total.
    EXPECT_EQ(originals.size(), 1u + 3u * (1u + 300u * 3u));
    EXPECT_EQ(copies.size(), originals.size());
    delete outer;
    delete copy;
}

TEST_F(SyntaxCloneTest, ATreeFreesEveryNodeWithItsRoot) {
    // The tree is destroyed at the end of the body, before the fixture's check, and has to free
    // the nodes handed to its root.
    SyntaxTree tree;
    tree.Root->Classes.PushBack(static_cast<ClassNode*>(MakeSample("Class Player")));
    tree.Root->Enums.PushBack(static_cast<EnumNode*>(MakeSample("Color")));
}

}  // namespace
}  // namespace Mivra
