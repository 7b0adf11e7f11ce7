// progress.ini: reading whatever a player's disk holds, and writing the two settings back.
#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

namespace gm::test {
namespace {

TEST(Progress, LoadsWhatTheFileHolds) {
    struct Case {
        const char* content;
        int mode, rate;
        bool fails;
    };
    const Case cases[] = {
        {" 2 \r\n 12 \r\n", 2, 12, false},
        {"-1 \r\n-3 \r\n", -1, -3, false},
        {"1\n5\n", 1, 5, false},              // bare digits and LF line ends
        {" 1.6 \r\n 4.4 \r\n", 2, 4, false},  // whole numbers, to the nearest
        {"\r\n\r\n", 0, 0, false},            // empty lines count as 0
        {" 1 \r\n 9 \r\n extra\r\n", 1, 9, false},
        {"NVDA\r\n 5 \r\n", -1, 5, false},      // text: a mode that delivers nothing
        {" 1E+300 \r\n 5 \r\n", -1, 5, false},  // out of all measure: the same
        {" 1e999 \r\n 5 \r\n", -1, 5, false},   // not even a finite number
        {" 2 \r\n fast \r\n", 2, 7, true},      // the mode read before the failure stays
        {" 2 \r\n -1E+20 \r\n", 2, 7, true},
        {" 3 \r\n", 3, 7, true},
        {"", 0, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        ShellGame t;
        t.folder.write("progress.ini", c.content);
        bool failed = false;
        try {
            loadprogress(t.g);
        } catch (const std::runtime_error&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(t.g.speech.speechmode, c.mode);
        EXPECT_EQ(t.g.speech.sapirate, c.rate);
    }
}

TEST(Progress, MissingFileKeepsTheDefaults) {
    ShellGame t;
    t.g.speech.speechmode = 2;
    loadprogress(t.g);
    EXPECT_EQ(t.g.speech.speechmode, 2);
    EXPECT_EQ(t.g.speech.sapirate, 7);
}

TEST(Progress, SavesTwoDataLinesAndReadsThemBack) {
    ShellGame t;
    t.folder.write("progress.ini", "old\r\nold\r\nold\r\n");
    t.g.speech.speechmode = 3;
    t.g.speech.sapirate = -2;
    ASSERT_TRUE(saveprogress(t.g));
    EXPECT_EQ(t.progress(), " 3 \r\n-2 \r\n");
    t.g.speech.speechmode = 0;
    t.g.speech.sapirate = 7;
    loadprogress(t.g);
    EXPECT_EQ(t.g.speech.speechmode, 3);
    EXPECT_EQ(t.g.speech.sapirate, -2);
}

}  // namespace
}  // namespace gm::test
