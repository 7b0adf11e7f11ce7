// Every list of keys in the documents is the key table's: a key added to the game and not to a document
// fails here, and so does a list edited by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/keytable.h"

namespace gm::test {
namespace {

struct Section {
    const char* file;   // in the source tree
    const char* begin;  // what stands right before the list
    const char* end;    // what follows it
    std::string (*made)();
};
const Section kSections[] = {
    {"README.md", "<!-- keys: made from ui/keytable.cpp -->\n", "<!-- /keys -->\n", keytablemarkdown},
    // README.txt of the Windows zip, for players: its heading is the marker, the paragraph after it the end.
    {"docs/windows-readme.txt", "\nKeys\n----\n", "Holding a key down:", keytabletext},
};

std::string readfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// GM_WRITE_README=1 writes the lists into the documents instead of failing (scripts/keydocs.sh).
TEST(ReadmeKeys, EveryDocumentListsTheKeysOfTheTable) {
    for (const Section& s : kSections) {
        SCOPED_TRACE(s.file);
        const std::string path = std::string(GM_SOURCE_DIR) + "/" + s.file;
        std::string doc = readfile(path);
        ASSERT_FALSE(doc.empty()) << path;
        const size_t begin = doc.find(s.begin);
        ASSERT_NE(begin, std::string::npos) << "no list of keys begins with " << s.begin;
        const size_t from = begin + std::string(s.begin).size(), end = doc.find(s.end, from);
        ASSERT_NE(end, std::string::npos) << "the list of keys never ends with " << s.end;
        const std::string list = doc.substr(from, end - from), expected = s.made();
        if (list != expected && std::getenv("GM_WRITE_README")) {
            doc.replace(from, end - from, expected);
            std::ofstream(path, std::ios::binary) << doc;
            continue;
        }
        EXPECT_EQ(list, expected) << "run scripts/keydocs.sh to bring " << s.file << " up to date";
    }
}

// Whether `name` stands in the text as a key of its own: after the indent or a comma, before a comma or the
// gap to what it does ("F1" inside "F10" or "Enter" inside "Shift+Enter" do not count).
bool namesakey(const std::string& text, const std::string& name) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const bool after = at >= 2 && (text.compare(at - 2, 2, "  ") == 0 || text.compare(at - 2, 2, ", ") == 0);
        const size_t next = at + name.size();
        if (after && next < text.size() && (text[next] == ',' || text[next] == ' ' || text[next] == '\n')) return true;
    }
    return false;
}

// The plain text stays inside the columns a README.txt is read in, and its lines of keys that share a
// meaning leave none out.
TEST(ReadmeKeys, ThePlainTextFitsItsColumnsAndNamesEveryKey) {
    const std::string text = keytabletext();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 76u) << line;
    for (const KeyEntry& k : keytable()) EXPECT_TRUE(namesakey(text, k.name)) << placename(k.place) << " " << k.name;
}

}  // namespace
}  // namespace gm::test
