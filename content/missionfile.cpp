// The mission.txt readers: the header for the mission list, and the path, spots and tile lines.
#include "content/missionfile.h"

#include <climits>
#include <cmath>

#include "content/content.h"
#include "content/ground.h"
#include "content/words.h"
#include "shell/numform.h"

namespace gm {

namespace {

constexpr int kHighestPathLine = 100;  // path lines are tried for 1..100; higher numbers are no path line
// A tile pays its amount every turn into points that are spoken and saved as decimals: up to 1E+15
// every amount is a whole number written in full, and no number of turns can run the points out of
// range. Real maps pay single figures.
constexpr double kMaxTileAmount = 1e15;

ContentError fault(size_t index, std::string detail, bool outside = false) {
    return ContentError{static_cast<int>(index + 1), {}, std::move(detail), outside};
}

// The i of a line that begins with i written plainly (no leading zero), 1..100, and where it ends.
std::optional<int> pathnumber(const std::string& line, size_t& end) {
    end = 0;
    while (end < line.size() && end < 4 && line[end] >= '0' && line[end] <= '9') ++end;
    if (end == 0 || end > 3 || line[0] == '0') return std::nullopt;
    int i = std::stoi(line.substr(0, end));
    if (i > kHighestPathLine) return std::nullopt;
    return i;
}

// A number as the map's lines write them, rounded down; any size (the callers bound it).
std::optional<double> rounded(const std::string& text) {
    auto n = readnumber(text);
    if (!n) return std::nullopt;
    return std::floor(*n);
}

// "i=name" and "i spots=n"; nothing for any other line.
std::optional<ContentError> pathline(const std::string& line, size_t index, Ground& bf) {
    size_t end = 0;
    auto i = pathnumber(line, end);
    if (!i) return std::nullopt;
    std::string rest = line.substr(end);
    bool named = !rest.empty() && rest[0] == '=';
    bool spots = words::startsnocase(rest, " spots=");
    if (!named && !spots) return std::nullopt;
    if (*i > kMaxPaths)
        return fault(index, "path " + std::to_string(*i) + " is beyond the 35 paths a battlefield holds", true);
    if (named) {
        if (rest.size() - 1 > kMaxNameBytes)
            return fault(index, "path name is longer than " + std::to_string(kMaxNameBytes) + " bytes", true);
        bf.pathcount = *i;
        bf.pathname[*i] = rest.substr(1);
        return std::nullopt;
    }
    auto n = rounded(rest.substr(7));
    if (!n) return fault(index, "spots value does not read as a number");
    if (*n < 1) return fault(index, "spots value is 0 or below");
    if (*n > kMaxSpots) return fault(index, "spots value lies above 150", true);
    int count = static_cast<int>(*n);
    bf.pathspots[*i] = count;
    if (count > bf.maxspots) bf.maxspots = count;
    return std::nullopt;
}

// "[spot,path]letter=amount".
std::optional<ContentError> tileline(const std::string& line, size_t index, Ground& bf) {
    size_t comma = line.find(',', 1);
    size_t close = comma == std::string::npos ? comma : line.find(']', comma + 1);
    size_t eq = close == std::string::npos ? close : line.find('=', close + 1);
    if (eq == std::string::npos) return fault(index, "tile line lacks its \",\", \"]\" or \"=\"");
    double spot = 0, path = 0, amount = 0;
    struct Part {
        std::string text;
        double* out;
        const char* what;
    };
    const Part parts[] = {{line.substr(1, comma - 1), &spot, "tile spot"},
                          {line.substr(comma + 1, close - comma - 1), &path, "tile path"},
                          {line.substr(eq + 1), &amount, "tile amount"}};
    for (const Part& p : parts) {
        auto n = rounded(p.text);
        if (!n) return fault(index, std::string(p.what) + " does not read as a number");
        *p.out = *n;
    }
    std::string letter = words::lower(line.substr(close + 1, eq - close - 1));
    SpotTable<double>* table = letter == "f"   ? &bf.fluffytile
                               : letter == "c" ? &bf.confusiontile
                               : letter == "a" ? &bf.angertile
                                               : nullptr;
    if (!table) return std::nullopt;
    if (spot < 0 || spot > kMaxSpots || path < 0 || path > kMaxPaths)
        return fault(index, "tile outside paths 0..35, spots 0..150");
    if (std::fabs(amount) > kMaxTileAmount) return fault(index, "tile amount lies beyond 1E+15 either way");
    (*table)[static_cast<int>(path)][static_cast<int>(spot)] = amount;
    return std::nullopt;
}

}  // namespace

std::string unknownmissionmessage(const std::string& name) {
    return "Unknown error while loading the mission " + name + ".";
}

std::optional<ContentError> headerlimits(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (words::startsnocase(line, "name=") && line.size() - 5 > kMaxNameBytes)
            return fault(i, "name is longer than " + std::to_string(kMaxNameBytes) + " bytes", true);
        if (words::startsnocase(line, "description=") && line.size() - 12 > kMaxTextBytes)
            return fault(i, "description is longer than " + std::to_string(kMaxTextBytes) + " bytes", true);
    }
    return std::nullopt;
}

void readmissionheader(const std::vector<std::string>& lines, Mission& m) {
    for (const std::string& line : lines) {
        if (words::startsnocase(line, "name=")) m.missionname = line.substr(5);
        if (words::startsnocase(line, "description=")) m.missiondescription = line.substr(12);
    }
}

void clearmissionground(Ground& bf) {
    for (int path = 1; path <= kMaxPaths; ++path)
        for (int spot = 1; spot <= kMaxSpots; ++spot)
            bf.fluffytile[path][spot] = bf.confusiontile[path][spot] = bf.angertile[path][spot] = 0;
    bf.maxspots = 0;
    bf.pathcount = 0;
    for (int path = 1; path <= kMaxPaths; ++path) {
        bf.pathspots[path] = 10;
        bf.pathname[path].clear();
    }
}

std::optional<ContentError> laymissionlines(const std::vector<std::string>& lines, Ground& bf) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::optional<ContentError> e = pathline(line, i, bf);
        if (!e && !line.empty() && line[0] == '[') e = tileline(line, i, bf);
        if (e) {
            Mission header;
            readmissionheader(lines, header);
            e->message = unknownmissionmessage(header.missionname);
            return e;
        }
    }
    return std::nullopt;
}

}  // namespace gm
