/*
 * Writes files with chosen bytes into a scratch folder and reads them back through
 * ReadFileIntoString, which turns CR LF into LF and replaces the output String, or returns false
 * and leaves the output alone.
 */
#include "support/StringFile.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/ScratchFolder.hpp"

namespace Vorn {
namespace {

class ReadFileIntoStringTest : public testing::Test {
protected:
    String Write(const std::string& name, const std::string& bytes) { return String(folder.Write(name, bytes).c_str()); }

    // Built from pointer and size, because a file may hold NUL bytes.
    static std::string Text(const String& text) { return std::string(text.Data(), text.Size()); }

    TestSupport::ScratchFolder folder;
};

TEST_F(ReadFileIntoStringTest, DropsOnlyACrBeforeAnLf) {
    // Byte 1023 is the last of the first block read, so its CR meets its LF in the next block.
    const std::string padding(1023 - 10, '.');
    // 10 digits and 1013 dots put the CR at index 1023. In the second case only the CR next to the
    // LF goes, so two CRs before an LF become one.
    const struct {
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"lone\rcr\r\r\n", "lone\rcr\r\n"},
        {"ends with cr\r", "ends with cr\r"},
        {std::string("nul\0inside\r\n", 12), std::string("nul\0inside\n", 11)},
        {"0123456789" + padding + "\r\nnext", "0123456789" + padding + "\nnext"},
        {"0123456789" + padding + "\rnext", "0123456789" + padding + "\rnext"},
        {"", ""},
    };
    int index = 0;
    for (const auto& c : cases) {
        String out("unchanged");
        EXPECT_TRUE(ReadFileIntoString(Write("case" + std::to_string(index++), c.bytes), out));
        EXPECT_EQ(Text(out), c.expected) << "case " << index - 1;
    }
}

TEST_F(ReadFileIntoStringTest, LongFileIsReadWhole) {
    std::string text;
    // This makes 18890 bytes, many times the block size of 1024.
    for (int line = 0; line < 2000; ++line) text += "line " + std::to_string(line) + "\n";
    String out;
    ASSERT_TRUE(ReadFileIntoString(Write("long.txt", text), out));
    EXPECT_EQ(Text(out), text);
}

TEST_F(ReadFileIntoStringTest, FailuresLeaveOutUnchanged) {
    String out("unchanged");
    EXPECT_FALSE(ReadFileIntoString(String((folder.Path() / "missing.txt").c_str()), out));
    // A path that exists fails too when it names a folder.
    EXPECT_FALSE(ReadFileIntoString(String(folder.Path().c_str()), out));
    EXPECT_STREQ(out.Data(), "unchanged");
}

}  // namespace
}  // namespace Vorn
