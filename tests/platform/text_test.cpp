// The one splitter of text files into lines: every line end an editor writes, and the encodings.
#include "platform/posix/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/posix/disk.h"
#include "platform/posix/files.h"

namespace gm {
namespace {

TEST(TextLines, EveryKindOfLineEndSplitsAlike) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "name=A\r\nhealth=50\r\n", {"name=A", "health=50"}},
        {"LF", "name=A\nhealth=50\n", {"name=A", "health=50"}},
        {"CR alone", "name=A\rhealth=50\r", {"name=A", "health=50"}},
        {"mixed, no end after the last line", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        {"empty lines of each kind", "a\r\r\n\n\rb", {"a", "", "", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"byte-order mark, then CR alone", "\xEF\xBB\xBFx\ry", {"x", "y"}},
        {"Windows-1252 line between CR ends", "a\r\xC9p\xE9\re", {"a", "\xC3\x89p\xC3\xA9", "e"}},
        {"nothing", "", {}},
        // A NUL would cut every message the text reaches (the title and the voice take C strings).
        {"NUL bytes left out", std::string("name=Nul\0led\r\n\0\r\n", 17), {"name=Nulled", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text_lines(c.bytes), c.lines);
    }
}

// A file is read only within its limits: up to them it comes back whole, one byte or one line more
// and it is refused, saying which limit it passed.
TEST(ReadLinesWithin, UpToTheLimitsAndNotBeyond) {
    struct Case {
        const char* what;
        std::string bytes;
        Files::Oversize over;
    };
    const Files::LineLimits limits{12, 3};
    const Case cases[] = {
        {"at both limits", "ab\r\ncd\r\nefgh", Files::Oversize::no},
        {"a byte too many", "ab\r\ncd\r\nefghi", Files::Oversize::bytes},
        {"a line too many", "a\rb\rc\rd", Files::Oversize::lines},
        {"a line too many, all empty", "\n\n\n\n", Files::Oversize::lines},
        {"much too long", std::string(1 << 20, 'x'), Files::Oversize::bytes},
    };
    TempFolder folder;
    PosixFiles files(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("f.txt", c.bytes);
        Files::Oversize over = Files::Oversize::lines;
        auto lines = files.read_lines_within(folder.path() + "/f.txt", limits, over);
        EXPECT_EQ(over, c.over);
        EXPECT_EQ(lines.has_value(), c.over == Files::Oversize::no);
        if (lines) {
            EXPECT_EQ(*lines, text_lines(c.bytes));
        }
    }
    Files::Oversize over = Files::Oversize::bytes;
    EXPECT_FALSE(files.read_lines_within(folder.path() + "/missing.txt", limits, over));
    EXPECT_EQ(over, Files::Oversize::no);
}

// A read stops at the end it meets, not at the size the file told: a file that tells none (as the
// system's own status files do) is read whole, and still not beyond its limit.
TEST(ReadRegular, AFileThatTellsNoSizeIsReadWholeAndWithinItsLimit) {
    std::string data;
#ifdef __linux__
    ASSERT_EQ(read_regular("/proc/self/status", 1 << 20, data), FileRead::read);
    EXPECT_NE(data.find("\nVmRSS:"), std::string::npos) << data;
    EXPECT_EQ(data.back(), '\n');
    EXPECT_EQ(read_regular("/proc/self/status", 10, data), FileRead::too_long);
    EXPECT_TRUE(data.empty());
#endif
    TempFolder folder;
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{200000}}) {
        folder.write("f.bin", std::string(size, 'y'));
        ASSERT_EQ(read_regular(folder.path() + "/f.bin", size, data), FileRead::read) << size;
        EXPECT_EQ(data, std::string(size, 'y'));
    }
}

}  // namespace
}  // namespace gm
