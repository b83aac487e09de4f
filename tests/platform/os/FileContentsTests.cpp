#include "platform/os/FileContents.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A file of exactly the limit is read whole; one byte more is refused, a regular file before any
// of it is read and an endless device once the limit is read.
TEST(FileContents, ReadRemainingStopsAtTheLimit) {
    struct Case {
        std::string bytes;
        size_t maxSize;
        bool whole;
        std::string contents;
    };
    const Case cases[] = {
        {"", 0, true, ""},
        {"abc\r\n", 5, true, "abc\r\n"},
        {"abc\r\n", 4, false, ""},
        {std::string(40000, 'x'), 40000, true, std::string(40000, 'x')},
        {std::string(40001, 'x'), 40000, false, ""},
    };
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        std::rewind(file);
        std::string contents = "stale";
        EXPECT_EQ(Platform::ReadRemaining(file, contents, c.maxSize), c.whole) << c.bytes.size() << " " << c.maxSize;
        EXPECT_EQ(contents, c.contents) << c.bytes.size() << " " << c.maxSize;
        std::fclose(file);
    }

    std::FILE* zeros = std::fopen("/dev/zero", "r");
    ASSERT_NE(zeros, nullptr);
    std::string contents;
    EXPECT_FALSE(Platform::ReadRemaining(zeros, contents, 100000));
    EXPECT_LE(contents.size(), 100000u);
    std::fclose(zeros);
}

}  // namespace
