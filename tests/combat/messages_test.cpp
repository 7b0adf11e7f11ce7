// The report lines of strikes, wounds and deaths: default sentences, phrases and their placeholders, sound tags.
#include <gtest/gtest.h>

#include "tests/combat/field.h"

namespace gm::test {
namespace {

enum class Moment { strike, hurt, killed };

// A Guard defending spot 3 and a Raider invading spot 5 of the path named East.
struct Skirmish : Field {
    int guard, raider;
    explicit Skirmish(UnitType g = unittype("Guard"), UnitType r = unittype("Raider")) {
        g.attacksounds = g.hurtsounds = g.killedsounds = 1;
        r.attacksounds = r.hurtsounds = r.killedsounds = 1;
        guard = add(g);
        raider = add(r);
        defender(2, 3, guard);
        invader(2, 5, raider);
    }
    void say(Moment m, bool byinvader, double targethealth = 50, double damage = 4) {
        int own = byinvader ? 5 : 3, other = byinvader ? 3 : 5;
        switch (m) {
            case Moment::strike:
                g.bf.occupanthealth[2][other] = targethealth;
                attackmessage(g, own, 2, other, 2, damage);
                break;
            case Moment::hurt:
                hurtmessage(g, own, 2);
                break;
            case Moment::killed:
                killedmessage(g, own, 2);
                break;
        }
    }
};

TEST(DefaultSentences, NameThePlaceTheUnitsAndTheDamage) {
    struct Case {
        Moment m;
        bool byinvader;
        double targethealth, damage;
        const char* line;
        const char* family;
    };
    const char* A = soundfamily::attack;
    const Case cases[] = {
        {Moment::strike, false, 50, 4, "At East, spot 3, Guard attacks the invader Raider at spot 5, dealing 4 damage!",
         A},
        {Moment::strike, true, 50, 4, "At East, spot 5, invader Raider attacks Guard at spot 3, dealing 4 damage!", A},
        {Moment::strike, false, 50, 0, "At East, spot 3, Guard attacks the invader Raider at spot 5, dealing 0 damage!",
         A},
        {Moment::strike, false, 0, 9,
         "At East, spot 3, Guard kills the invader Raider at spot 5, after dealing 9 damage!", A},
        {Moment::strike, true, -3, 9, "invader Raider kills Guard at spot 3, after dealing 9 damage!", A},
        {Moment::hurt, false, 0, 0, "Guard at East, spot 3 has fallen below 50% health.", soundfamily::hurt},
        {Moment::hurt, true, 0, 0, "Invader Raider at East, spot 5 has fallen below 50% health.", soundfamily::hurt},
        {Moment::killed, false, 0, 0, "Guard falls down dead at East, spot 3.", soundfamily::killed},
        {Moment::killed, true, 0, 0, "Invader Raider falls down dead at East, spot 5.", soundfamily::killed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Skirmish f;
        f.say(c.m, c.byinvader, c.targethealth, c.damage);
        ASSERT_EQ(f.lines().size(), 1u);
        ASSERT_EQ(f.g.bf.List4.size(), 1u);
        EXPECT_EQ(f.lines()[0], c.line);
        EXPECT_EQ(f.g.bf.List4[0], unitsound(f.g, c.byinvader ? f.raider : f.guard, c.family));
    }
}

TEST(Phrases, FillInThePlaceholdersInOrder) {
    struct Case {
        const char* what;
        Moment m;
        bool byinvader;
        double targethealth;
        const char* phrase;
        const char* line;
        const char* speakername = nullptr;
    };
    const Case cases[] = {
        {"an invader's strike", Moment::strike, true, 50, "$n hits $t at $c for $d damage.",
         "invader Raider hits Guard at East, spot 3 for 7 damage."},
        {"a defender's strike", Moment::strike, false, 50, "$n hits $t at $c for $d damage.",
         "Guard hits invader Raider at East, spot 5 for 7 damage."},
        {"a kill", Moment::strike, false, 0, "$n ends $t with $d.", "Guard ends invader Raider with 7."},
        {"a wound fills in only $n and $c", Moment::hurt, true, 0, "$n staggers at $c ($t, $d)",
         "invader Raider staggers at East, spot 5 ($t, $d)"},
        {"every occurrence", Moment::killed, false, 0, "$c: $n is gone, $n!", "East, spot 3: Guard is gone, Guard!"},
        {"letter case must match", Moment::strike, true, 50, "$N and $C stay", "$N and $C stay"},
        {"a name holding $c gets it filled in", Moment::killed, false, 0, "$n at rest",
         "Warden of East, spot 3 at rest", "Warden of $c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitType guard = unittype(c.speakername && !c.byinvader ? c.speakername : "Guard");
        UnitType raider = unittype("Raider");
        UnitType& speaker = c.byinvader ? raider : guard;
        Phrase phrase{"", c.phrase};
        Phrase unused{"", "unused"};
        // Only the family of the moment may be used; the other families hold a phrase that must not be.
        speaker.attackphrases.items = {c.m == Moment::strike && c.targethealth > 0 ? phrase : unused};
        speaker.killphrases.items = {c.m == Moment::strike && c.targethealth <= 0 ? phrase : unused};
        speaker.hurtphrases.items = {c.m == Moment::hurt ? phrase : unused};
        speaker.killedphrases.items = {c.m == Moment::killed ? phrase : unused};
        Skirmish f(guard, raider);
        f.say(c.m, c.byinvader, c.targethealth, 7);
        ASSERT_EQ(f.lines().size(), 1u);
        EXPECT_EQ(f.lines()[0], c.line);
        EXPECT_EQ(f.g.bf.List4.size(), 1u);
    }
}

// Names within their limits can still hold placeholders that each fill-in multiplies: a phrase of a
// thousand $n by a name of 250 $c would grow to 125 MB. The line stays within what can be said.
TEST(Phrases, PlaceholdersInNamesCannotBlowUpTheLine) {
    std::string name, text, line;
    for (int i = 0; i < 250; ++i) name += "$c";
    for (int i = 0; i < 1000; ++i) text += "$n";
    while (line.size() < kMaxSpokenBytes) line += "East, spot 3";
    UnitType guard = unittype(name);
    guard.killedphrases.items = {{"", text}};
    Skirmish f(guard);
    f.say(Moment::killed, false);
    ASSERT_EQ(f.lines().size(), 1u);
    EXPECT_EQ(f.lines()[0], line.substr(0, kMaxSpokenBytes));
}

// An invader with three attack sounds and three attack phrases, one, two and three.
TEST(Phrases, ThePhraseAndItsSoundAreDrawnTheTagsNarrowingTheSound) {
    struct Case {
        const char* tags;
        std::vector<double> draws;
        const char* text;
        int sound;
    };
    std::vector<double> missing = {0.0};  // tags naming no sound: 199 redraws, the last standing
    missing.push_back(0.9);               // the first draw, never tested
    for (int i = 0; i < 198; ++i) missing.push_back(0.0);
    missing.push_back(0.5);
    const Case cases[] = {
        {"", {0.0, 0.5}, "one", 2},
        {"", {0.7, 0.9}, "three", 3},
        {"[2]", {0.4, 0.5, 0.0, 0.5}, "two", 2},  // the first draw is redrawn even where it would fit
        {"[1][3]", {0.0, 0.5, 0.5, 0.9}, "one", 3},
        {"[9]", missing, "one", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags);
        UnitType raider = unittype("Raider");
        raider.attackphrases.items = {{c.tags, "one"}, {c.tags, "two"}, {c.tags, "three"}};
        Skirmish f(unittype("Guard"), raider);
        f.g.units.unittypes[f.raider].attacksounds = 3;
        for (double v : c.draws) f.fake.rnd.values.push_back(v);
        f.fake.rnd.values.push_back(0.25);  // must be left over
        f.say(Moment::strike, true);
        ASSERT_EQ(f.lines().size(), 1u);
        EXPECT_EQ(f.lines()[0], c.text);
        EXPECT_EQ(f.g.bf.List4[0], "/units/Raider\\attack" + std::to_string(c.sound) + ".mp3");
        EXPECT_EQ(f.fake.rnd.values.size(), 1u);
    }
}

TEST(Phrases, WoundAndDeathSoundsComeFromTheirOwnFamilies) {
    UnitType guard = unittype("Guard");
    guard.hurtphrases.items = {{"[2]", "ouch"}};
    guard.killedphrases.items = {{"", "gone"}};
    Skirmish f(guard);
    f.g.units.unittypes[f.guard].hurtsounds = 2;
    f.g.units.unittypes[f.guard].killedsounds = 4;
    f.script({0.0, 0.0, 0.7, 0.0, 0.8});
    f.say(Moment::hurt, false);
    f.say(Moment::killed, false);
    EXPECT_EQ(f.g.bf.List4, (std::vector<std::string>{"/units/Guard\\hurt2.mp3", "/units/Guard\\killed4.mp3"}));
}

// The place words are the only clue a blind player has: every line names a path as the map does,
// the first four paths of a mission included, and as the arrival line already did.
TEST(LocationPrefix, EveryPathGoesByItsOwnName) {
    Field f;
    const char* names[] = {"Long Tor", "Hound Tor", "Bell Tor", "Hay Tor", "Rippon Tor"};
    f.g.bf.pathcount = 5;
    for (int p = 1; p <= 5; ++p) f.g.bf.pathname[p] = names[p - 1];
    UnitType miller = unittype("Miller", kind::economy);
    miller.goldattack = 2;
    int m = f.add(miller), r = f.add(unittype("Raider"));
    for (int p = 1; p <= 5; ++p) {
        f.defender(p, 3, m);
        f.invader(p, 8, r);
        f.g.bf.movecharge[p][8] = 1;
    }
    defenderactions(f.g);
    invadermovement(f.g);
    for (int p = 1; p <= 5; ++p) {
        SCOPED_TRACE(names[p - 1]);
        const std::string at = std::string("At ") + names[p - 1] + ", ";
        EXPECT_TRUE(f.said(at + "spot 3, Miller has worked to produce 2 fluffy points for your team."));
        EXPECT_TRUE(f.said(at + "invader Raider charged ahead from spot 8 to spot 7."));
    }
    EXPECT_EQ(f.saidcontaining("North"), 0);
    EXPECT_EQ(f.saidcontaining("West"), 0);
}

}  // namespace
}  // namespace gm::test
