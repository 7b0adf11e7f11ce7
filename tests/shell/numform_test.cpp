// The number form of messages and data files, both ways.
#include "shell/numform.h"

#include <gtest/gtest.h>

namespace gm {
namespace {

TEST(NumForm, WritesMessagesAndDataLines) {
    struct Case {
        double v;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {0, "0", " 0 "},
        {0.25, "0.25", " .25 "},
        {-3, "-3", "-3 "},
        {-0.5, "-0.5", "-.5 "},
        {12, "12", " 12 "},
        {1000000, "1000000", " 1000000 "},
        {123456789012345, "123456789012345", " 123456789012345 "},
        {-999999999999999, "-999999999999999", "-999999999999999 "},
        {1e15, "1E+15", " 1E+15 "},
        {0.1 + 0.2, "0.3", " .3 "},
        {1.0 / 3, "0.333333333333333", " .333333333333333 "},
        {2.5e-7, "2.5E-07", " 2.5E-07 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numtext(c.v), c.text) << c.v;
        EXPECT_EQ(dataline(c.v), c.line) << c.v;
        DataValue back = readdata(c.line);
        ASSERT_EQ(back.kind, DataValue::Kind::number) << c.line;
        EXPECT_NEAR(back.number, c.v, std::abs(c.v) * 1e-14) << c.line;
    }
}

TEST(NumForm, ReadsEmptyTextAndNumbers) {
    EXPECT_EQ(readdata("").kind, DataValue::Kind::empty);
    EXPECT_EQ(readdata("   ").kind, DataValue::Kind::empty);
    EXPECT_EQ(readdata("").as_number(), 0);
    EXPECT_EQ(readdata(" hello ").kind, DataValue::Kind::text);
    EXPECT_EQ(readdata(" hello ").text, "hello");
    EXPECT_EQ(dataline(DataValue::of_text("North")), "North");
    EXPECT_EQ(dataline(DataValue{}), "");
    for (const char* bad : {"1e999", "nan", "inf", "-inf", "1,5", "1.2.3", ".", "-", "1e", "0x10", "12abc"})
        EXPECT_FALSE(readnumber(bad).has_value()) << bad;
    EXPECT_EQ(readnumber("1E+15"), 1e15);
    EXPECT_EQ(readnumber(" .25 "), 0.25);
    EXPECT_EQ(readnumber("+7"), 7);
    EXPECT_EQ(readnumber("1e-999"), 0);           // too small to hold: nothing, not text
    EXPECT_EQ(readdata(" 7 \r").as_number(), 7);  // a stray carriage return is a blank too
}

}  // namespace
}  // namespace gm
