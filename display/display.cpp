// The battlefield picture: one column per spot, one row per path, each cell coloured, framed and labelled.
#include "display/display.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "battle/battle.h"
#include "content/content.h"
#include "content/kinds.h"
#include "shell/game.h"
#include "shell/numform.h"
#include "shell/screen.h"
#include "shell/shell.h"

namespace gm {

namespace {

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kEntryFill{255, 220, 255};
constexpr Rgb kPathFill{220, 220, 220};
constexpr Rgb kBeyondFill{255, 200, 200};
constexpr Rgb kFrame{0, 0, 0};
constexpr Rgb kCursorFrame{255, 255, 0};
constexpr Rgb kNoIncome{255, 0, 0};
constexpr Rgb kDefenderText{0, 160, 0};
constexpr Rgb kInvaderText{255, 0, 0};

constexpr int kLineStep = 13;

// Income of 13 or more would give a negative component: it stays at 0, as one above 255 stays at 255.
int component(double v) { return std::clamp(static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6))), 0, 255); }

struct IncomeLabel {
    SpotTable<double> Battlefield::*tile;
    const char* word;
    Rgb (*colour)(double amount);
};

const IncomeLabel kIncomeLabels[] = {
    {&Battlefield::fluffytile, " Fluffy]",
     [](double a) {
         return Rgb{150, component(200 - 16 * a), 0};
     }},
    {&Battlefield::confusiontile, " Confusion]",
     [](double a) {
         return Rgb{150, 150, component(200 - 16 * a)};
     }},
    {&Battlefield::angertile, " Anger]",
     [](double a) {
         return Rgb{component(200 - 16 * a), 150, 0};
     }},
};

struct Cell {
    double left, top;
    int x1, y1, x2, y2;
};

int pixel(double v) { return static_cast<int>(std::lround(v)); }

Cell cellof(Canvas& c, const Battlefield& bf, int spot, int path) {
    double tilewidth = static_cast<double>(c.client_width()) / bf.maxspots;
    double tileheight = static_cast<double>(c.client_height()) / bf.pathcount;
    double left = tilewidth * (spot - 1), top = tileheight * (path - 1);
    return {left, top, pixel(left), pixel(top), pixel(tilewidth * spot - 1), pixel(tileheight * path - 1)};
}

Rgb fillof(const Battlefield& bf, int spot, int path) {
    int entry = bf.pathspots[path];
    if (spot == entry) return kEntryFill;
    return spot < entry ? kPathFill : kBeyondFill;
}

// Everything a cell draws is clipped to it: a text or the picture that starts beyond the cell's
// right or bottom edge cannot be seen and is neither built nor drawn. On the largest map a cell is a
// few pixels wide, so most of its labels are passed over; and a cell drawn alone looks as it does in a
// full repaint, where the next cells' fills used to cover what spilled over.
bool visible(const Cell& cell, int x, int y) { return x <= cell.x2 && y <= cell.y2; }

void picture(Game& g, const Cell& cell, const UnitType& u) {
    if (u.picture < 0 || u.picture > INT_MAX / kPictureSize) return;  // -1 is no picture
    int x = cell.x1 + 1, y = pixel(cell.top + 80);
    if (!visible(cell, x, y)) return;
    g.p.canvas().draw_block(g.units.strip, kPictureSize * u.picture, 0, kPictureSize, kPictureSize, x, y);
}

// The income labels, or "[ X ]" when the ground pays nothing; gives the colour drawn last, which is
// the unit texts' pen also when no label can be seen.
Rgb incomelabels(Game& g, const Cell& cell, int spot, int path) {
    Canvas& c = g.p.canvas();
    int x = pixel(cell.left + 20);
    int drawn = 0;
    Rgb last = kNoIncome;
    for (const auto& label : kIncomeLabels) {
        double amount = (g.bf.*label.tile)[path][spot];
        if (amount == 0) continue;
        last = label.colour(amount);
        int y = pixel(cell.top + 85 + kLineStep * drawn);
        if (visible(cell, x, y))
            c.text(x, y, (amount > 0 ? "[+" : "[-") + numtext(std::fabs(amount)) + label.word, last);
        ++drawn;
    }
    if (drawn == 0 && visible(cell, x, pixel(cell.top + 85))) c.text(x, pixel(cell.top + 85), "[ X ]", kNoIncome);
    return last;
}

std::string threeof(int gold, int silver, int bronze) {
    return std::to_string(gold) + " / " + std::to_string(silver) + " / " + std::to_string(bronze);
}

void unittext(Game& g, const Cell& cell, int spot, int path, const UnitType& u, Rgb pen) {
    const Battlefield& bf = g.bf;
    int side = bf.occupantside[path][spot];
    if (side == fieldside::defender) pen = kDefenderText;
    if (side == fieldside::invader) pen = kInvaderText;
    Canvas& c = g.p.canvas();
    int x = pixel(cell.left + 5);
    auto line = [&](int offset, auto text) {
        int y = pixel(cell.top + offset);
        if (visible(cell, x, y)) c.text(x, y, text(), pen);
    };
    line(1, [&] { return u.name; });
    line(14, [&] { return numtext(bf.occupanthealth[path][spot]) + "/" + std::to_string(u.health); });
    line(27, [&] { return "Range=" + std::to_string(u.range); });
    line(40, [&] { return "ROF=" + numtext(u.rof); });
    if (const char* opening = unitkind(u.kind).drawnattack)
        line(53, [&] { return opening + threeof(u.goldattack, u.silverattack, u.bronzeattack); });
    line(66, [&] { return "D%=" + threeof(u.goldarmor, u.silverarmor, u.bronzearmor); });
}

// The characters rendered ahead in one piece of waiting work: about a millisecond of rendering.
constexpr int kWarmedPerPiece = 12;

bool drawable(const Battlefield& bf) { return bf.maxspots > 0 && bf.pathcount > 0; }

// One cell, without presenting it. What stands in it over its ground and frame (the picture, the
// income labels and the unit's texts) is clipped to it.
void paintcell(Game& g, int spot, int path) {
    const Battlefield& bf = g.bf;
    if (!drawable(bf) || !onpath(path, spot)) return;
    Canvas& c = g.p.canvas();
    Cell cell = cellof(c, bf, spot, path);
    c.fill_rect(cell.x1, cell.y1, cell.x2, cell.y2, fillof(bf, spot, path));
    bool cursor = spot == g.cursor.cursorspot && path == g.cursor.cursorpath;
    c.outline_rect(cell.x1, cell.y1, cell.x2, cell.y2, cursor ? kCursorFrame : kFrame);
    int t = bf.occupant[path][spot];
    const UnitType* u = t >= 1 && t <= kMaxUnits ? &g.units.unittypes[t] : nullptr;
    // An empty cell too small for its labels shows nothing more (the largest map's cells are so).
    if (!u && !visible(cell, pixel(cell.left + 20), pixel(cell.top + 85))) return;
    c.clip(cell.x1, cell.y1, cell.x2, cell.y2);
    if (u) picture(g, cell, *u);
    Rgb pen = incomelabels(g, cell, spot, path);
    if (u) unittext(g, cell, spot, path, *u, pen);
    c.unclip();
}

}  // namespace

void warmtexts(Game& g) {
    for (Rgb pen : {kDefenderText, kInvaderText})
        for (int first = ' '; first <= '~'; first += kWarmedPerPiece)
            duringwaits(g, [&g, pen, first] {
                for (int c = first; c < first + kWarmedPerPiece && c <= '~'; ++c)
                    g.p.canvas().prepare_text(std::string(1, static_cast<char>(c)), pen);
            });
}

bool repaint(Game& g) {
    ScreenState& s = g.screen;
    if (!s.whole && s.cells.empty()) return false;
    // Taken out first: a drawing call that fails leaves nothing behind to be drawn again and again.
    bool whole = std::exchange(s.whole, false);
    std::vector<std::pair<int, int>> cells = std::move(s.cells);
    s.cells.clear();
    Canvas& c = g.p.canvas();
    if (whole) {
        c.clear(kBackground);
        if (drawable(g.bf)) {
            const int spots = spotsinuse(g.bf), paths = pathsinuse(g.bf);  // drawable: both above 0
            for (int sp = 1; sp <= spots; ++sp)
                for (int p = 1; p <= paths; ++p) paintcell(g, sp, p);
        }
    } else {
        for (auto [spot, path] : cells) paintcell(g, spot, path);
    }
    c.present();
    return true;
}

}  // namespace gm
