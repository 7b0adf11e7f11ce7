// The unit value rating: one strength figure from a type's health, reach, rate, attacks, armor and speed.
#include <climits>
#include <cmath>

#include "content/content.h"

namespace gm {

namespace {

// How a kind counts its health, its rate of fire and its attacks. A soldier or a shield adds the file's
// base figures beside its main attack; the others add the averages.
struct KindRow {
    double health, rof, attack;
    bool baseextras;
};
const KindRow kKindRows[] = {
    {1, -10, 5, true},     // soldier
    {-3, -50, 50, false},  // economy
    {1, -10, 10, false},   // piercing attack
    {1, -10, 0, true},     // catapult: the span of its reach stands for the gold attack and its weight
    {2, -10, 5, true},     // shield
};

double average(int base, int die, int flag) { return base + (die - flag) / 2.0; }
double signedsquare(double a) { return std::fabs(a) * a / 5; }

}  // namespace

int valueof(const UnitType& u) {
    double ga = average(u.goldattack, u.goldattackdie, u.goldattackrandom);
    double sa = average(u.silverattack, u.silverattackdie, u.silverattackrandom);
    double ba = average(u.bronzeattack, u.bronzeattackdie, u.bronzeattackrandom);
    double total = 2.0 * u.range * u.range;

    const KindRow& row = kKindRows[u.kind >= 0 && u.kind <= 4 ? u.kind : kind::soldier];
    total += row.health * u.health + row.rof * u.rof;
    bool catapult = u.kind == kind::catapult;
    double g = catapult ? static_cast<double>(u.range) - u.minrange : ga;
    double weight = catapult ? g : row.attack;
    double silver = row.baseextras ? u.silverattack : sa;
    double bronze = row.baseextras ? u.bronzeattack : ba;
    if (g > 0) total += weight * g + silver + bronze;
    if (sa > 0) total += weight * sa + g + bronze;
    if (ba > 0) total += weight * ba + g + sa;

    double gr = average(u.goldarmor, u.goldarmordie, u.goldarmorrandom);
    double sr = average(u.silverarmor, u.silverarmordie, u.silverarmorrandom);
    double br = average(u.bronzearmor, u.bronzearmordie, u.bronzearmorrandom);
    if (u.kind == kind::shield) {
        gr = std::trunc(gr * 1.5);
        sr = std::trunc(sr * 1.5);
        br = std::trunc(br * 1.5);
    }
    total += signedsquare(gr) + signedsquare(sr) + signedsquare(br);
    total += 30 * u.speed;

    // A huge rof drives the total to minus infinity; that, like any negative total, rates 0.
    if (!(total > 0)) return 0;
    double value = std::trunc(total / 10);
    return value >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

}  // namespace gm
