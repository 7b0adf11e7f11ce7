// The sentences the battlefield and the store build from numbers: yields, prices and a type's figures.
#include <string>
#include <string_view>

#include "battle/battle.h"
#include "content/content.h"
#include "content/kinds.h"
#include "shell/numform.h"
#include "ui/ui_parts.h"

namespace gm {

namespace {

// The positive amounts, each followed by its currency and `each`, joined as a list is read aloud.
std::string amountlist(const Amounts& a, std::string_view each) {
    std::string list;
    appendpoints(list, a.fluffy, a.confusion, a.anger, each);
    return list;
}

std::string n(long long v) { return std::to_string(v); }

// A figure told as itself, or as the range of its roll when it has one. The ends are summed wide: a
// saved game's figures may lie anywhere an int can hold.
std::string rolled(int base, int random, int die, const std::string& between_and) {
    if (die > 0) return "between " + n(0LL + base + random) + between_and + n(0LL + base + die);
    return n(base);
}

}  // namespace

std::string yieldsentence(const Amounts& a) { return amountlist(a, ""); }

std::string pricesentence(const Amounts& a) {
    std::string list = amountlist(a, " points");
    return list.empty() ? "" : " Costs " + list + ".  ";
}

std::string healthtext(const UnitType& u) {
    return u.name + " has " + n(u.health) + " maximum health with " +
           rolled(u.goldarmor, u.goldarmorrandom, u.goldarmordie, "% and ") + "% gold defense, " +
           rolled(u.silverarmor, u.silverarmorrandom, u.silverarmordie, "% and ") + "% silver defense, and " +
           rolled(u.bronzearmor, u.bronzearmorrandom, u.bronzearmordie, "% and ") + "% bronze defense.";
}

std::string attacktext(const UnitType& u) {
    const UnitKind& k = unitkind(u.kind);
    std::string text;
    if (k.rateintro) text += u.name + k.rateintro + numtext(u.rof) + " turns, ";
    if (u.range == 1) text += "with a range of 1 tile.  ";
    if (u.range > 1) text += "with a range of " + n(u.range) + " tiles.  ";
    const bool economy = k.yieldspoints;
    const char* const gold = economy ? " fluffy points, " : " gold damage, ";
    const char* const silver = economy ? " confusion points, and " : " silver damage, and ";
    const char* const bronze = economy ? " anger points." : " bronze damage.";
    text += u.name + (economy ? " generates " : " deals ") +
            rolled(u.goldattack, u.goldattackrandom, u.goldattackdie, " and ") + gold +
            rolled(u.silverattack, u.silverattackrandom, u.silverattackdie, " and ") + silver +
            rolled(u.bronzeattack, u.bronzeattackrandom, u.bronzeattackdie, " and ") + bronze;
    return text;
}

std::string battlingtext(const UnitType& u) {
    std::string text = u.name + " advances to a new spot every " + numtext(u.speed) +
                       (u.speed == 1 ? " turn." : " turns.") +
                       "  All invaders are limited to an attack range of 1 tile.";
    if (unitkind(u.kind).yieldspoints) text += "  Instead of attacking, " + u.name + " steals income from your team.";
    return text;
}

}  // namespace gm
