// The battlefield commands: the cursor, the spots, hiring, turns and the reports they open.
#include <algorithm>
#include <string>
#include <utility>

#include "audio/audio.h"
#include "audio/cues.h"
#include "battle/battle.h"
#include "battle/spot.h"
#include "content/content.h"
#include "shell/guard.h"
#include "shell/numform.h"
#include "shell/screen.h"
#include "shell/shell.h"
#include "ui/keytable.h"
#include "ui/ui.h"
#include "ui/ui_parts.h"

namespace gm {

const UnitType* unitref(const Game& g, int t) {
    if (t < 1 || t > kMaxUnits) return nullptr;
    return &g.units.unittypes[t];
}

namespace {

int pathlength(const Game& g, int path) { return inpathtables(path) ? g.bf.pathspots[path] : 0; }

}  // namespace

std::string pathlabel(const Game& g, int path) {
    return inpathtables(path) ? g.bf.pathname[path] : std::string();
}

void resources(Game& g) {
    sayit(g, "You have " + numtext(g.bf.fluffypoints) + " fluffy points, " + numtext(g.bf.confusionpoints) +
                 " confusion points, and " + numtext(g.bf.angerpoints) + " anger points.");
}

void forecast(Game& g) {
    double fy = 0, cy = 0, ay = 0;
    for (int s = 1; s <= spotsinuse(g.bf); ++s)
        for (int p = 1; p <= pathsinuse(g.bf); ++p)
            if (g.bf.occupant[p][s] > 0 && g.bf.occupantside[p][s] == fieldside::defender) {
                fy += g.bf.fluffytile[p][s];
                cy += g.bf.confusiontile[p][s];
                ay += g.bf.angertile[p][s];
            }
    sayit(g, "Based on troop placement, you will gain " + numtext(fy) + " fluffy points, " + numtext(cy) +
                 " confusion points, and " + numtext(ay) + " anger points on the next turn.");
}

void turnhint(Game& g) { sayit(g, "Hold shift and press enter to end your turn."); }

void turnnumber(Game& g) { sayit(g, "You are on turn " + std::to_string(g.bf.turn) + "."); }

namespace {

// Once the turn is over the field is drawn anew and, when no key came meanwhile, the report's length said.
bool turnpiece(Game& g) {
    bool over = true;
    quietly([&] { over = resolveturn(g, kTurnStepsPerPiece); });
    if (!over) return false;
    drawscreen(g);
    if (g.menu.reportsize == MenuState::ReportSize::atturnend) {
        g.menu.reportsize = MenuState::ReportSize::afteropening;
        sayreportsize(g, false);
    }
    return true;
}

}  // namespace

// A turn that fails part-way keeps what it did, and its report still opens. The turn itself speaks
// and plays nothing, so the player need not wait for it: it begins right after "Battle report" has
// gone out, and on a full field goes on a piece at a time between keys. A key that reads one of its
// lines already written is answered meanwhile; every other key waits for the whole turn (form_keydown).
void finishturn(Game& g) {
    g.menu.reportsize = MenuState::ReportSize::afteropening;
    afterspeech(g, [&g] {
        quietly([&] { beginturn(g); });
        if (turnpiece(g)) return;
        // Set before the speech lets a key typed ahead through, which is heard instead.
        g.menu.reportsize = MenuState::ReportSize::atturnend;
        leaveunfinished(g, [&g] { return turnpiece(g); });
    });
    g.menu.currentmenu = menu::report;
    g.menu.menuchoice = 0;
    playwav(g, contentpath(g, cue::openreport));
    sayit(g, "Battle report");
    if (g.menu.reportsize == MenuState::ReportSize::afteropening) sayreportsize(g, false);
}

bool readswrittenline(const Game& g, const Event& key) {
    if (!workunfinished(g) || !turninprogress(g) || currentplace(g) != Place::report || key.shift != 0) return false;
    int to = g.menu.menuchoice;
    switch (key.keycode) {
        case vk::home:
            to = 1;
            break;
        case vk::up:
        case vk::left:
            --to;
            break;
        case vk::down:
        case vk::right:
            ++to;
            break;
        default:
            return false;
    }
    return std::max(to, 1) <= static_cast<int>(g.bf.List1.size());
}

void opentotalreport(Game& g) {
    g.menu.currentmenu = menu::totalreport;
    g.menu.menuchoice = 0;
    const std::string start = "Beginning turn " + std::to_string(g.bf.turn) + ".";
    const auto& lines = g.bf.List5;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == start) g.menu.menuchoice = static_cast<int>(i);
    playwav(g, contentpath(g, cue::openreport));
    sayit(g, "Total battle report");
    sayreportsize(g, true);
}

namespace {

// Whether a type stands anywhere on the field, as a defender or as an invader.
bool onbattlefield(const Game& g, int t) {
    for (int s = 1; s <= spotsinuse(g.bf); ++s)
        for (int p = 1; p <= pathsinuse(g.bf); ++p)
            if (g.bf.occupant[p][s] == t) return true;
    return false;
}

void fillstore(Game& g) {
    g.units.List2.clear();
    int count = std::clamp(g.units.unitcount, 0, kMaxUnits);
    for (int t = 1; t <= count; ++t) {
        if (g.units.unittypes[t].side == side::enemy) continue;
        if (g.bf.uniquemode == 1 && onbattlefield(g, t)) continue;
        addtolist2(g, t);
    }
}

}  // namespace

void hire(Game& g) {
    const int path = g.cursor.cursorpath, spot = g.cursor.cursorspot;
    if (spot == g.bf.maxspots) {
        sayit(g, "You can not place guards this far from your base.");
        return;
    }
    if (!onfield(path, spot)) return;
    if (g.bf.occupant[path][spot] != 0) {
        sayit(g, "This spot is already occupied.");
        return;
    }
    fillstore(g);
    if (g.units.List2.empty()) {
        sayit(g, "No more defenders available for hire yet.");
        return;
    }
    g.menu.currentmenu = menu::store;
    g.menu.menuchoice = 0;
    playwav(g, contentpath(g, cue::openstore));
    sayit(g, "Hire a new defender");
}

std::string occupantline(Game& g, int path, int spot) {
    const int t = g.bf.occupant[path][spot];
    const UnitType* u = unitref(g, t);
    if (!u) return "";
    const std::string health = numtext(g.bf.occupanthealth[path][spot]) + " of " + std::to_string(u->health);
    std::string text =
        g.bf.occupantside[path][spot] == fieldside::defender
            ? "  " + u->name + " is defending this position with " + health + " health."
            : "  The enemy " + u->name + " is charging through this location with " + health + " health.";
    // Drawn now, so the random sequence is as it always was; heard once the description is spoken.
    std::string sound = unitsound(g, t, soundfamily::selected);
    afterspeech(g, [&g, sound] { quicksound(g, sound); });
    return text;
}

namespace {

std::string emptyspottext(const Game& g, int path, int spot) {
    std::string text;
    std::string yields =
        yieldsentence({g.bf.fluffytile[path][spot], g.bf.confusiontile[path][spot], g.bf.angertile[path][spot]});
    if (!yields.empty()) text += "  Defending this location produces " + yields + " points each turn.";
    if (spot == g.bf.maxspots) text += "  You may not place defenders on this location.";
    return text;
}

}  // namespace

void describespot(Game& g) {
    const int path = g.cursor.cursorpath, spot = g.cursor.cursorspot;
    std::string text = pathlabel(g, path) + ", spot " + std::to_string(spot) + ".";
    if (onfield(path, spot))
        text += g.bf.occupant[path][spot] > 0 ? occupantline(g, path, spot) : emptyspottext(g, path, spot);
    sayit(g, text);
}

// Arrow keys: the cursor moves by one spot or path, wrapping over the paths and pulled in on shorter ones.
void movecursor(Game& g, int keycode) {
    auto& c = g.cursor;
    const int oldspot = c.cursorspot, oldpath = c.cursorpath;
    if (keycode == vk::left && c.cursorspot > 1) --c.cursorspot;
    if (keycode == vk::right && c.cursorspot < pathlength(g, c.cursorpath)) ++c.cursorspot;
    if (keycode == vk::up) --c.cursorpath;
    if (keycode == vk::down) ++c.cursorpath;
    if (c.cursorpath < 1) c.cursorpath += g.bf.pathcount;
    if (c.cursorpath > g.bf.pathcount) c.cursorpath -= g.bf.pathcount;
    // A broken map (no paths) must still leave the cursor on a spot of a path (onpath, content/ground.h).
    c.cursorpath = std::clamp(c.cursorpath, 1, kMaxPaths);
    if (c.cursorspot > pathlength(g, c.cursorpath)) c.cursorspot = pathlength(g, c.cursorpath);
    c.cursorspot = std::clamp(c.cursorspot, 1, kMaxSpots);
    drawtile(g, oldspot, oldpath);
    drawtile(g, c.cursorspot, c.cursorpath);
    describespot(g);
}

// Ctrl+Left and Ctrl+Right: along the path to the next spot that holds a unit, defender or invader.
void jumpoccupied(Game& g, int step) {
    auto& c = g.cursor;
    const int path = c.cursorpath, length = std::min(pathlength(g, path), kMaxSpots);
    for (int s = c.cursorspot + step; s >= 1 && s <= length; s += step)
        if (onfield(path, s) && g.bf.occupant[path][s] > 0) {
            const int oldspot = c.cursorspot;
            c.cursorspot = s;
            drawtile(g, oldspot, path);
            drawtile(g, s, path);
            describespot(g);
            return;
        }
    sayit(g, step < 0 ? "No unit nearer your base on this path." : "No unit farther from your base on this path.");
}

// The whole path under the cursor in one message: how long, where invaders enter, who stands where.
void pathoverview(Game& g) {
    const int path = g.cursor.cursorpath, length = std::min(pathlength(g, path), kMaxSpots);
    std::string text = pathlabel(g, path) + ", " + std::to_string(length) + (length == 1 ? " spot" : " spots") +
                       ", invaders enter on spot " + std::to_string(length) + ".";
    std::string defenders, invaders;
    int nd = 0, ni = 0;
    for (int s = 1; s <= length; ++s) {
        const UnitType* u = onfield(path, s) ? unitref(g, g.bf.occupant[path][s]) : nullptr;
        if (!u || g.bf.occupant[path][s] <= 0) continue;
        std::string& list = g.bf.occupantside[path][s] == fieldside::defender ? defenders : invaders;
        ++(g.bf.occupantside[path][s] == fieldside::defender ? nd : ni);
        list += (list.empty() ? "" : ", ") + u->name + " on spot " + std::to_string(s);
    }
    text += nd == 0 ? "  No defenders." : "  Defenders: " + defenders + ".";
    text += ni == 0 ? "  No invaders." : "  Invaders: " + invaders + ".";
    sayit(g, text);
}

void openmainmenu(Game& g) {
    g.menu.returnmenu = 0;
    g.menu.currentmenu = menu::main;
    g.menu.menuchoice = 0;
    sayit(g, "Main menu");
}

}  // namespace gm
