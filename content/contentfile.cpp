// Reading one content file within the limits every content file keeps.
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

}  // namespace gm
