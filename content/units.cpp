// The unit loader: every folder under "\Units\" read into the unit-type table, with its picture.
#include <algorithm>
#include <string>

#include "content/content.h"
#include "content/unitfile.h"
#include "content/words.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/shell.h"

namespace gm {

namespace {

const std::string kTooManyUnits =
    "Too many characters.  Only the first " + std::to_string(kMaxUnits) + " were loaded.";

// The strip's width while a scan runs. Widening it by one slot per picture would copy the whole strip
// each time (quadratic in the number of pictures), so it is made as wide as the slots the scan may
// fill and trimmed to kPictureSize x (picturecount + 1) when the scan ends.
struct StripRoom {
    int planned = 0;  // folders with a unit.txt and a pic.bmp
    int width = 0;
};

bool makeroom(Game& g, StripRoom& room, int needed) {
    Canvas& c = g.p.canvas();
    UnitTable& t = g.units;
    if (t.strip < 0) {
        room.width = std::max(needed, kPictureSize * room.planned);
        t.strip = c.create_picture(room.width, kPictureSize);
        if (t.strip < 0) room.width = 0;
    }
    if (room.width >= needed) return true;
    int wider = std::max({needed, kPictureSize * room.planned, 2 * room.width});
    if (!c.set_picture_width(t.strip, wider)) return false;
    room.width = wider;
    return true;
}

// Step 7 of a type: its picture pasted into the next slot of the strip. A picture that fails keeps its
// slot, which stays blank.
std::optional<ContentError> pastepicture(Game& g, UnitType& u, const std::string& file, StripRoom& room) {
    Canvas& c = g.p.canvas();
    UnitTable& t = g.units;
    ++t.picturecount;
    u.picture = t.picturecount;
    if (!makeroom(g, room, kPictureSize * (t.picturecount + 1)))
        return ContentError{0, unknownunitmessage(messagename(u)), "the picture strip cannot be widened"};
    // Read once and decoded straight into its slot, without a loading area of its own.
    if (!c.paste_bmp(u.folder + "\\" + file, t.strip, kPictureSize * t.picturecount, 0, kPictureSize, kPictureSize))
        return ContentError{0, unknownunitmessage(messagename(u)), "pic.bmp is no readable picture"};
    return std::nullopt;
}

// One folder that holds a unit.txt: read, validated, rated and priced, its sounds counted and its
// picture pasted. A rejected type gives its record back.
void loadunitfolder(Game& g, const std::string& folder, const std::vector<std::string>& listing, StripRoom& room,
                    const ProblemReport& report) {
    UnitTable& t = g.units;
    UnitType& u = t.unittypes[++t.unitcount];
    u = UnitType{};
    u.folder = folder;
    // The names as the folder listing spells them, so each file opens at the first try.
    std::string file = folder + "\\" + findname(listing, "unit.txt").value_or("unit.txt");
    std::string why;
    auto lines = readcontentlines(g.p.files(), file, why);
    std::optional<ContentError> fault =
        lines ? readunit(*lines, u) : ContentError{0, unknownunitmessage(messagename(u)), why};
    if (fault) {
        --t.unitcount;
        report({file, *fault});
        return;
    }
    setprices(u);
    countsounds(listing, u);
    if (auto pic = findname(listing, "pic.bmp"))
        if (auto e = pastepicture(g, u, *pic, room)) report({folder + "\\pic.bmp", *e});
}

struct UnitFolder {
    std::string folder;
    std::vector<std::string> listing;
};

// The folders of one Units folder that hold a unit.txt, with their listings, added to `found`.
void collectunitfolders(Files& files, const std::string& units, const std::vector<std::string>& folders,
                        std::vector<UnitFolder>& found, StripRoom& room) {
    for (const std::string& name : folders) {
        std::string folder = units + "\\" + name;
        auto listing = files.list_files(folder);
        // A folder that cannot be listed is still tried when its unit.txt can be seen: it is then read
        // (or reported) like any other, without sounds or picture.
        bool hasunit = listing ? findname(*listing, "unit.txt").has_value() : files.exists(folder + "\\unit.txt");
        if (!hasunit) continue;
        if (!listing) listing.emplace();
        if (found.size() < kMaxUnits && findname(*listing, "pic.bmp")) ++room.planned;
        found.push_back({folder, std::move(*listing)});
    }
}

// The pictures decoded ahead while the game waits, a few at a time (each some 20 microseconds), so
// that no field's first picture waits for its files; a load after this one makes its own strip.
constexpr int kPicturesPerPiece = 24;

void decodepictures(Game& g, int strip) {
    duringwaits(g, [&g, strip] {
        if (strip < 0 || g.units.strip != strip) return;
        bool more = false;
        quietly([&] { more = g.p.canvas().prepare_pictures(strip, kPicturesPerPiece); });
        if (more) decodepictures(g, strip);
    });
}

}  // namespace

void scanunits(Game& g, const ProblemReport& report) {
    UnitTable& t = g.units;
    Files& files = g.p.files();
    g.units.List2.clear();
    // Each load pastes the pictures from slot 0 again, so the strip does not grow with every new game
    // and a type's slot is the same in every run over the same folders.
    if (t.strip >= 0) g.p.canvas().free_picture(t.strip);
    t.strip = -1;
    t.picturecount = -1;

    std::vector<UnitFolder> found;
    StripRoom room;
    // Sounds are decoded once and kept; a new load hears the unit files as they are now, while the
    // interface cues stay decoded (the first report of every game would otherwise wait for its cue).
    for (const std::string& root : files.content_folders())
        quietly([&] { g.p.media().forget_decoded(root + "\\Units\\"); });
    // The shipped types first, then a player's own.
    scancontentfolders(files, "Units", unknownunitmessage("Units"), report,
                       [&](const std::string& units, const std::vector<std::string>& folders) {
                           collectunitfolders(files, units, folders, found, room);
                           return true;
                       });
    for (const UnitFolder& f : found) {
        if (t.unitcount >= kMaxUnits) {
            report({f.folder,
                    {0, kTooManyUnits,
                     "the table holds " + std::to_string(kMaxUnits) +
                         " unit types; this folder and the rest are passed over"}});
            break;
        }
        loadunitfolder(g, f.folder, f.listing, room, report);
    }
    if (t.strip >= 0 && room.width != kPictureSize * (t.picturecount + 1))
        g.p.canvas().set_picture_width(t.strip, kPictureSize * (t.picturecount + 1));
    decodepictures(g, t.strip);
}

std::vector<std::string> loadunits(Game& g) {
    std::vector<std::string> messages;
    scanunits(g, [&messages](const ContentProblem& p) { messages.push_back(p.error.message); });
    return messages;
}

}  // namespace gm
