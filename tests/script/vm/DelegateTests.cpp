/*
 * Checks when two delegates compare equal and how a delegate counts the object it is bound to. The
 * fixture supplies one class with two methods of the same signature, and Make binds a function to
 * an object or to a null handle. Objects come from a heap owned by the fixture, so counts are read
 * straight from their handles.
 */
#include <gtest/gtest.h>

#include "../LiveObjectCheck.hpp"
#include "../types/TypeStore.hpp"
#include "HeapObjects.hpp"
#include "script/vm/Delegate.hpp"

namespace Mivra {
namespace {

class DelegateTest : public testing::Test {
protected:
    HeapManager heap{nullptr};
    LiveObjectCheck live{heap};
    TypeStore store;
    BoundType* thing = store.Class("Thing");
    DelegateType* signature = store.Signature({}, nullptr);
    Function* jump = store.Method(thing, "Jump", signature);
    Function* run = store.Method(thing, "Run", signature);

    Delegate Make(Function* function, const Handle& object) {
        Delegate delegate;
        delegate.CalledFunction = function;
        delegate.This = object;
        return delegate;
    }
};

TEST_F(DelegateTest, EqualWithTheSameFunctionObjectAndEqualThisHandles) {
    Handle first = NewObject(heap, thing);
    Handle second = NewObject(heap, thing);
    struct Case {
        const char* what;
        Delegate a, b;
        bool equal;
    };
    const Case cases[] = {
        {"two null delegates", Delegate(), Delegate(), true},
        {"one static function", Make(jump, Handle()), Make(jump, Handle()), true},
        {"one function on one object", Make(jump, first), Make(jump, Handle(first)), true},
        {"one function on two objects", Make(jump, first), Make(jump, second), false},
        {"two functions on one object", Make(jump, first), Make(run, first), false},
    };
    // Both operators are checked, since != must stay the exact opposite of ==.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
    }
}

TEST_F(DelegateTest, ADelegateHoldsOneReferenceToItsObject) {
    Handle first = NewObject(heap, thing);
    Handle second = NewObject(heap, thing);
    {
        Delegate delegate = Make(jump, first);
        Delegate copy(delegate);
        // The handle first, delegate and copy each hold one reference, which makes 3.
        EXPECT_EQ(ReferenceCount(first), 3);
        copy = copy;
        EXPECT_EQ(ReferenceCount(first), 3);
        // Assigning over copy releases its reference to first, 3 to 2, and takes one to second;
        // the temporary's own reference has gone by the time the counts are read.
        copy = Make(run, second);
        EXPECT_EQ(copy.CalledFunction, run);
        EXPECT_EQ(ReferenceCount(first), 2);
        EXPECT_EQ(ReferenceCount(second), 2);
    }
    EXPECT_EQ(ReferenceCount(first), 1);
    EXPECT_EQ(ReferenceCount(second), 1);
}

}  // namespace
}  // namespace Mivra
