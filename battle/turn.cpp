// One turn of the battle: its phases in order, the ground income, the closing of the turn and its report.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "audio/cues.h"
#include "battle/battle.h"
#include "content/content.h"
#include "shell/game.h"
#include "shell/guard.h"
#include "shell/numform.h"
#include "shell/shell.h"

namespace gm {

namespace {

constexpr const char* kReportFile = "\\Battlereport.txt";

void turnstart(Game& g) {
    // A saved game may begin at the last turn an int can count; the count then stays there.
    if (g.bf.turn < INT_MAX) ++g.bf.turn;
    g.bf.List1.clear();
    g.bf.List4.clear();
    g.bf.turnreportbytes = 0;
    g.bf.turnreportcut = false;
    g.bf.turnlines = 0;
    g.bf.turnsteps = 0;
    addevent(g, "Beginning turn " + std::to_string(g.bf.turn) + ".", contentpath(g, cue::beginturn));
}

struct Income {
    double Battlefield::*points;
    SpotTable<double> Battlefield::*tile;
    const char* word;
    const char* sound;
};
const Income kIncomes[] = {
    {&Battlefield::fluffypoints, &Battlefield::fluffytile, "fluffy", cue::fluffy},
    {&Battlefield::confusionpoints, &Battlefield::confusiontile, "confusion", cue::confusion},
    {&Battlefield::angerpoints, &Battlefield::angertile, "anger", cue::anger},
};

}  // namespace

// A turn of this many lines has run long enough to ask the window, now and then, whether the game is
// ending; a full field writes a few thousand a turn.
constexpr long long kLinesBetweenQuitChecks = 4096;

void addevent(Game& g, std::string message, std::string sound) {
    auto& bf = g.bf;
    ++bf.turnsteps;
    if (++bf.turnlines % kLinesBetweenQuitChecks == 0 && !g.shell.quitting)
        quietly([&] { g.shell.quitting = g.p.events().quit_waiting(); });
    if (bf.turnreportcut) return;
    const std::size_t bytes = message.size() + sound.size();
    if (bytes > kMaxTurnReportBytes - std::min(bf.turnreportbytes, kMaxTurnReportBytes)) {
        bf.turnreportcut = true;
        message = kReportCut;
        sound.clear();
    } else {
        bf.turnreportbytes += bytes;
    }
    bf.List1.push_back(std::move(message));
    bf.List4.push_back(std::move(sound));
}

bool reportcut(const Game& g) { return g.bf.turnreportcut; }

bool turnending(Game& g) { return g.shell.quitting; }

void groundincome(Game& g) {
    auto& bf = g.bf;
    const int paths = pathsinuse(bf), spots = spotsinuse(bf);
    // One walk over the field for all three kinds: each sum is still added up in the same order.
    double sums[std::size(kIncomes)] = {};
    for (int p = 1; p <= paths; ++p)
        for (int s = 1; s <= spots; ++s)
            if (bf.occupant[p][s] > 0 && bf.occupantside[p][s] == fieldside::defender)
                for (size_t i = 0; i < std::size(kIncomes); ++i) sums[i] += (bf.*kIncomes[i].tile)[p][s];
    for (size_t i = 0; i < std::size(kIncomes); ++i) {
        const Income& income = kIncomes[i];
        const double sum = sums[i];
        if (sum > 0) {
            bf.*income.points += sum;
            addevent(g, "Due to troop placement, you have gained " + numtext(sum) + " " + income.word + " points.",
                     contentpath(g, income.sound));
        }
    }
}

void turnend(Game& g) {
    auto& bf = g.bf;
    addevent(g, "End of turn " + std::to_string(bf.turn) + ".", contentpath(g, cue::endturn));
}

// The turn joins the whole game's lists and the report file, from line `next` of List1 on, each line a
// step: on a full field the copies of thousands of lines and the disk go a piece at a time too. The
// turn runs once "Battle report" has been said, and no key that could change List1 comes before it is
// over. True once every line has joined.
bool jointurn(Game& g, long long& next, long long stop) {
    auto& bf = g.bf;
    const size_t lines = bf.List1.size();
    const size_t from = std::min(static_cast<size_t>(std::max(next, 0LL)), lines);
    const long long room = std::max(stop - bf.turnsteps, 1LL);
    const size_t to = lines - from > static_cast<unsigned long long>(room) ? from + static_cast<size_t>(room) : lines;
    const auto first = bf.List1.begin() + static_cast<std::ptrdiff_t>(from);
    const auto last = bf.List1.begin() + static_cast<std::ptrdiff_t>(to);
    bf.List5.insert(bf.List5.end(), first, last);
    for (size_t i = from; i < to; ++i)  // a line without a sound has none
        bf.List6.push_back(i < bf.List4.size() ? bf.List4[i] : std::string());
    // A report file that cannot be written costs only the file; the lists above keep the turn.
    if (to > from) {
        if (from == 0 && to == lines)
            g.p.files().append_lines(writablepath(g, kReportFile), bf.List1);
        else
            g.p.files().append_lines(writablepath(g, kReportFile), std::vector<std::string>(first, last));
    }
    bf.turnsteps += static_cast<long long>(to - from);
    next = static_cast<long long>(to);
    return to == lines;
}

void beginturn(Game& g) {
    turnstart(g);
    g.bf.turnphase = Battlefield::TurnPhase::income;
    g.bf.turncell = 0;
    g.bf.turnunit = {};
}

bool resolveturn(Game& g, long long steps) {
    using Phase = Battlefield::TurnPhase;
    Battlefield& bf = g.bf;
    steps = std::max(steps, 1LL);
    const long long stop = steps > LLONG_MAX - bf.turnsteps ? LLONG_MAX : bf.turnsteps + steps;
    auto nextphase = [&](Phase phase) {
        bf.turnphase = phase;
        bf.turncell = 0;
        bf.turnunit = {};
    };
    while (bf.turnphase != Phase::none) {
        if (bf.turnsteps >= stop) return false;
        // Taken off first: a phase that throws is not tried again, and the turn ends there.
        const Phase at = std::exchange(bf.turnphase, Phase::none);
        // A phase that walks in pieces: paused, it is where the next piece goes on; over, the turn goes
        // on to `then`, unless `ends` (the game ends, or the base fell: nothing more of it is wanted).
        auto walked = [&](bool over, Phase then, bool ends) {
            if (!over)
                bf.turnphase = at;
            else if (!ends)
                nextphase(then);
            return over;
        };
        bool over = false, baselost = false;
        switch (at) {
            case Phase::income:
                groundincome(g);
                nextphase(Phase::defenders);
                break;
            // Each walk before what `walked` is told of it: the walk is what may end the game.
            case Phase::defenders:
                over = defenderactions(g, bf.turncell, stop);
                if (!walked(over, Phase::movement, turnending(g))) return false;
                break;
            case Phase::movement:
                over = invadermovement(g, bf.turncell, stop, baselost);
                if (!walked(over, Phase::invaders, baselost)) return false;
                break;
            case Phase::invaders:
                over = invaderactions(g, bf.turncell, stop);
                if (!walked(over, Phase::arrivals, turnending(g))) return false;
                break;
            case Phase::arrivals:
                arrivals(g);
                nextphase(Phase::closing);
                break;
            case Phase::closing:
                turnend(g);
                nextphase(Phase::joining);
                break;
            case Phase::joining:
                over = jointurn(g, bf.turncell, stop);
                if (!walked(over, Phase::none, true)) return false;
                break;
            case Phase::none:
                break;
        }
    }
    return true;
}

bool turninprogress(const Game& g) { return g.bf.turnphase != Battlefield::TurnPhase::none; }

void endturn(Game& g) {
    beginturn(g);
    resolveturn(g, kWholePhase);
}

// The words of a place are a blind player's only clue to it, so every path goes by its own name.
std::string locationprefix(Game& g, int path, int spot, bool withspot) {
    std::string text;
    appendlocation(text, g, path, spot, withspot);
    return text;
}

void appendlocation(std::string& text, Game& g, int path, int spot, bool withspot) {
    text += "At ";
    if (inpathtables(path)) text += g.bf.pathname[path];
    if (withspot) {
        text += ", spot ";
        appendnumtext(text, spot);
    }
    text += ", ";
}

namespace {

// The count of the family's sounds. The families are the constants of content/content.h, so the name
// is nearly always one of them by its address; a name with other letters that spell one is found too.
int familycount(const UnitType& u, const char* family) {
    for (const SoundFamily& f : kSoundFamilies)
        if (f.stored == family) return u.*f.count;
    int count = 0;
    for (const SoundFamily& f : kSoundFamilies)
        if (std::strcmp(f.stored, family) == 0) count = u.*f.count;
    return count;
}

}  // namespace

std::string unitsound(Game& g, int type, const char* family) {
    const double r = g.p.random().next();
    int count = 0;
    static const std::string kNoFolder;
    const std::string* folder = &kNoFolder;
    if (type >= 1 && type <= kMaxUnits) {
        const UnitType& u = g.units.unittypes[type];
        folder = &u.folder;
        count = familycount(u, family);
    }
    // r lies in [0, 1), so the product stays within the count and converts safely.
    const int n = static_cast<int>(std::floor(std::max(count, 0) * std::clamp(r, 0.0, 1.0))) + 1;
    char number[16];
    char* end = std::to_chars(number, number + sizeof number, std::min(n, std::max(count, 1))).ptr;
    const size_t familysize = std::char_traits<char>::length(family);
    std::string sound;
    sound.reserve(folder->size() + familysize + static_cast<size_t>(end - number) + 4);
    sound += *folder;
    sound.append(family, familysize);
    sound.append(number, end);
    sound += ".mp3";
    return sound;
}

}  // namespace gm
