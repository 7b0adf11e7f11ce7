// The store: its order, the first-letter jump, the price sentences, the details keys and the purchase.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/ui_game.h"
#include "ui/ui_parts.h"

namespace gm::test {
namespace {

using ::testing::ElementsAre;
using Spoken = std::vector<std::string>;

// A game whose store is open on the spot North 3 with the given types, in the order they were made.
struct StoreGame : UiGame {
    explicit StoreGame(const std::vector<TypeSpec>& types) {
        for (const auto& spec : types) addtype(spec);
        g.bf.fluffypoints = g.bf.confusionpoints = g.bf.angerpoints = 50;
        cursor(1, 3);
        key(vk::space);
        fake.transcript.clear();
    }
};

TEST(StoreOrder, RisingRatingAndEqualRatingsInTheOrderAdded) {
    StoreGame t({{.name = "A", .value = 7},
                 {.name = "B", .value = 7},
                 {.name = "C", .value = 6},
                 {.name = "D", .value = 8},
                 {.name = "E", .value = 7}});
    EXPECT_THAT(t.g.units.List2, ElementsAre("3", "1", "2", "5", "4"));
}

struct JumpCase {
    const char* what;
    std::vector<Key> keys;
    Spoken spoken;
};

TEST(StoreKeys, FirstLetterJumpWrapsAndSkipsTheCurrentItem) {
    const JumpCase cases[] = {
        {"A from Archer goes to Axeman, then back",
         {{vk::down}, {'A'}, {'A'}},
         {"Archer.  Archer description.", "Axeman.  Axeman description.", "Archer.  Archer description."}},
        {"K jumps to Knight", {{vk::down}, {'K'}}, {"Archer.  Archer description.", "Knight.  Knight description."}},
        {"a letter no other name begins with changes nothing",
         {{vk::down}, {'Q'}},
         {"Archer.  Archer description.", "Archer.  Archer description."}},
        {"from Return to game the search starts at the top",
         {{vk::up}, {'K'}},
         {"Return to game", "Knight.  Knight description."}},
        {"the current item is never taken",
         {{vk::down}, {vk::down}, {vk::down}, {'K'}},
         {"Archer.  Archer description.", "Axeman.  Axeman description.", "Knight.  Knight description.",
          "Knight.  Knight description."}},
        {"up on item 1 goes to Return to game, down on it to item 1",
         {{vk::down}, {vk::up}, {vk::down}},
         {"Archer.  Archer description.", "Return to game", "Archer.  Archer description."}},
    };
    for (const auto& c : cases) {
        StoreGame t({{.name = "Archer"}, {.name = "Axeman"}, {.name = "Knight"}});
        for (const Key& k : c.keys) form_keydown(t.g, k.event());
        EXPECT_EQ(t.spoken(), c.spoken) << c.what;
    }
}

TEST(StoreKeys, DigitsJumpToNamesBeginningWithThemBeforeTheirDetails) {
    StoreGame t({{.name = "Archer"}, {.name = "2nd Legion"}});
    t.g.units.unittypes[2].rof = 2;
    EXPECT_THAT(t.keys({{vk::down}, {'2'}}),
                ElementsAre("Archer.  Archer description.",
                            "2nd Legion attacks every 2 turns, with a range of 1 tile.  2nd Legion deals 0 gold "
                            "damage, 0 silver damage, and 0 bronze damage."));
    EXPECT_EQ(t.g.menu.menuchoice, 2);
}

struct PriceCase {
    int fluffy, confusion, anger;
    const char* spoken;
};

TEST(StoreItemText, AffordabilityAndThePriceSentence) {
    const PriceCase cases[] = {
        {0, 0, 0, "Imp.  Imp description."},
        {50, 0, 0, "Imp.   Costs 50 fluffy points.  Imp description."},
        {0, 51, 0, "You cannot afford Imp.   Costs 51 confusion points.  Imp description."},
        {0, 0, 4, "Imp.   Costs 4 anger points.  Imp description."},
        {5, 6, 0, "Imp.   Costs 5 fluffy points and 6 confusion points.  Imp description."},
        {0, 6, 7, "Imp.   Costs 6 confusion points and 7 anger points.  Imp description."},
        {5, 0, 70, "You cannot afford Imp.   Costs 5 fluffy points and 70 anger points.  Imp description."},
        {5, 6, 7, "Imp.   Costs 5 fluffy points, 6 confusion points, and 7 anger points.  Imp description."},
        {5, -1, 7, "Imp.  Imp description."},
    };
    for (const auto& c : cases) {
        StoreGame t({{.name = "Imp", .fluffy = c.fluffy, .confusion = c.confusion, .anger = c.anger}});
        EXPECT_EQ(t.key(vk::down), c.spoken);
    }
}

// A type with every figure set, changed per case.
UnitType figures() {
    UnitType u;
    u.name = "Ogre";
    u.health = 80;
    u.goldarmor = 10, u.silverarmor = 20, u.bronzearmor = 30;
    u.goldattack = 4, u.silverattack = 5, u.bronzeattack = 6;
    u.rof = 3;
    u.range = 2;
    u.speed = 2;
    return u;
}

struct FiguresCase {
    const char* what;
    void (*change)(UnitType&);
    int keycode;
    const char* spoken;
};

TEST(StoreDetails, HealthAttackAndBattlingTexts) {
    const FiguresCase cases[] = {
        {"plain armour", [](UnitType&) {}, '1',
         "Ogre has 80 maximum health with 10% gold defense, 20% silver defense, and 30% bronze defense."},
        {"rolled armour", [](UnitType& u) { u.goldarmorrandom = 1, u.goldarmordie = 6, u.bronzearmordie = 2; }, '1',
         "Ogre has 80 maximum health with between 11% and 16% gold defense, 20% silver defense, and between 30% and "
         "32% bronze defense."},
        {"soldier", [](UnitType&) {}, '2',
         "Ogre attacks every 3 turns, with a range of 2 tiles.  Ogre deals 4 gold damage, 5 silver damage, and 6 "
         "bronze damage."},
        {"piercing with a rolled attack",
         [](UnitType& u) { u.kind = kind::piercing, u.range = 1, u.silverattackrandom = 1, u.silverattackdie = 3; },
         '2',
         "Ogre attacks using piercing attacks, every 3 turns, with a range of 1 tile.  Ogre deals 4 gold damage, "
         "between 6 and 8 silver damage, and 6 bronze damage."},
        {"a catapult starts with its range", [](UnitType& u) { u.kind = kind::catapult; }, '2',
         "with a range of 2 tiles.  Ogre deals 4 gold damage, 5 silver damage, and 6 bronze damage."},
        {"an economy type earns points",
         [](UnitType& u) { u.kind = kind::economy, u.range = 0, u.bronzeattackrandom = 1, u.bronzeattackdie = 4; }, '2',
         "Ogre generates income every 3 turns, Ogre generates 4 fluffy points, 5 confusion points, and between 7 "
         "and 10 anger points."},
        {"battling a slow invader", [](UnitType&) {}, '3',
         "Ogre advances to a new spot every 2 turns.  All invaders are limited to an attack range of 1 tile."},
        {"battling a thief", [](UnitType& u) { u.kind = kind::economy, u.speed = 1; }, '3',
         "Ogre advances to a new spot every 1 turn.  All invaders are limited to an attack range of 1 tile.  "
         "Instead of attacking, Ogre steals income from your team."},
    };
    for (const auto& c : cases) {
        StoreGame t({{.name = "Ogre"}});
        UnitType u = figures();
        c.change(u);
        u.folder = t.g.units.unittypes[1].folder;
        t.g.units.unittypes[1] = u;
        EXPECT_EQ(t.key(c.keycode, mod::shift), c.spoken) << c.what << " (these keys act whatever the modifiers)";
    }
}

TEST(StorePurchase, ExactCostIsAffordableAndPlacesTheDefender) {
    StoreGame t({{.name = "Pike", .fluffy = 50, .anger = 50, .health = 25}});
    t.g.bf.attackcharge[1][3] = 0.7;
    EXPECT_THAT(t.keys({{vk::down}, {vk::enter}, {vk::enter, mod::ctrl}, {vk::enter, mod::shift}}),
                ElementsAre("Pike.   Costs 50 fluffy points and 50 anger points.  Pike description.",
                            "Hold shift and press Enter to confirm this purchase.  To hear health stats about this "
                            "soldier, press 1.  For attack strength press 2.  For information about battling this "
                            "enemy, press 3.",
                            "Pike.   Costs 50 fluffy points and 50 anger points.  Pike description.",
                            "A new defender, Pike, is set to defend this location!"));
    EXPECT_EQ(t.g.bf.fluffypoints, 0);
    EXPECT_EQ(t.g.bf.confusionpoints, 50);
    EXPECT_EQ(t.g.bf.angerpoints, 0);
    EXPECT_EQ(t.g.bf.occupant[1][3], 1);
    EXPECT_EQ(t.g.bf.occupantside[1][3], 0);
    EXPECT_EQ(t.g.bf.occupanthealth[1][3], 25);
    EXPECT_EQ(t.g.bf.attackcharge[1][3], 0);
    EXPECT_EQ(t.g.menu.currentmenu, menu::none);
    EXPECT_THAT(t.mp3s(), ElementsAre(t.g.units.unittypes[1].folder + "\\placed1.mp3"));
    EXPECT_TRUE(t.wavs().empty()) << "a purchase closes the store without the closing sound";
}

TEST(StorePurchase, ARefusedPurchaseChangesNothingAndTheStoreStaysOpen) {
    StoreGame t({{.name = "Pike", .confusion = 51}});
    EXPECT_THAT(t.keys({{vk::down}, {vk::enter, mod::shift}}),
                ElementsAre("You cannot afford Pike.   Costs 51 confusion points.  Pike description.",
                            "You cannot afford this purchase."));
    EXPECT_EQ(t.g.bf.confusionpoints, 50);
    EXPECT_EQ(t.g.bf.occupant[1][3], 0);
    EXPECT_EQ(t.g.menu.currentmenu, menu::store);
}

TEST(StoreClosing, EscapeOnAnyItemAndEnterOnReturnToGame) {
    struct Case {
        std::vector<Key> keys;
        Spoken spoken;
    };
    const Case cases[] = {
        {{{vk::escape}}, {}},
        {{{vk::down}, {vk::escape, mod::shift}}, {"Pike.  Pike description."}},
        {{{vk::up}, {vk::enter}}, {"Return to game"}},
    };
    for (const auto& c : cases) {
        StoreGame t({{.name = "Pike"}});
        for (const Key& k : c.keys) form_keydown(t.g, k.event());
        EXPECT_EQ(t.spoken(), c.spoken);
        EXPECT_EQ(t.g.menu.currentmenu, menu::none);
        EXPECT_EQ(t.g.menu.menuchoice, 0);
        EXPECT_THAT(t.wavs(), ElementsAre(t.sound(cue::closestore)));
        EXPECT_EQ(t.g.bf.occupant[1][3], 0);
    }
}

}  // namespace
}  // namespace gm::test
