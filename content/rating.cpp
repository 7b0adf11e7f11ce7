// The unit value rating: one strength figure from a type's health, reach, rate, attacks, armor and speed.
#include <climits>
#include <cmath>

#include "content/content.h"
#include "content/kinds.h"

namespace gm {

namespace {

double average(int base, int die, int flag) { return base + (die - flag) / 2.0; }
double signedsquare(double a) { return std::fabs(a) * a / 5; }

}  // namespace

int valueof(const UnitType& u) {
    double ga = average(u.goldattack, u.goldattackdie, u.goldattackrandom);
    double sa = average(u.silverattack, u.silverattackdie, u.silverattackrandom);
    double ba = average(u.bronzeattack, u.bronzeattackdie, u.bronzeattackrandom);
    double total = 2.0 * u.range * u.range;

    // How the kind counts its health, its rate of fire and its attacks.
    const UnitKind::Rating& row = unitkind(u.kind).rating;
    total += row.health * u.health + row.rof * u.rof;
    double g = row.spanasgold ? static_cast<double>(u.range) - u.minrange : ga;
    double weight = row.spanasgold ? g : row.attack;
    double silver = row.baseextras ? u.silverattack : sa;
    double bronze = row.baseextras ? u.bronzeattack : ba;
    if (g > 0) total += weight * g + silver + bronze;
    if (sa > 0) total += weight * sa + g + bronze;
    if (ba > 0) total += weight * ba + g + sa;

    double gr = average(u.goldarmor, u.goldarmordie, u.goldarmorrandom);
    double sr = average(u.silverarmor, u.silverarmordie, u.silverarmorrandom);
    double br = average(u.bronzearmor, u.bronzearmordie, u.bronzearmorrandom);
    if (row.heavyarmour) {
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
