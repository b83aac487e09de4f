/*
 * Tests the script type of Exception from native code: its registered shape, its constructors and
 * Message property run through Call, and the exception object that a raised message produces. The
 * fixture gives every test a fresh state and report. String identity and reference counts are used
 * to show that the text is shared and later released.
 */
#include <gtest/gtest.h>

#include "script/library/Exception.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Property.hpp"
#include "script/vm/Call.hpp"
#include "script/vm/ExceptionReport.hpp"
#include "script/vm/ExecutableState.hpp"

namespace Mivra {
namespace {

using Vorn::String;

class ExceptionTypeTest : public testing::Test {
protected:
    // The cast is unchecked, so the handle must be non-null and refer to an Exception.
    Exception& Object(const Handle& handle) { return *static_cast<Exception*>(handle.Dereference()); }

    BoundType* type = Core::GetInstance().ExceptionType;
    // This has to stay below type, because members are initialised in the order of their
    // declaration.
    Property* message = type->GetInstanceGetterSetter(String("Message"));
    ExecutableState state;
    ExceptionReport report;
};

TEST_F(ExceptionTypeTest, IsTheCoreExceptionTypeWithTwoConstructorsADestructorAndAMessage) {
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, TypeId<Exception>());
    EXPECT_EQ(type->Name, String("Exception"));
    EXPECT_EQ(type->Size, static_cast<int32_t>(sizeof(Exception)));
    EXPECT_EQ(type->Constructors.Size(), 2u);
    EXPECT_NE(type->Destructor, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->Get, nullptr);
    EXPECT_NE(message->Set, nullptr);
}

TEST_F(ExceptionTypeTest, ConstructorsAndTheMessagePropertyWorkThroughCalls) {
    Handle plain = state.AllocateDefaultConstructedHeapObject(type, report, 0);
    ASSERT_FALSE(plain.IsNull());
    EXPECT_EQ(Object(plain).Message.Size(), 0u);
    EXPECT_EQ(Object(plain).Trace.Entries.Size(), 0u);

    String text("Index out of range");
    // Unlike the default-constructed object above, this one still needs its constructor run, which
    // the Call below does.
    Handle withMessage = state.AllocateHeapObject(type, report, 0);
    {
        // Index 1 is the constructor that takes the message. The block ends the Call before any
        // reference count is checked, so its frame can't still hold the text.
        Call construct(*type->Constructors[1], &state);
        construct.SetHandle(Call::ThisIndex, withMessage);
        construct.Set(0, text);
        construct.Invoke(report);
    }
    // Comparing the data pointers, not the characters, shows that both strings share one buffer.
    EXPECT_EQ(Object(withMessage).Message.Data(), text.Data()) << "the same text, not a copy";

    String replacement("Replaced");
    {
        Call set(message->Set, &state);
        set.SetHandle(Call::ThisIndex, withMessage);
        set.Set(0, replacement);
        set.Invoke(report);
    }
    // A count of 1 leaves just the local variable as owner, so the setter must have let go of the
    // text it replaced.
    EXPECT_EQ(text.ReferenceCount(), 1) << "the old text was released";
    {
        Call get(message->Get, &state);
        get.SetHandle(Call::ThisIndex, withMessage);
        get.Invoke(report);
        EXPECT_EQ(get.Get<String>(Call::ReturnIndex).Data(), replacement.Data());
    }
    EXPECT_FALSE(report.HasPendingException());
    // Clearing the only handle has to destroy the object at once, or the count below would still
    // include its message.
    withMessage = Handle();
    EXPECT_EQ(replacement.ReferenceCount(), 1) << "the destructor released the message";
}

TEST_F(ExceptionTypeTest, ARaisedMessageBecomesAnExceptionWithExactlyThatMessage) {
    state.ThrowException(report, String("Matrix index out of range"));
    // Stops the test unless exactly one exception was reported, since the next lines index the
    // first entry.
    ASSERT_EQ(report.Objects.Size(), 1u);
    EXPECT_EQ((*report.Handles[0]).GetStoredType(), type);
    EXPECT_EQ((*report.Objects[0])->Message, String("Matrix index out of range"));
}

}  // namespace
}  // namespace Mivra
