// Reading one content file within the limits every content file keeps, and the folders they are in.
#include <algorithm>

#include "content/content.h"
#include "content/contenterror.h"
#include "content/words.h"

namespace gm {

std::optional<std::vector<std::string>> readcontentlines(Files& files, const std::string& file, std::string& why) {
    Files::Oversize over = Files::Oversize::no;
    auto lines = files.read_lines_within(file, {kMaxContentFileBytes, kMaxContentFileLines}, over);
    std::string leaf = words::lastpart(file);
    if (over == Files::Oversize::bytes)
        why = leaf + " is longer than " + std::to_string(kMaxContentFileBytes) +
              " bytes (1 MiB), the most a content file may hold";
    else if (over == Files::Oversize::lines)
        why = leaf + " has more than " + std::to_string(kMaxContentFileLines) +
              " lines, the most a content file may hold";
    else if (!lines)
        why = leaf + " cannot be read";
    return lines;
}

void scancontentfolders(
    Files& files, const std::string& kind, const std::string& message, const ProblemReport& report,
    const std::function<bool(const std::string& folder, const std::vector<std::string>& names)>& visit) {
    const auto roots = files.content_folders();
    for (size_t r = 0; r < roots.size(); ++r) {
        const std::string folder = roots[r] + "\\" + kind;
        auto names = files.list_subfolders(folder);
        if (!names) {
            if (r == 0) report({folder, {0, message, "the " + kind + " folder cannot be listed"}});
            continue;
        }
        std::sort(names->begin(), names->end(), words::folderbefore);
        if (!visit(folder, *names)) return;
    }
}

}  // namespace gm
