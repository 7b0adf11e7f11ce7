// How the platform tells whether a screen reader runs. Linux: the desktop's setting, read from a child
// process that gets a bounded time, and Orca among the processes. Windows: the system's flag.
#ifdef _WIN32
#include <gtest/gtest.h>

#include "platform/windows/speech.h"

namespace gm::test {
namespace {

// The flag is the system's (wine's under test): set for the test and put back after it.
TEST(ReaderProbe, TheSystemsScreenReaderFlagIsRead) {
    BOOL before = FALSE;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETSCREENREADER, 0, &before, 0));
    ASSERT_TRUE(::SystemParametersInfoW(SPI_SETSCREENREADER, TRUE, nullptr, 0));
    EXPECT_TRUE(windows_screen_reader_running());
    ::SystemParametersInfoW(SPI_SETSCREENREADER, before, nullptr, 0);
}

}  // namespace
}  // namespace gm::test
#else
#include "platform/linux/reader_probe.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/fake/fake.h"

namespace gm::test {
namespace {

TEST(ReaderProbe, TheSettingIsTheCommandsFirstLineWithinItsTime) {
    EXPECT_EQ(first_line_of({"sh", "-c", "echo true; echo more"}, 2000), "true");
    EXPECT_EQ(first_line_of({"sh", "-c", "echo false"}, 2000), "false");
    EXPECT_EQ(first_line_of({"sh", "-c", "echo true; exit 3"}, 2000), "") << "a failing command says nothing";
    EXPECT_EQ(first_line_of({"no-such-program-of-ours"}, 2000), "");
    EXPECT_EQ(first_line_of({}, 2000), "");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(first_line_of({"sleep", "30"}, 200), "") << "a command that does not answer is stopped";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ReaderProbe, OrcaIsFoundByItsNameOrItsScript) {
    struct Case {
        const char* what;
        const char* comm;
        std::string cmdline;
        bool found;
    };
    const Case cases[] = {
        {"by its name", "orca\n", std::string("orca\0", 5), true},
        {"as a script", "python3\n", std::string("/usr/bin/python3\0/usr/bin/orca\0--replace\0", 41), true},
        {"another program", "bash\n", std::string("bash\0-c\0orcas\0", 14), false},
        {"a name that only starts like it", "orcastra\n", std::string("orcastra\0", 9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder proc;
        proc.write("self/comm", "orca\n");  // not a process number: left alone
        proc.write("1/comm", "init\n");
        proc.write("1/cmdline", std::string("/sbin/init\0", 11));
        proc.write("4242/comm", c.comm);
        proc.write("4242/cmdline", c.cmdline);
        EXPECT_EQ(orca_runs(proc.path()), c.found);
    }
    EXPECT_FALSE(orca_runs("/no/such/proc/of/ours"));
}

}  // namespace
}  // namespace gm::test
#endif
