// The actions of defenders and invaders: the readiness charge, work and theft, the scans and the strike.
#include "battle/combat.h"

#include <cmath>
#include <string>

#include "audio/cues.h"
#include "battle/battle.h"
#include "battle/spot.h"
#include "content/content.h"
#include "content/kinds.h"
#include "shell/shell.h"

namespace gm {
namespace {

using combat::isdefender;
using combat::isinvader;
using combat::unitat;
using combat::CellDone;

struct Metals {
    double gold, silver, bronze;
};

double roll(Game& g, int value, int die, int flag) { return value + std::floor(die * g.p.random().next()) + flag; }

Metals attackrolls(Game& g, const UnitType& u) {
    double gold = roll(g, u.goldattack, u.goldattackdie, u.goldattackrandom);
    double silver = roll(g, u.silverattack, u.silverattackdie, u.silverattackrandom);
    double bronze = roll(g, u.bronzeattack, u.bronzeattackdie, u.bronzeattackrandom);
    return {gold, silver, bronze};
}

Metals armourrolls(Game& g, const UnitType& u) {
    double gold = roll(g, u.goldarmor, u.goldarmordie, u.goldarmorrandom);
    double silver = roll(g, u.silverarmor, u.silverarmordie, u.silverarmorrandom);
    double bronze = roll(g, u.bronzearmor, u.bronzearmordie, u.bronzearmorrandom);
    return {gold, silver, bronze};
}

// Rolls and armour are whole numbers, so each (100 - armour) * attack / 100 is an exact number of
// hundredths and rounding it to two decimals changes nothing. Summing the hundredths as whole
// numbers keeps 1 + 209 + 90 hundredths at 3, where adding 0.01 + 2.09 + 0.9 in binary gives 2.99...
double damageof(const Metals& attack, const Metals& armour) {
    double hundredths = (100 - armour.gold) * attack.gold + (100 - armour.silver) * attack.silver +
                        (100 - armour.bronze) * attack.bronze;
    return std::trunc(hundredths / 100) + 0.0;  // + 0.0 turns a negative zero into 0
}

// Appends "5 fluffy and 2 anger" + ending and the like; false, appending nothing, when an amount is
// negative or not a number, or none is above 0.
bool appendamounts(std::string& text, const Metals& amounts, const char* ending) {
    if (std::isnan(amounts.gold) || std::isnan(amounts.silver) || std::isnan(amounts.bronze)) return false;
    if (!appendpoints(text, amounts.gold, amounts.silver, amounts.bronze)) return false;
    text += ending;
    return true;
}

// The line of a work or theft: the place, who and what. Amounts that make no phrase leave the place
// alone as the whole line.
void workevent(Game& g, int path, int spot, const char* before, const std::string& name, const char* verb,
               const Metals& amounts, const char* ending) {
    std::string text;
    // One allocation a line: the place, the words and three amounts fit in this.
    text.reserve(g.bf.pathname[path].size() + std::char_traits<char>::length(before) + name.size() + 112);
    appendlocation(text, g, path, spot, true);
    size_t place = text.size();
    text += before;
    text += name;
    text += verb;
    if (!appendamounts(text, amounts, ending)) text.resize(place);
    addevent(g, std::move(text), unitsound(g, g.bf.occupant[path][spot], soundfamily::attack));
}

// Tops the charge up once while it is below 1. A rof of 0 or less (or not a number) never charges.
void topup(double& charge, double rof) {
    if (rof > 0 && charge < 1) charge += 1 / rof;
}

// One action for each whole charge. A charge no turn could finish (not finite, or beyond kMaxCharge)
// is cut off after a fixed number of actions and the rest of its whole charges are dropped; every
// other charge is spent in full, however many actions that is. Begun by startspending; the unit's
// record (Battlefield::turnunit) keeps the count, so that the spending may pause once the turn has
// done `stop` steps and go on in the next piece: false when it paused.
void startspending(Battlefield& bf, double charge) {
    bf.turnunit.runaway = !std::isfinite(charge) || charge > kMaxCharge;
    bf.turnunit.done = 0;
}

template <typename Action>
bool spendcharge(Battlefield& bf, double& charge, long long stop, Action action) {
    Battlefield::UnitInTurn& unit = bf.turnunit;
    while (charge >= 1) {
        if (unit.runaway && unit.done == kMaxActionsOfRunawayCharge) {
            charge = std::isfinite(charge) ? charge - std::floor(charge) : 0;
            return true;
        }
        action();
        charge -= 1;
        ++unit.done;
        if (charge >= 1 && bf.turnsteps >= stop) return false;
    }
    return true;
}

// A unit's turn begins with its rolls, kept for all its actions of the turn.
Metals openunit(Game& g, const UnitType& u) {
    Battlefield::UnitInTurn& unit = g.bf.turnunit;
    if (!unit.open) {
        const Metals a = attackrolls(g, u);
        unit = {.open = true, .rolls = {a.gold, a.silver, a.bronze}};
    }
    return {unit.rolls[0], unit.rolls[1], unit.rolls[2]};
}

CellDone unitdone(bool over) { return over ? CellDone::next : CellDone::paused; }

void victorymessage(Game& g) {
    addevent(g, "You have defeated the last remaining enemy!  You are victorious!", contentpath(g, cue::victory));
}

// The attacker on spot a strikes the unit on spot t of the same path.
void strike(Game& g, int path, int a, int t, const Metals& attack, bool defenderphase) {
    Battlefield& bf = g.bf;
    const UnitType& target = *unitat(g, path, t);
    double damage = damageof(attack, armourrolls(g, target));
    double full = target.health;
    bool abovehalf = full > 0 && bf.occupanthealth[path][t] / full > 0.5;
    bf.occupanthealth[path][t] -= damage;
    attackmessage(g, a, path, t, path, damage);
    double now = bf.occupanthealth[path][t];
    if (now > 0) {
        if (abovehalf && now / full <= 0.5) hurtmessage(g, t, path);
        return;
    }
    killedmessage(g, t, path);
    killunit(bf, path, t);
    if (defenderphase && victorycheck(g) == 1) victorymessage(g);
}

// After a piercing strike, a shield still standing on the target spot ends the scan.
bool absorbed(Game& g, int path, int t, const char* behind) {
    const UnitType* shield = unitat(g, path, t);
    if (!shield || !unitkind(shield->kind).absorbs) return false;
    addevent(g, shield->name + " absorbs the attack and shields any " + behind + " behind it.",
             unitsound(g, g.bf.occupant[path][t], soundfamily::selected));
    return true;
}

// A defender strikes outward, from its own spot + minrange up to its spot + range.
void outwardscan(Game& g, int path, int spot, const UnitType& d, const Metals& attack) {
    long long first = std::max(1LL, static_cast<long long>(spot) + d.minrange);
    long long last = static_cast<long long>(spot) + d.range;
    for (long long t = first; t <= last; ++t) {
        if (t > spotsinuse(g.bf)) return;
        int target = static_cast<int>(t);
        if (!isinvader(g, path, target)) continue;
        strike(g, path, spot, target, attack, true);
        if (unitkind(d.kind).defenderfirstonly) return;
        if (absorbed(g, path, target, "enemies")) return;
    }
}

// A blocked invader strikes inward, from the spot in front of it down to its spot - range.
void inwardscan(Game& g, int path, int spot, const UnitType& inv, const Metals& attack) {
    long long last = static_cast<long long>(spot) - inv.range;
    for (long long t = spot - 1; t >= last; --t) {
        if (t < 1) return;
        int target = static_cast<int>(t);
        if (!isdefender(g, path, target)) continue;
        strike(g, path, spot, target, attack, false);
        if (unitkind(inv.kind).invaderfirstonly) return;
        if (absorbed(g, path, target, "friends")) return;
    }
}

CellDone defenderturn(Game& g, int path, int spot, long long stop) {
    const UnitType& d = *unitat(g, path, spot);
    Battlefield& bf = g.bf;
    double& charge = bf.attackcharge[path][spot];
    const bool begins = !bf.turnunit.open;
    const Metals attack = openunit(g, d);
    if (begins) {
        topup(charge, d.rof);
        startspending(bf, charge);
    }
    if (unitkind(d.kind).defends == DefenderAction::work)
        return unitdone(spendcharge(bf, charge, stop, [&] {
                             if (attack.gold > 0) bf.fluffypoints += attack.gold;
                             if (attack.silver > 0) bf.confusionpoints += attack.silver;
                             if (attack.bronze > 0) bf.angerpoints += attack.bronze;
                             workevent(g, path, spot, "", d.name, " has worked to produce ", attack,
                                       " points for your team.");
                         }));
    return unitdone(spendcharge(bf, charge, stop, [&] { outwardscan(g, path, spot, d, attack); }));
}

void theft(Game& g, int path, int spot, const UnitType& inv, const Metals& attack) {
    Battlefield& bf = g.bf;
    Metals taken = {std::min(attack.gold, bf.fluffypoints), std::min(attack.silver, bf.confusionpoints),
                    std::min(attack.bronze, bf.angerpoints)};
    if (taken.gold > 0) bf.fluffypoints -= taken.gold;
    if (taken.silver > 0) bf.confusionpoints -= taken.silver;
    if (taken.bronze > 0) bf.angerpoints -= taken.bronze;
    workevent(g, path, spot, "Invader ", inv.name, " has worked to steal ", taken, " points from your team.");
}

// Its stages: 0 begun, 1 stealing, 2 done stealing, 3 striking the defender in front of it.
CellDone invaderturn(Game& g, int path, int spot, long long stop) {
    const UnitType& inv = *unitat(g, path, spot);
    Battlefield& bf = g.bf;
    double& charge = bf.attackcharge[path][spot];
    const Metals attack = openunit(g, inv);
    int& stage = bf.turnunit.stage;
    if (stage == 0) {
        stage = 2;
        if (unitkind(inv.kind).steals) {
            topup(charge, inv.rof);
            startspending(bf, charge);
            stage = 1;
        }
    }
    if (stage == 1) {
        if (!spendcharge(bf, charge, stop, [&] { theft(g, path, spot, inv, attack); })) return CellDone::paused;
        stage = 2;
    }
    if (stage == 2) {
        if (!isdefender(g, path, spot - 1)) return unitdone(true);
        topup(charge, inv.rof);
        startspending(bf, charge);
        stage = 3;
    }
    return unitdone(spendcharge(bf, charge, stop, [&] { inwardscan(g, path, spot, inv, attack); }));
}

}  // namespace

bool appendpoints(std::string& text, double fluffy, double confusion, double anger, std::string_view each) {
    if (fluffy < 0 || confusion < 0 || anger < 0) return false;
    struct Amount {
        double value;
        const char* word;
    };
    const Amount amounts[] = {{fluffy, " fluffy"}, {confusion, " confusion"}, {anger, " anger"}};
    int present = 0;
    for (const Amount& a : amounts) present += a.value > 0;
    if (present == 0) return false;
    int told = 0;
    for (const Amount& a : amounts) {
        if (!(a.value > 0)) continue;
        if (told > 0) text += present == 2 ? " and " : told == 1 ? ", " : ", and ";
        text += numtext(a.value);
        text += a.word;
        text += each;
        ++told;
    }
    return true;
}

bool defenderactions(Game& g, long long& next, long long stop) {
    return combat::walkcells(g.bf, next, stop, true, [&](int path, int spot) {
        if (turnending(g)) return CellDone::phaseover;
        return isdefender(g, path, spot) ? defenderturn(g, path, spot, stop) : CellDone::next;
    });
}

bool invaderactions(Game& g, long long& next, long long stop) {
    return combat::walkcells(g.bf, next, stop, false, [&](int path, int spot) {
        if (turnending(g)) return CellDone::phaseover;
        return isinvader(g, path, spot) ? invaderturn(g, path, spot, stop) : CellDone::next;
    });
}

void defenderactions(Game& g) {
    long long next = 0;
    g.bf.turnunit = {};
    defenderactions(g, next, kWholePhase);
}

void invaderactions(Game& g) {
    long long next = 0;
    g.bf.turnunit = {};
    invaderactions(g, next, kWholePhase);
}

int victorycheck(Game& g) {
    if (g.bf.enemiesleft > 0 || !g.bf.List3.empty()) return 0;
    for (int path = 1; path <= pathsinuse(g.bf); ++path) {
        for (int spot = 1; spot <= spotsinuse(g.bf); ++spot) {
            if (isinvader(g, path, spot)) return 0;
        }
    }
    return 1;
}

}  // namespace gm
