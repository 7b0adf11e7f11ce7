// The choice between keeping every file beside the program and splitting content from the player's files.
#include "platform/roots.h"

namespace gm {

FileRoots choose_roots(const RootFacts& f) {
    if (f.program_has_content && f.program_writable) return {{f.program_folder}, f.program_folder};
    std::string shipped = f.program_has_content || f.data_root.empty() ? f.program_folder : f.data_root;
    // With no home to write in, the program folder is still the best place to try: every write that
    // fails there is reported as it would be in any read-only folder.
    if (f.player_folder.empty() || f.player_folder == shipped) return {{shipped}, f.program_folder};
    return {{shipped, f.player_folder}, f.player_folder};
}

std::string xdg_player_folder(const char* xdg_data_home, const char* home) {
    auto absolute = [](const char* p) { return p && p[0] == '/'; };
    // "/data/" and "/" end in a separator of their own; the names below are joined with one.
    auto bare = [](std::string p) {
        while (!p.empty() && p.back() == '/') p.pop_back();
        return p;
    };
    if (absolute(xdg_data_home)) return bare(xdg_data_home) + "/grindlemoor";
    if (absolute(home)) return bare(home) + "/.local/share/grindlemoor";
    return {};
}

std::string describe_roots(const FileRoots& r) {
    if (r.content.size() == 1 && r.content[0] == r.writable) return "Files: everything in " + r.writable;
    std::string line = "Files: content from ";
    for (size_t i = 0; i < r.content.size(); ++i) line += (i ? ", then " : "") + r.content[i];
    return line + "; player files in " + r.writable;
}

}  // namespace gm
