// The saved-game file layout, item by item, shared by the writer, the reader and the hand-over.
#include "savegame/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <variant>

#include "battle/battle.h"
#include "battle/spot.h"
#include "content/content.h"
#include "content/kinds.h"
#include "content/missionfile.h"
#include "content/words.h"
#include "shell/game.h"
#include "shell/shell.h"

namespace gm {

namespace {

template <class... F>
struct overloaded : F... {
    using F::operator()...;
};
template <class... F>
overloaded(F...) -> overloaded<F...>;

// One value of a record as the file carries it. Whole numbers carry the range the game can use, so no
// file can put an index outside a table; what the game adds to or multiplies a whole number by is
// either bounded here or saturates where it is done (turn).
template <class Record>
struct Field {
    std::variant<std::string Record::*, int Record::*, double Record::*> member;
    int lo = INT_MIN, hi = INT_MAX;
};

const Field<Mission> kMissionEntry[] = {
    {&Mission::missionname},
    {&Mission::missiondescription},
    {&Mission::missionmusic, 0, 1},
    {&Mission::missionfolder},
};

const Field<Battlefield> kArmy[] = {
    {&Battlefield::spawncharge},
    {&Battlefield::spawnrate},
    {&Battlefield::enemiesleft},
    {&Battlefield::uniquemode},
};

const Field<Battlefield> kPurse[] = {
    {&Battlefield::fluffypoints},
    {&Battlefield::confusionpoints},
    {&Battlefield::angerpoints},
    {&Battlefield::turn},
};

// The 39 lines of a unit type. minrange and the phrases are not carried: they stay from the scan.
const Field<UnitType> kUnitBlock[] = {
    {&UnitType::name},
    {&UnitType::description},
    {&UnitType::folder},
    {&UnitType::placedsounds, 0, 100},
    {&UnitType::selectedsounds, 0, 100},
    {&UnitType::attacksounds, 0, 100},
    {&UnitType::invadesounds, 0, 100},
    {&UnitType::hurtsounds, 0, 100},
    {&UnitType::killedsounds, 0, 100},
    {&UnitType::movesounds, 0, 100},
    {&UnitType::health},
    {&UnitType::range},
    {&UnitType::rof},
    {&UnitType::kind, 0, kKindCount - 1},
    {&UnitType::goldattack},
    {&UnitType::silverattack},
    {&UnitType::bronzeattack},
    {&UnitType::goldattackrandom, 0, 1},
    {&UnitType::silverattackrandom, 0, 1},
    {&UnitType::bronzeattackrandom, 0, 1},
    {&UnitType::goldattackdie},
    {&UnitType::silverattackdie},
    {&UnitType::bronzeattackdie},
    {&UnitType::goldarmor},
    {&UnitType::silverarmor},
    {&UnitType::bronzearmor},
    {&UnitType::goldarmorrandom, 0, 1},
    {&UnitType::silverarmorrandom, 0, 1},
    {&UnitType::bronzearmorrandom, 0, 1},
    {&UnitType::goldarmordie},
    {&UnitType::silverarmordie},
    {&UnitType::bronzearmordie},
    {&UnitType::fluffy},
    {&UnitType::confusion},
    {&UnitType::anger},
    {&UnitType::speed},
    {&UnitType::value},
    {&UnitType::side, 0, 2},
    {&UnitType::picture, -1, kMaxUnits - 1},  // a slot of the picture strip, which holds one per type
};
static_assert(std::size(kUnitBlock) == 39);

// The nine numbers of one spot of one path, in file order.
struct SpotField {
    std::variant<SpotTable<int> Battlefield::*, SpotTable<double> Battlefield::*, SpotTable<DataValue> Battlefield::*>
        member;
    double lo = -HUGE_VAL, hi = HUGE_VAL;
};

const SpotField kSpotBlock[] = {
    {&Battlefield::occupant, 0, kMaxUnits},  // and at most the file's unitcount, checked at the end
    {&Battlefield::occupantside, INT_MIN, INT_MAX},
    {&Battlefield::occupanthealth},
    // Every turn spends a unit's charge down below 1, so a turn of the game never leaves more; written
    // to 15 digits, a charge just below 1 reads back as 1. A larger charge is no game's, and would
    // make the next turn act without end.
    {&Battlefield::attackcharge, 0, kMostChargeLeft},
    {&Battlefield::movecharge},
    {&Battlefield::spotspare},
    {&Battlefield::fluffytile},
    {&Battlefield::confusiontile},
    {&Battlefield::angertile},
};

// ---- writing

class LineWriter {
public:
    // Texts come from single lines; a line break would shift every later value, so none is written.
    void text(std::string t) {
        for (char& c : t)
            if (c == '\r' || c == '\n') c = ' ';
        lines.push_back(std::move(t));
    }
    void number(double v) { lines.push_back(dataline(v)); }
    void value(const DataValue& v) {
        if (v.kind == DataValue::Kind::text)
            text(v.text);
        else
            lines.push_back(dataline(v));
    }
    template <class Record>
    void field(const Record& r, const Field<Record>& f) {
        std::visit(overloaded{
                       [&](std::string Record::*m) { text(r.*m); },
                       [&](int Record::*m) { number(r.*m); },
                       [&](double Record::*m) { number(r.*m); },
                   },
                   f.member);
    }
    template <class Record, size_t N>
    void fields(const Record& r, const Field<Record> (&table)[N]) {
        for (const auto& f : table) field(r, f);
    }
    void spot(const Battlefield& bf, const SpotField& f, int path, int spot) {
        std::visit(overloaded{
                       [&](SpotTable<int> Battlefield::*m) { number((bf.*m)[path][spot]); },
                       [&](SpotTable<double> Battlefield::*m) { number((bf.*m)[path][spot]); },
                       [&](SpotTable<DataValue> Battlefield::*m) { value((bf.*m)[path][spot]); },
                   },
                   f.member);
    }

    std::vector<std::string> lines;
};

// ---- reading

struct BadFile {};

class LineReader {
public:
    explicit LineReader(const std::vector<std::string>& lines) : lines_(lines) {}

    const std::string& text() {
        if (next_ >= lines_.size()) throw BadFile{};
        return lines_[next_++];
    }
    DataValue value() { return readdata(text()); }
    // A number; an empty line is a value that was never set, which counts as 0.
    double fraction(double lo = -HUGE_VAL, double hi = HUGE_VAL) {
        DataValue v = value();
        if (v.kind == DataValue::Kind::text) throw BadFile{};
        double n = v.as_number();
        if (n < lo || n > hi) throw BadFile{};
        return n;
    }
    int whole(int lo, int hi) {
        double v = fraction(lo, hi);
        if (v != std::floor(v)) throw BadFile{};
        return static_cast<int>(v);
    }
    // A count, read like any number: an empty line is 0.
    int count(int limit) { return whole(0, limit); }
    size_t left() const { return lines_.size() - next_; }

    template <class Record>
    void field(Record& r, const Field<Record>& f) {
        std::visit(overloaded{
                       [&](std::string Record::*m) { r.*m = text(); },
                       [&](int Record::*m) { r.*m = whole(f.lo, f.hi); },
                       [&](double Record::*m) { r.*m = fraction(); },
                   },
                   f.member);
    }
    template <class Record, size_t N>
    void fields(Record& r, const Field<Record> (&table)[N]) {
        for (const auto& f : table) field(r, f);
    }
    void spot(Battlefield& bf, const SpotField& f, int path, int spot) {
        std::visit(overloaded{
                       [&](SpotTable<int> Battlefield::*m) {
                           (bf.*m)[path][spot] = whole(static_cast<int>(f.lo), static_cast<int>(f.hi));
                       },
                       [&](SpotTable<double> Battlefield::*m) { (bf.*m)[path][spot] = fraction(f.lo, f.hi); },
                       [&](SpotTable<DataValue> Battlefield::*m) { (bf.*m)[path][spot] = value(); },
                   },
                   f.member);
    }

private:
    const std::vector<std::string>& lines_;
    size_t next_ = 0;
};

// ---- what the loaded field can do

// The actions a charge gives in one phase of a turn (see spendcharge): topped up once while below 1,
// then one for each whole charge, or the fixed number of a charge no turn could finish.
double actionsof(double charge, double rof) {
    if (rof > 0 && charge < 1) charge += 1 / rof;
    if (!std::isfinite(charge) || charge > kMaxCharge) return kMaxActionsOfRunawayCharge;
    return std::floor(charge);
}

// What one report line about a unit can take beyond its names: the place words, the verb, and the
// amounts or the damage.
constexpr double kLineBeyondNames = 120;

// The texts a file carries are held to the lengths content files may give them: names go into every
// line about their unit or path and into the cells of the field, descriptions are spoken whole, and a
// unit's folder begins the sound of every line about it.
bool textsfit(const SavedGame& s) {
    auto fits = [](const std::string& t, size_t most) { return t.size() <= most; };
    if (!fits(s.mission.missionname, kMaxNameBytes) || !fits(s.mission.missiondescription, kMaxTextBytes) ||
        !fits(s.mission.missionfolder, kMaxTextBytes))
        return false;
    for (int i = 1; i <= s.bf.maxspots; ++i)
        if (!fits(s.bf.pathname[i], kMaxNameBytes)) return false;
    return std::all_of(s.units.begin(), s.units.end(), [&](const UnitType& u) {
        return fits(u.name, kMaxNameBytes) && fits(u.description, kMaxTextBytes) && fits(u.folder, kMaxTextBytes);
    });
}

// An upper bound of the report the field writes in its next turn: each action of a defender works or
// strikes every invader within its range (one, for a kind that strikes the first only), an invader
// may both steal and strike, from a second top-up, and each line names a path and two units at most,
// with a sound from a unit's folder beside it.
double nextturnreport(const SavedGame& s) {
    const Battlefield& bf = s.bf;
    size_t longest = 0, folder = 0;
    for (const UnitType& u : s.units)
        longest = std::max(longest, u.name.size()), folder = std::max(folder, u.folder.size());
    for (int i = 1; i <= bf.maxspots; ++i) longest = std::max(longest, bf.pathname[i].size());
    const double line = kLineBeyondNames + 3.0 * static_cast<double>(longest) + static_cast<double>(folder);
    double work = 0;
    for (int j = 1; j <= bf.pathcount; ++j)
        for (int i = 1; i <= bf.maxspots; ++i) {
            int type = bf.occupant[j][i];
            int side = bf.occupantside[j][i];
            if (type < 1 || (side != fieldside::defender && side != fieldside::invader)) continue;
            const UnitType& u = s.units[type - 1];
            const UnitKind& k = unitkind(u.kind);
            bool single = side == fieldside::defender ? k.defends == DefenderAction::work || k.defenderfirstonly : k.invaderfirstonly;
            double reach = single ? 1 : std::clamp(u.range, 1, bf.maxspots);
            double actions = actionsof(bf.attackcharge[j][i], u.rof);
            if (side == fieldside::invader) actions += actionsof(0, u.rof) + 1;
            work += actions * reach;
        }
    return work * line;
}

// ---- handing over

template <class Record>
void movefield(Record& to, Record& from, const Field<Record>& f) {
    std::visit([&](auto m) { to.*m = std::move(from.*m); }, f.member);
}
template <class Record, size_t N>
void movefields(Record& to, Record& from, const Field<Record> (&table)[N]) {
    for (const auto& f : table) movefield(to, from, f);
}

bool inside_tables(const Game& g) {
    const Battlefield& bf = g.bf;
    return bf.maxspots >= 0 && bf.maxspots <= kMaxSpots && bf.pathcount >= 0 && bf.pathcount <= kMaxPaths &&
           g.units.unitcount >= 0 && g.units.unitcount <= kMaxUnits;
}

// The entry of the selected mission, or null when the number names no entry of the list.
template <class Missions>
auto* selectedentry(Missions& m) {
    int sel = m.selectedmission;
    return sel >= 0 && sel <= kMaxMissions ? &m.missions[sel] : nullptr;
}

// The replaced game's units go with it, also those off the loaded map or recorded in the base, and so
// do its waiting invaders and its last turn's report: the loaded field holds the file's units only.
void clearoldgame(Battlefield& bf) {
    for (int j = 0; j <= kMaxPaths; ++j)
        for (int i = 0; i <= kMaxSpots; ++i) {
            clearspot(bf, j, i);
        }
    bf.List3.clear();
    bf.List1.clear();
    bf.List4.clear();
}

}  // namespace

bool refusedversion(const std::string& firstline) {
    for (const char* old : {"0.7 beta", "0.6 beta", "0.5 beta", "0.4 beta"})
        if (firstline == old) return true;
    return false;
}

std::optional<std::vector<std::string>> savelines(const Game& g) {
    if (!inside_tables(g)) return std::nullopt;
    const Battlefield& bf = g.bf;
    LineWriter out;
    out.text(g.shell.version);
    const Mission none;
    const Mission* m = selectedentry(g.missions);
    out.fields(m ? *m : none, kMissionEntry);
    out.number(bf.maxspots);
    out.number(bf.pathcount);
    for (int i = 1; i <= bf.maxspots; ++i) {
        out.number(bf.pathspots[i]);
        out.text(bf.pathname[i]);
        for (int j = 1; j <= bf.pathcount; ++j)
            for (const auto& f : kSpotBlock) out.spot(bf, f, j, i);
    }
    out.fields(bf, kArmy);
    out.number(g.units.unitcount);
    for (int u = 1; u <= g.units.unitcount; ++u) out.fields(g.units.unittypes[u], kUnitBlock);
    out.fields(bf, kPurse);
    out.number(static_cast<double>(bf.List5.size()));
    for (size_t k = 0; k < bf.List5.size(); ++k) {
        out.text(bf.List5[k]);
        out.text(k < bf.List6.size() ? bf.List6[k] : std::string());
    }
    return std::move(out.lines);
}

std::unique_ptr<SavedGame> readsave(const std::vector<std::string>& lines) {
    try {
        auto s = std::make_unique<SavedGame>();
        Battlefield& bf = s->bf;
        LineReader in(lines);
        in.text();  // every first line but the refused ones is read with this layout
        in.fields(s->mission, kMissionEntry);
        bf.maxspots = in.count(kMaxSpots);
        bf.pathcount = in.count(kMaxPaths);
        for (int i = 1; i <= bf.maxspots; ++i) {
            bf.pathspots[i] = in.whole(0, kMaxSpots);  // invaders enter there: it must lie inside the table
            bf.pathname[i] = in.text();
            for (int j = 1; j <= bf.pathcount; ++j)
                for (const auto& f : kSpotBlock) in.spot(bf, f, j, i);
        }
        in.fields(bf, kArmy);
        int unitcount = in.count(kMaxUnits);
        s->units.resize(unitcount);
        for (auto& u : s->units) in.fields(u, kUnitBlock);
        in.fields(bf, kPurse);
        // Exactly the pairs the count names are read; a note or a blank line after them is no part of
        // the game.
        int entries = in.count(static_cast<int>(std::min<size_t>(in.left() / 2, INT_MAX)));
        for (int k = 0; k < entries; ++k) {
            bf.List5.push_back(in.text());
            bf.List6.push_back(in.text());
        }
        for (int i = 1; i <= bf.maxspots; ++i)
            for (int j = 1; j <= bf.pathcount; ++j)
                if (bf.occupant[j][i] > unitcount) throw BadFile{};
        if (!textsfit(*s)) throw BadFile{};
        if (nextturnreport(*s) > kMostReportOfALoadedTurn) throw BadFile{};
        return s;
    } catch (const BadFile&) {
        return nullptr;
    }
}

namespace {

// The mission folder's own name, in lower case: the program folder may have moved since the save.
std::string foldername(const std::string& folder) {
    size_t cut = folder.find_last_of("\\/");
    return words::lower(cut == std::string::npos ? folder : folder.substr(cut + 1));
}

// The listed entry of the file's mission, found by its folder's name; 0 when it is not installed.
int installedmission(const MissionList& ml, const Mission& saved) {
    if (saved.missionfolder.empty()) return 0;
    int listed = std::clamp(ml.missioncount, 0, kMaxMissions);
    for (int k = 1; k <= listed; ++k)
        if (foldername(ml.missions[k].missionfolder) == foldername(saved.missionfolder)) return k;
    return 0;
}

// The file's mission becomes the selected one without being written over another mission's entry
// while there is room: an entry holding another mission's folder, or none, would lay the wrong map
// (or no map at all) in every later game on it. A default-map game selects the default map; a listed
// mission is found by its folder; a mission no longer installed goes to the first entry past the list,
// which the missions menu never offers but which a later save writes back. Only when the list is full
// does it take the selected entry, as it always did.
void selectsavedmission(MissionList& ml, Mission& saved) {
    if (saved.missionfolder.empty()) {
        ml.selectedmission = 0;
        return;
    }
    int listed = std::clamp(ml.missioncount, 0, kMaxMissions);
    int entry = installedmission(ml, saved);
    if (entry == 0 && listed < kMaxMissions) entry = listed + 1;
    if (entry == 0) entry = ml.selectedmission;  // a full list: where the selected one is, as always
    if (entry < 1 || entry > kMaxMissions) return;
    ml.selectedmission = entry;
    movefields(ml.missions[entry], saved, kMissionEntry);
}

// The path entries a file cannot hold when its paths outnumber its spots (the layout carries pathspots
// and pathname once per spot) come from the mission's own file when it is installed here.
void pathsbeyondspots(Game& g, const std::string& missionfolder) {
    Battlefield& bf = g.bf;
    if (bf.pathcount <= bf.maxspots || missionfolder.empty()) return;
    Files::Oversize over;
    auto lines = g.p.files().read_lines_within(missionfolder + "\\mission.txt",
                                               {kMaxContentFileBytes, kMaxContentFileLines}, over);
    if (!lines) return;
    auto map = std::make_unique<Battlefield>();
    clearmissionground(*map);
    laymissionlines(*lines, *map);  // a line it stops at leaves the paths laid before it
    for (int j = bf.maxspots + 1; j <= bf.pathcount; ++j) {
        bf.pathspots[j] = map->pathspots[j];
        bf.pathname[j] = map->pathname[j];
    }
}

// Invaders enter on a path's entry spot, and no turn looks beyond maxspots: an entry further out
// would hold its invader where nothing ever reaches it, and the game could not be won.
void entrieswithinfield(Battlefield& bf) {
    for (int j = 1; j <= bf.pathcount; ++j) bf.pathspots[j] = std::clamp(bf.pathspots[j], 0, bf.maxspots);
}

// A unit's sounds play from its folder, so a folder named by a file is used only where it lies in a
// content folder of this program: any other would have the game open whatever files of the machine
// the file names ("/etc", "..\\..\\etc"). A folder saved elsewhere (under "Units" of another program
// folder, when the game has been moved or copied since, or anywhere at all) is the unit folder of
// the same name here; when none is installed, that name in this game's Units folder all the same,
// where the type has no sounds.
std::string unitfolderhere(Files& files, const std::string& saved) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    std::vector<std::string> parts;  // the saved folder's parts, empty ones left out
    for (size_t at = 0, end; at <= saved.size(); at = end + 1) {
        end = at;
        while (end < saved.size() && !separator(saved[end])) ++end;
        if (end > at) parts.push_back(saved.substr(at, end - at));
    }
    const bool climbs =
        std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p == "." || p == ".."; });
    const auto roots = files.content_folders();
    if (!climbs)
        for (const std::string& root : roots)
            if (saved.size() > root.size() + 1 && saved.compare(0, root.size(), root) == 0 &&
                separator(saved[root.size()]))
                return saved;
    std::string name = parts.empty() ? std::string() : parts.back();
    if (name == "." || name == "..") name.clear();
    if (!name.empty())
        for (const std::string& root : roots) {
            std::string ours = root + "\\Units\\" + name;
            if (files.exists(ours + "\\unit.txt")) return ours;
        }
    return roots.front() + "\\Units\\" + name;
}

}  // namespace

void takesave(Game& g, SavedGame& s) {
    Battlefield& bf = g.bf;
    // The installed mission's folder, before the file's entry lands on it.
    int installed = installedmission(g.missions, s.mission);
    const std::string missionfolder = installed ? g.missions.missions[installed].missionfolder : std::string();
    selectsavedmission(g.missions, s.mission);
    clearoldgame(bf);
    bf.maxspots = s.bf.maxspots;
    bf.pathcount = s.bf.pathcount;
    for (int i = 1; i <= bf.maxspots; ++i) {
        bf.pathspots[i] = s.bf.pathspots[i];
        bf.pathname[i] = std::move(s.bf.pathname[i]);
        for (int j = 1; j <= bf.pathcount; ++j)
            for (const auto& f : kSpotBlock)
                std::visit([&](auto m) { (bf.*m)[j][i] = std::move((s.bf.*m)[j][i]); }, f.member);
    }
    pathsbeyondspots(g, missionfolder);
    entrieswithinfield(bf);
    movefields(bf, s.bf, kArmy);
    g.units.unitcount = static_cast<int>(s.units.size());
    for (int u = 1; u <= g.units.unitcount; ++u) {
        UnitType& type = g.units.unittypes[u];
        movefields(type, s.units[u - 1], kUnitBlock);
        type.folder = unitfolderhere(g.p.files(), type.folder);
    }
    movefields(bf, s.bf, kPurse);
    bf.List5 = std::move(s.bf.List5);
    bf.List6 = std::move(s.bf.List6);
    // The cursor is not in the file; keep it on its path of the loaded map, as the cursor keys would.
    Cursor& c = g.cursor;
    c.cursorpath = std::clamp(c.cursorpath, 1, std::max(bf.pathcount, 1));
    c.cursorspot = std::clamp(c.cursorspot, 1, std::max(std::min(bf.pathspots[c.cursorpath], bf.maxspots), 1));
}

}  // namespace gm
