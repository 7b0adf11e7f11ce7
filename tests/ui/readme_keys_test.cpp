// The README's tables of keys are the key table's: a key added to the game and not to the README fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/keytable.h"

namespace gm::test {
namespace {

constexpr const char* kBegin = "<!-- keys: made from ui/keytable.cpp -->\n";
constexpr const char* kEnd = "<!-- /keys -->\n";

TEST(ReadmeKeys, TheReadmeListsEveryKeyOfTheTable) {
    const std::string path = std::string(GM_SOURCE_DIR) + "/README.md";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string readme = ss.str();
    const size_t begin = readme.find(kBegin), end = readme.find(kEnd);
    ASSERT_NE(begin, std::string::npos) << "the README has no key tables";
    ASSERT_NE(end, std::string::npos);
    const size_t from = begin + std::string(kBegin).size();
    const std::string tables = readme.substr(from, end - from), expected = keytablemarkdown();
    // GM_WRITE_README=1 writes the tables into the README instead of failing.
    if (tables != expected && std::getenv("GM_WRITE_README")) {
        readme.replace(from, end - from, expected);
        std::ofstream(path, std::ios::binary) << readme;
        return;
    }
    EXPECT_EQ(tables, expected) << "run the test with GM_WRITE_README=1 to bring the README up to date";
}

}  // namespace
}  // namespace gm::test
