// The licence the game and its content pack are given under, and every place a player or a package
// manager looks for it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace gm {
namespace {

std::string source_file(const std::string& name) {
    std::ifstream in(std::string(GM_SOURCE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Licence, IsMitAndNamedWhereverItIsLookedFor) {
    const std::string licence = source_file("LICENSE");
    EXPECT_EQ(licence.rfind("MIT License\n", 0), 0u);
    EXPECT_NE(licence.find("Copyright (c) 2026 The Grindlemoor developers\n"), std::string::npos);
    EXPECT_NE(licence.find("Permission is hereby granted, free of charge"), std::string::npos);

    struct Mention {
        const char* file;
        const char* text;
    };
    const Mention mentions[] = {
        {"README.md", "[LICENSE](LICENSE)"},
        {"packaging/copyright", "\nLicense: Expat\n"},
        {"packaging/copyright", "\nCopyright: 2026 The Grindlemoor developers\n"},
        {"packaging/copyright", " Permission is hereby granted, free of charge"},
        {"packaging/org.grindlemoor.Grindlemoor.metainfo.xml", "<project_license>MIT</project_license>"},
        {"scripts/windows.sh", "LICENSE >\"$stage/LICENSE.txt\""},
        {"docs/windows-readme.txt", "LICENSE.txt"},
    };
    for (const auto& m : mentions) {
        SCOPED_TRACE(m.file);
        EXPECT_NE(source_file(m.file).find(m.text), std::string::npos) << m.text;
    }
    EXPECT_EQ(source_file("packaging/copyright").find("all rights reserved"), std::string::npos);
}

}  // namespace
}  // namespace gm
