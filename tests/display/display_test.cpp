// The battlefield picture on the fake's software canvas: fills, frames, labels, unit texts and pictures.
#include "display/display.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle.h"
#include "tests/support/fixture.h"

namespace gm {
namespace {

using test::GameFixture;

constexpr Rgb kEntry{255, 220, 255}, kGrey{220, 220, 220}, kBeyond{255, 200, 200};
constexpr Rgb kBlack{0, 0, 0}, kYellow{255, 255, 0}, kRed{255, 0, 0}, kGreen{0, 160, 0};

// Where a cell lies, worked out from the window size the way an onlooker would measure it.
struct Place {
    int left, top, right, bottom;
};
Place placeof(GameFixture& f, int spot, int path) {
    double w = double{kClientWidth} / f.g.bf.maxspots, h = double{kClientHeight} / f.g.bf.pathcount;
    return {static_cast<int>(std::lround(w * (spot - 1))), static_cast<int>(std::lround(h * (path - 1))),
            static_cast<int>(std::lround(w * spot - 1)), static_cast<int>(std::lround(h * path - 1))};
}
Rgb fillat(GameFixture& f, int spot, int path) {
    Place c = placeof(f, spot, path);
    return f.fake.canv.pixel(c.left + 3, c.bottom - 3);  // below every text line and the picture
}
Rgb frameat(GameFixture& f, int spot, int path) {
    Place c = placeof(f, spot, path);
    return f.fake.canv.pixel((c.left + c.right) / 2, c.top);
}

// The texts drawn inside one cell, with their places relative to it.
std::vector<FakeCanvas::Text> textsin(GameFixture& f, int spot, int path) {
    Place c = placeof(f, spot, path);
    std::vector<FakeCanvas::Text> out;
    for (const auto& t : f.fake.canv.texts)
        if (t.x >= c.left && t.x <= c.right && t.y >= c.top && t.y <= c.bottom)
            out.push_back({t.x - c.left, t.y - c.top, t.text, t.colour});
    return out;
}

// As the game draws them: noted, then drawn when it next waits for an event.
void paintscreen(Game& g) {
    drawscreen(g);
    repaint(g);
}
void painttile(Game& g, int spot, int path) {
    drawtile(g, spot, path);
    repaint(g);
}

void placeunit(Game& g, int spot, int path, int type, int side, double health) {
    g.bf.occupant[path][spot] = type;
    g.bf.occupantside[path][spot] = side;
    g.bf.occupanthealth[path][spot] = health;
}

UnitType& troll(Game& g, int kind) {
    g.units.unitcount = 1;
    UnitType& u = g.units.unittypes[1];
    u.name = "Fen troll", u.health = 40, u.range = 2, u.rof = 1.5, u.kind = kind;
    u.goldattack = 7, u.silverattack = 8, u.bronzeattack = 9;
    u.goldarmor = 10, u.silverarmor = -5, u.bronzearmor = 15;
    u.picture = -1;
    return u;
}

TEST(Battlefield, DefaultMapHasItsEntryColumnGreyPathAndLabels) {
    GameFixture f;
    laydefaultmap(f.g);
    ASSERT_EQ(f.g.bf.maxspots, 10);
    ASSERT_EQ(f.g.bf.pathcount, 4);
    paintscreen(f.g);
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        for (int s = 1; s <= 9; ++s) EXPECT_EQ(fillat(f, s, p), kGrey) << s;
        EXPECT_EQ(fillat(f, 10, p), kEntry);
        EXPECT_EQ(frameat(f, 10, p), kBlack);
        auto spot10 = textsin(f, 10, p);
        ASSERT_EQ(spot10.size(), 1u);
        EXPECT_EQ(spot10[0].text, "[ X ]");
        EXPECT_EQ(spot10[0].colour, kRed);
        auto spot1 = textsin(f, 1, p);
        ASSERT_EQ(spot1.size(), 1u);
        EXPECT_EQ(spot1[0].text, "[+2 Fluffy]");
        EXPECT_EQ(spot1[0].colour, (Rgb{150, 168, 0}));
        EXPECT_EQ(spot1[0].x, 20);
        EXPECT_EQ(spot1[0].y, 85);
    }
    EXPECT_EQ(frameat(f, 1, 1), kYellow);  // the cursor starts on spot 1 of path 1
    EXPECT_EQ(frameat(f, 2, 1), kBlack);
    EXPECT_EQ(f.fake.canv.presents, 1);
}

TEST(Battlefield, PathShorterThanTheLongestIsPinkBeyondItsEnd) {
    GameFixture f;
    laydefaultmap(f.g);
    f.g.bf.maxspots = 14;
    f.g.bf.pathspots[2] = 9;
    paintscreen(f.g);
    for (int s = 1; s <= 14; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(fillat(f, s, 2), s < 9 ? kGrey : s == 9 ? kEntry : kBeyond);
        EXPECT_EQ(fillat(f, s, 1), s < 10 ? kGrey : s == 10 ? kEntry : kBeyond);
    }
}

TEST(Battlefield, CursorMoveRepaintsTwoCellsOnly) {
    GameFixture f;
    laydefaultmap(f.g);
    paintscreen(f.g);
    int calls = f.fake.canv.draw_calls, presents = f.fake.canv.presents;
    f.g.cursor.cursorspot = 2;
    painttile(f.g, 1, 1);
    painttile(f.g, 2, 1);
    EXPECT_EQ(frameat(f, 1, 1), kBlack);
    EXPECT_EQ(frameat(f, 2, 1), kYellow);
    EXPECT_EQ(f.fake.canv.draw_calls - calls, 2 * 3);  // fill, frame and one label each
    EXPECT_EQ(f.fake.canv.presents - presents, 2);
}

TEST(Battlefield, IncomeLabelsAndTheirColours) {
    struct Case {
        double fluffy, confusion, anger;
        const char* text;
        Rgb colour;
    };
    const Case cases[] = {
        {2, 0, 0, "[+2 Fluffy]", {150, 168, 0}},     {-3, 0, 0, "[-3 Fluffy]", {150, 248, 0}},
        {2.5, 0, 0, "[+2.5 Fluffy]", {150, 160, 0}}, {0, 5, 0, "[+5 Confusion]", {150, 150, 120}},
        {0, 0, 8, "[+8 Anger]", {72, 150, 0}},       {13, 0, 0, "[+13 Fluffy]", {150, 0, 0}},  // below 0: kept at 0
        {0, 0, -4, "[-4 Anger]", {255, 150, 0}},                                               // above 255: kept at 255
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameFixture f;
        laydefaultmap(f.g);
        f.g.bf.fluffytile[3][4] = c.fluffy, f.g.bf.confusiontile[3][4] = c.confusion;
        f.g.bf.angertile[3][4] = c.anger;
        paintscreen(f.g);
        auto texts = textsin(f, 4, 3);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].colour, c.colour);
    }
}

TEST(Battlefield, ThreeIncomesStackThirteenPixelsApart) {
    GameFixture f;
    laydefaultmap(f.g);
    f.g.bf.fluffytile[2][3] = 1, f.g.bf.confusiontile[2][3] = 2, f.g.bf.angertile[2][3] = 3;
    paintscreen(f.g);
    auto texts = textsin(f, 3, 2);
    ASSERT_EQ(texts.size(), 3u);
    const char* order[] = {"[+1 Fluffy]", "[+2 Confusion]", "[+3 Anger]"};
    const int ys[] = {85, 98, 111};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(texts[k].text, order[k]);
        EXPECT_EQ(texts[k].x, 20);
        EXPECT_EQ(texts[k].y, ys[k]);
    }
}

TEST(Battlefield, UnitTextByKindInTheColourOfItsSide) {
    struct Case {
        int kind, side;
        const char* attackline;  // null: none
        Rgb colour;
    };
    const Case cases[] = {
        {kind::soldier, 0, "A=7 / 8 / 9", kGreen},
        {kind::economy, 1, "$=7 / 8 / 9", kRed},
        {kind::piercing, 0, "*A=7 / 8 / 9", kGreen},
        {kind::catapult, 1, nullptr, kRed},
        {kind::shield, 0, nullptr, kGreen},
        {kind::soldier, 2, "A=7 / 8 / 9", {150, 168, 0}},  // neither side: the last label's colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " side " << c.side);
        GameFixture f;
        laydefaultmap(f.g);
        troll(f.g, c.kind);
        placeunit(f.g, 1, 2, 1, c.side, 12.5);
        paintscreen(f.g);
        auto texts = textsin(f, 1, 2);
        std::vector<FakeCanvas::Text> expected = {{5, 1, "Fen troll", c.colour},
                                                  {5, 14, "12.5/40", c.colour},
                                                  {5, 27, "Range=2", c.colour},
                                                  {5, 40, "ROF=1.5", c.colour}};
        if (c.attackline) expected.push_back({5, 53, c.attackline, c.colour});
        expected.push_back({5, 66, "D%=10 / -5 / 15", c.colour});
        ASSERT_EQ(texts.size(), expected.size() + 1);  // after the income label
        EXPECT_EQ(texts[0].text, "[+2 Fluffy]");
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(texts[k + 1].text, expected[k].text);
            EXPECT_EQ(texts[k + 1].x, expected[k].x);
            EXPECT_EQ(texts[k + 1].y, expected[k].y);
            EXPECT_EQ(texts[k + 1].colour, expected[k].colour) << expected[k].text;
        }
    }
}

TEST(Battlefield, UnitPictureIsItsBlockOfTheStrip) {
    GameFixture f;
    laydefaultmap(f.g);
    FakeCanvas& canv = f.fake.canv;
    f.g.units.strip = canv.create_picture(3 * 64, 64);
    auto& strip = canv.pictures[f.g.units.strip];
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 3 * 64; ++x) strip.px[y * strip.w + x] = {x / 64 * 100, y, x % 64};
    troll(f.g, kind::soldier).picture = 1;
    placeunit(f.g, 5, 3, 1, 0, 40);
    f.g.units.unittypes[2] = f.g.units.unittypes[1];
    f.g.units.unittypes[2].picture = -1;
    f.g.units.unitcount = 2;
    placeunit(f.g, 6, 3, 2, 1, 40);
    paintscreen(f.g);

    Place c = placeof(f, 5, 3);
    for (int y : {0, 31, 63})
        for (int x : {0, 17, 63}) EXPECT_EQ(canv.pixel(c.left + 1 + x, c.top + 80 + y), (Rgb{100, y, x}));
    EXPECT_EQ(canv.pixel(c.left + 65, c.top + 80), kGrey);  // the block is 64 pixels wide, no more
    Place none = placeof(f, 6, 3);
    EXPECT_EQ(canv.pixel(none.left + 10, none.top + 100), kGrey);
}

TEST(Battlefield, MapWithoutSpotsOrPathsDrawsNothing) {
    for (auto [spots, paths] : {std::pair{0, 4}, std::pair{10, 0}}) {
        GameFixture f;
        laydefaultmap(f.g);
        f.g.bf.maxspots = spots, f.g.bf.pathcount = paths;
        paintscreen(f.g);
        painttile(f.g, 1, 1);
        EXPECT_EQ(f.fake.canv.draw_calls, 0);
        EXPECT_EQ(f.fake.canv.presents, 2);
    }
}

}  // namespace
}  // namespace gm

namespace gm {
namespace {

// Every pixel of the window, row by row.
std::vector<Rgb> snapshot(const FakeCanvas& canv) {
    std::vector<Rgb> px;
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x) px.push_back(canv.pixel(x, y));
    return px;
}

// On the largest map a cell is a few pixels wide while its labels and picture sit up to 85 pixels
// in: everything a cell draws is clipped to it, so a cell drawn alone looks as in a full repaint, and
// what lies beyond its edges is never drawn.
TEST(Battlefield, ACellDrawnAloneLooksAsInAFullRepaint) {
    GameFixture f;
    FakeCanvas& canv = f.fake.canv;
    Battlefield& bf = f.g.bf;
    bf.maxspots = kMaxSpots, bf.pathcount = kMaxPaths;
    f.g.units.strip = canv.create_picture(2 * 64, 64);
    auto& strip = canv.pictures[f.g.units.strip];
    for (auto& px : strip.px) px = {1, 2, 3};
    troll(f.g, kind::soldier).picture = 1;
    for (int p = 1; p <= kMaxPaths; ++p) {
        bf.pathspots[p] = kMaxSpots;
        for (int s = 1; s <= kMaxSpots; ++s) {
            placeunit(f.g, s, p, 1, s % 2, 40);
            bf.fluffytile[p][s] = 2;
        }
    }
    paintscreen(f.g);
    const std::vector<Rgb> full = snapshot(canv);
    EXPECT_EQ(std::count(full.begin(), full.end(), Rgb{1, 2, 3}), 0) << "no cell is tall enough to show its picture";
    for (auto [s, p] : {std::pair{1, 1}, std::pair{75, 17}, std::pair{150, 35}}) painttile(f.g, s, p);
    EXPECT_EQ(snapshot(canv), full);
}

// A full repaint gives the picture that painting the cells one by one gives, on a field of tall cells
// showing pictures and labels and on the largest field's tiny ones.
TEST(Battlefield, AFullRepaintLooksAsEveryCellPaintedInTurn) {
    for (auto [spots, paths] : {std::pair{12, 4}, std::pair{kMaxSpots, kMaxPaths}}) {
        SCOPED_TRACE(spots);
        GameFixture f;
        FakeCanvas& canv = f.fake.canv;
        Battlefield& bf = f.g.bf;
        bf.maxspots = spots, bf.pathcount = paths;
        f.g.units.strip = canv.create_picture(2 * 64, 64);
        for (auto& px : canv.pictures[f.g.units.strip].px) px = {1, 2, 3};
        troll(f.g, kind::soldier).picture = 1;
        f.g.cursor.cursorspot = spots / 2, f.g.cursor.cursorpath = paths;
        for (int p = 1; p <= paths; ++p) {
            bf.pathspots[p] = spots - p % 3;  // entries in three columns, pink beyond the shorter paths
            for (int s = 1; s <= spots; ++s) {
                if ((s + p) % 3) placeunit(f.g, s, p, 1, s % 2, 40);
                bf.fluffytile[p][s] = (s * p) % 4 - 1;
            }
        }
        paintscreen(f.g);
        const std::vector<Rgb> full = snapshot(canv);
        const auto texts = canv.texts;
        canv.clear({9, 9, 9});
        for (int s = 1; s <= spots; ++s)
            for (int p = 1; p <= paths; ++p) painttile(f.g, s, p);
        EXPECT_EQ(snapshot(canv), full);
        ASSERT_EQ(canv.texts.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(canv.texts[i].text == texts[i].text && canv.texts[i].x == texts[i].x &&
                        canv.texts[i].y == texts[i].y && canv.texts[i].colour == texts[i].colour)
                << i << ": " << canv.texts[i].text << " against " << texts[i].text;
        if (spots == 12) {
            EXPECT_GT(std::count(full.begin(), full.end(), Rgb{1, 2, 3}), 0) << "pictures show";
        }
    }
}

}  // namespace
}  // namespace gm
