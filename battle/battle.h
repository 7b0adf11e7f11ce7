// The battlefield record, a new game, and the resolution of a turn.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "content/ground.h"
#include "shell/numform.h"

namespace gm {

struct Game;

// The most actions one readiness charge may hold and still be spent in full within a turn: a rof of
// 1 / 100000. Real units act a few times a turn at most, and a rof of 0.0001 (10,000 report lines a
// turn from one unit) is already far past any playable file. A charge beyond this, or one that is
// not finite, is one no turn could finish: it is cut off after kMaxActionsOfRunawayCharge actions.
inline constexpr double kMaxCharge = 100000;
inline constexpr int kMaxActionsOfRunawayCharge = 1000;

// The most bytes of report one turn writes, its lines and their sounds together: far beyond what a full
// field writes (some 600 KB), it is the bound a loaded game's next turn is held to as well. Units of
// legal files can make turns of tens of megabytes, written for seconds: what comes past the bound is
// left out, and one line of kReportCut says so.
inline constexpr std::size_t kMaxTurnReportBytes = std::size_t{4} << 20;
inline constexpr const char* kReportCut = "The rest of this turn's report is left out: it is too long.";

// The side of a unit on the field, as occupantside holds it and saved games carry it: a defender the
// player hired, or an invader of the army. A damaged saved game may hold any other number there.
namespace fieldside {
inline constexpr int defender = 0, invader = 1;
}

// The ground a mission laid (content/ground.h), and what stands and happens on it.
struct Battlefield : Ground {
    SpotTable<int> occupant = {};
    SpotTable<int> occupantside = {};
    SpotTable<double> occupanthealth = {};
    SpotTable<double> attackcharge = {};
    SpotTable<double> movecharge = {};
    SpotTable<DataValue> spotspare = {};  // a spare value per spot: nothing uses it, saved games carry it

    double spawncharge = 0;
    double spawnrate = 0;  // 0 exactly when no game is in progress
    double enemiesleft = 0;
    int uniquemode = 0;
    double fluffypoints = 0, confusionpoints = 0, angerpoints = 0;
    int turn = 0;

    // The battle report. List1: the lines of the last turn (the report opened after it), List4: the
    // sound of each of those lines; List5 and List6: the same for the whole game so far (its total
    // report, written to saved games). addevent adds to List1 and List4 together.
    std::vector<std::string> List1, List4;
    std::vector<std::string> List5, List6;
    std::vector<std::string> List3;  // the army's invaders drawn and waiting to enter: type numbers as text, next first

    // This turn's report so far: its bytes, whether the rest is left out, and how many lines came.
    std::size_t turnreportbytes = 0;
    bool turnreportcut = false;
    long long turnlines = 0;

    // Where a turn resolved a piece at a time (beginturn, resolveturn) has got to: the phase, the next
    // cell of its walk, and the steps of work done (a cell looked at or a line written; a full field
    // costs as much in cells as in lines). Not part of the record: no key looks at the field before
    // the turn is over.
    enum class TurnPhase { none, income, defenders, movement, invaders, arrivals, closing, joining };
    TurnPhase turnphase = TurnPhase::none;
    long long turncell = 0;
    long long turnsteps = 0;
    // The unit whose actions a piece left part-way (one of thousands of actions a turn): what it rolled
    // for the turn, which of its spendings it is in, whether its charge was a runaway one, and the
    // actions done of that spending.
    struct UnitInTurn {
        bool open = false;
        int stage = 0;
        bool runaway = false;
        int done = 0;
        double rolls[3] = {};
    };
    UnitInTurn turnunit;
};

// Where the player stands on the field: moved by the arrows, drawn by the picture, kept by saved games.
struct Cursor {
    int cursorspot = 1;
    int cursorpath = 1;
};

struct Preset {
    int uniquemode;
    double resources;
    double enemiesleft;
    double spawnrate;
    double spawncharge;
};
extern const Preset kPresets[10];  // difficulty menu items 1..10

// Sets up a new game before its difficulty is applied: an empty field, the cursor home, the default
// map or the selected mission, a fresh report file and the unit types read again. The messages of the
// unit files' problems come back, in order, for the caller to show.
[[nodiscard]] std::vector<std::string> startusout(Game& g);
// Lays mission m of the list on the field (its map, its music), as a new game on it begins.
void loadmission(Game& g, int m);
void applypreset(Game& g, int item);  // item 1..10
// The default four paths of ten spots with their ground income (start-up and startusout).
void laydefaultmap(Game& g);

// A whole turn: its report in List1 and List4, then joined to List5, List6 and the report file. The
// game runs it once "Battle report" has been said.
void endturn(Game& g);
// The same turn resolved a piece at a time, so that on a full field a key need not wait for all of it:
// beginturn writes its first line, each resolveturn goes on until the turn has done `steps` more steps
// of work (Battlefield::turnsteps; at least one action each time, and a piece may stop between two
// actions of one unit) and is true once the turn is over. A phase that fails ends the turn where it is.
void beginturn(Game& g);
bool resolveturn(Game& g, long long steps);
// The steps of a piece the game resolves between two looks for a waiting key: about a tenth of a
// millisecond. A turn of a usual field is over in its first piece.
inline constexpr long long kTurnStepsPerPiece = 512;
bool turninprogress(const Game& g);
// One battle event: a message with its sound, added to List1 and List4 together, while the turn's
// report is within kMaxTurnReportBytes.
void addevent(Game& g, std::string message, std::string sound);
// Whether the rest of this turn's report is left out: a line need not be made at all.
bool reportcut(const Game& g);
// Whether the game is ending (the window was closed): a turn then stops where it is.
bool turnending(Game& g);
// Amounts of the three points as a list is read aloud, appended to text: "5 fluffy, 4 confusion, and 3
// anger", with `each` after every currency ("5 fluffy points and 3 anger points"). Only the amounts
// above 0 are told; when one is below 0 or none is above 0 nothing is appended and the answer is false.
bool appendpoints(std::string& text, double fluffy, double confusion, double anger, std::string_view each = "");
// "At North, spot 3, " / "At North, ", with the path's own pathname.
std::string locationprefix(Game& g, int path, int spot, bool withspot);
// The same words appended to `text`: a full field builds thousands of lines a turn, each in one string.
void appendlocation(std::string& text, Game& g, int path, int spot, bool withspot);
// folder + family + n + ".mp3" with n drawn from the family's count.
std::string unitsound(Game& g, int type, const char* family);

// Turn phases. The ones that walk the field also go a piece at a time (combat::walkcells): from cell
// `next` on until the turn has done `stop` steps, true once the phase is over.
inline constexpr long long kWholePhase = std::numeric_limits<long long>::max();
void groundincome(Game& g);
void defenderactions(Game& g);
bool defenderactions(Game& g, long long& next, long long stop);
bool invadermovement(Game& g);  // true when an invader destroyed the base
bool invadermovement(Game& g, long long& next, long long stop, bool& baselost);
void invaderactions(Game& g);
bool invaderactions(Game& g, long long& next, long long stop);
void arrivals(Game& g);
void turnend(Game& g);  // the turn's last line
bool jointurn(Game& g, long long& next, long long stop);  // the turn into List5, List6 and the report file

int victorycheck(Game& g);
int pickenemy(Game& g);  // 0 when no type may invade

void attackmessage(Game& g, int attackerspot, int attackerpath, int targetspot, int targetpath, double damage);
void hurtmessage(Game& g, int spot, int path);
void killedmessage(Game& g, int spot, int path);

}  // namespace gm
