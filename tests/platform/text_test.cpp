// The one splitter of text files into lines: every line end an editor writes, and the encodings.
#include "platform/posix/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text_lines(c.bytes), c.lines);
    }
}

}  // namespace
}  // namespace gm
