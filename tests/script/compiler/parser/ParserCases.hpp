#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ParseSource.hpp"

namespace Mivra {

// Source and the text of the tree it parses to.
struct TreeCase {
    std::string code;
    std::string tree;
};

inline void PrintTo(const TreeCase& tree, std::ostream* out) { *out << tree.code; }

// Source that does not parse, and the first error it raises: its code, its whole message and
// where it is reported.
struct ParseErrorCase {
    std::string code;
    ErrorCode error;
    std::string message;
    int32_t line;
    int32_t character;
};

inline void PrintTo(const ParseErrorCase& error, std::ostream* out) { *out << error.code; }

// Parses the case's code in the given mode and compares the first error raised.
inline void ExpectFirstError(const ParseErrorCase& expected, ParseOptions options) {
    auto parsed = Parse(expected.code, options);
    ASSERT_FALSE(parsed->recorder.errors.empty()) << expected.code;
    const ErrorRecorder::Recorded& error = parsed->recorder.errors[0];
    EXPECT_EQ(error.code, expected.error);
    EXPECT_EQ(error.message, expected.message);
    EXPECT_EQ(error.line, expected.line);
    EXPECT_EQ(error.character, expected.character);
    EXPECT_TRUE(parsed->errors.WasError);
}

}  // namespace Mivra
