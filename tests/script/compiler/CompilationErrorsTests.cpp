/*
 * Checks what CompilationErrors sends out when an error is raised: which errors reach the
 * listeners, when WasError is set, and how the message is put together from catalogue text,
 * arguments, extra text and related locations. The tests connect a listener first, then raise,
 * then look at what was heard, which works because the event is delivered before Raise returns.
 * The message texts come from the error catalogue, which the global test environment sets up
 * before the first test.
 */
#include "script/compiler/CompilationErrors.hpp"

#include <gtest/gtest.h>

#include <cstdarg>

#include "ErrorRecorder.hpp"

namespace Mivra {
namespace {

// The function name stays at its default, so the expected texts have no function part unless a
// test sets one.
CodeLocation At(const char* origin, int32_t line, int32_t character) {
    CodeLocation location;
    location.Origin = Vorn::String(origin);
    location.PrimaryLine = line;
    location.PrimaryCharacter = character;
    return location;
}

// Raises through the prepared-argument form with extra text, as the parser does.
void RaiseWithNote(CompilationErrors& errors, const CodeLocation& location, const char* note, ErrorCode code, ...) {
    // va_start needs the last named parameter, so code has to stay directly before the ellipsis.
    // The list is valid only up to va_end, so Raise must finish reading it within the call.
    va_list arguments;
    va_start(arguments, code);
    errors.Raise(location, Vorn::String(note), code, arguments);
    va_end(arguments);
}

TEST(CompilationErrorsTest, EventCarriesCodeLocationMessageAndCatalogueProse) {
    CompilationErrors errors;
    const ErrorEntry& entry = ErrorCatalogue::Get(ErrorCode::ClassBodyNotFound);
    const CodeLocation location = At("Player.mv", 3, 7);
    struct Seen {
        const CodeLocation* location = nullptr;
        std::string reason;
        const Vorn::Array<ErrorExample>* examples = nullptr;
        std::string eventName;
    };
    // Static because the listener is a plain function pointer: the plus sign converts the lambda,
    // which is possible only without captures.
    static Seen seen;
    ConnectStaticFunction(&errors, Vorn::String("CompilationError"), +[](ErrorEvent* event) {
        // The texts are copied out of the event, but location and examples are kept as pointers so
        // that their identity can be compared below.
        seen = {event->Location, Text(event->Reason), event->Examples, Text(event->EventName)};
    });
    // A second listener on the same sink; both must receive the one event.
    ErrorRecorder recorder(errors);

    errors.Raise(location, ErrorCode::ClassBodyNotFound, "Player");

    EXPECT_TRUE(errors.WasError);
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].code, ErrorCode::ClassBodyNotFound);
    EXPECT_EQ(recorder.errors[0].message, "Class declaration 'Player' does not have an opening '{'.");
    EXPECT_EQ(recorder.errors[0].text,
              "  In Player.mv at line 3, character 7:\n    Class declaration 'Player' does not have an opening '{'.\n");
    // The event points at the caller's own location, not at a copy, so a listener that keeps the
    // pointer depends on the caller's object staying alive.
    EXPECT_EQ(seen.location, &location);
    EXPECT_EQ(seen.reason, Text(entry.Reason));
    // The examples are likewise the catalogue's own array, found by address.
    EXPECT_EQ(seen.examples, &entry.Examples);
    EXPECT_EQ(seen.eventName, "CompilationError");
}

// The second error is dropped without a trace in the recorder, and WasError stays set.
TEST(CompilationErrorsTest, ByDefaultOnlyTheFirstErrorIsReported) {
    CompilationErrors errors;
    ErrorRecorder recorder(errors);
    errors.Raise(At("a.mv", 1, 1), ErrorCode::BlockCommentNotFound);
    errors.Raise(At("a.mv", 2, 1), ErrorCode::StringLiteralNotComplete);
    EXPECT_TRUE(errors.WasError);
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].code, ErrorCode::BlockCommentNotFound);
}

TEST(CompilationErrorsTest, EveryErrorIsReportedWhenFirstOnlyIsOff) {
    CompilationErrors errors;
    errors.ReportOnlyFirstError = false;
    ErrorRecorder recorder(errors);
    errors.Raise(At("a.mv", 1, 1), ErrorCode::BlockCommentNotFound);
    errors.Raise(At("a.mv", 2, 1), ErrorCode::StringLiteralNotComplete);
    EXPECT_TRUE(errors.WasError);
    EXPECT_EQ(recorder.errors.size(), 2u);
}

// ReportOnlyFirstError is left at its default here, so tolerant mode has to override it for the
// second error to arrive.
TEST(CompilationErrorsTest, TolerantModeReportsEveryErrorWithoutSettingWasError) {
    CompilationErrors errors;
    errors.TolerantMode = true;
    ErrorRecorder recorder(errors);
    errors.Raise(At("a.mv", 1, 1), ErrorCode::BlockCommentNotFound);
    errors.Raise(At("a.mv", 2, 1), ErrorCode::StringLiteralNotComplete);
    EXPECT_FALSE(errors.WasError);
    ASSERT_EQ(recorder.errors.size(), 2u);
    EXPECT_EQ(recorder.errors[1].code, ErrorCode::StringLiteralNotComplete);
}

// Raising with nobody connected must still set WasError, since that flag is then the only sign of
// the failure.
TEST(CompilationErrorsTest, WithoutListenersAnErrorIsOnlyCounted) {
    CompilationErrors errors;
    errors.Raise(At("a.mv", 1, 1), ErrorCode::InternalError, "lost");
    EXPECT_TRUE(errors.WasError);
}

TEST(CompilationErrorsTest, MessageTakesItsArgumentsInOrderAndIgnoresSurplusOnes) {
    CompilationErrors errors;
    // Without this the second and third messages would not be reported.
    errors.ReportOnlyFirstError = false;
    ErrorRecorder recorder(errors);
    // The arguments are variadic and their types are not checked against the message: two ints
    // fill the two numbers in order, and '#' below is passed as an int and printed as a character.
    errors.Raise(At("a.mv", 1, 1), ErrorCode::InvalidNumberOfTemplateArguments, 2, 1);
    errors.Raise(At("a.mv", 1, 1), ErrorCode::UnidentifiedSymbol, '#');
    // This message takes no arguments, so both extra ones must be left unread.
    errors.Raise(At("a.mv", 1, 1), ErrorCode::StatementSeparatorNotFound, "unused", 5);
    ASSERT_EQ(recorder.errors.size(), 3u);
    EXPECT_EQ(recorder.errors[0].message, "We expected 2 template arguments but were only given 1.");
    EXPECT_EQ(recorder.errors[1].message, "Invalid symbol or character '#' encountered.");
    EXPECT_EQ(recorder.errors[2].message, "The statement must end with a semicolon.");
}

TEST(CompilationErrorsTest, ExtraTextFollowsTheMessageDirectly) {
    CompilationErrors errors;
    ErrorRecorder recorder(errors);
    // The note starts with its own space because it is joined straight onto the message's full
    // stop.
    RaiseWithNote(errors, At("a.mv", 4, 2), " We found '}' but we expected to find ';'.",
                  ErrorCode::VariableInitializationNotComplete, "lives");
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].message,
              "Variable declaration 'lives' is missing a semicolon or the initialization expression is invalid. We found "
              "'}' but we expected to find ';'.");
}

TEST(CompilationErrorsTest, RelatedLocationIsAppendedAsASeeLineInEachStyle) {
    CompilationErrors errors;
    CodeLocation here = At("b.mv", 9, 3);
    CodeLocation earlier = At("a.mv", 2, 5);
    // Only the earlier location gets a function name, so the function may show up only in the
    // "See" part.
    earlier.FunctionName = Vorn::String("Jump");
    static std::string texts[3];
    ConnectStaticFunction(&errors, Vorn::String("CompilationError"), +[](ErrorEvent* event) {
        // Inside the lambda a failed ASSERT leaves only the listener; the texts then stay empty
        // and the comparisons below fail too.
        ASSERT_EQ(event->RelatedLocations.Size(), 1u);
        for (int32_t style = 0; style < 3; ++style) texts[style] = Text(event->GetFormattedMessage(style));
    });

    // The first location is where the error is reported, the second is the related one.
    errors.Raise(here, earlier, ErrorCode::DuplicateMemberName, "Lives");

    // The related part is six spaces and "See" followed by the location's own text in the same
    // style, whose two leading spaces explain the double gap. No newline follows it.
    EXPECT_EQ(texts[0],
              "  In b.mv at line 9, character 3:\n    A member with the same name 'Lives' has already been defined.\n"
              "      See  In a.mv at line 2, character 5 (within function Jump)");
    EXPECT_EQ(texts[1],
              "  File \"b.mv\", line 9\n    A member with the same name 'Lives' has already been defined.\n"
              "      See  File \"a.mv\", line 2, in Jump");
    EXPECT_EQ(texts[2], "  b.mv(9): A member with the same name 'Lives' has already been defined.\n      See  a.mv(2) in Jump");
}

}  // namespace
}  // namespace Mivra
