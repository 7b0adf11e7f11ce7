// The unit.txt line grammar, the validation, the prices and the sound counts of one unit folder.
#include "content/unitfile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "content/content.h"
#include "content/kinds.h"
#include "content/words.h"
#include "shell/numform.h"

namespace gm {

namespace {

using words::WholeRead;

// Why a line cannot be read, or nothing when it was taken.
using LineResult = std::optional<std::string>;

template <int UnitType::*field>
LineResult whole(UnitType& u, const std::string& value, const char* what) {
    int n = 0;
    WholeRead r = words::wholenumber(value, n);
    if (r != WholeRead::ok) return words::wholeproblem(what, r);
    u.*field = n;
    return std::nullopt;
}

// A text longer than the limit stops the file like any line that cannot be read.
LineResult toolong(const std::string& value, std::size_t limit, const char* what) {
    if (value.size() <= limit) return std::nullopt;
    return std::string(what) + " is longer than " + std::to_string(limit) + " bytes";
}

template <std::string UnitType::*field, std::size_t limit>
LineResult text(UnitType& u, const std::string& value, const char* what) {
    if (auto e = toolong(value, limit, what)) return e;
    u.*field = value;
    return std::nullopt;
}

// "range=": B, or A-B split at the first "-"; an empty A leaves minrange as it was.
LineResult range(UnitType& u, const std::string& value) {
    size_t dash = value.find('-');
    std::string a = dash == std::string::npos ? "" : value.substr(0, dash);
    std::string b = dash == std::string::npos ? value : value.substr(dash + 1);
    if (auto e = whole<&UnitType::range>(u, b, "range value")) return e;
    if (!a.empty()) return whole<&UnitType::minrange>(u, a, "minimum range value");
    return std::nullopt;
}

// Authors write one half as 0.5 or 0,5 whatever their machine's decimal mark; the game's mark is ".".
std::optional<double> decimalvalue(std::string v) {
    if (auto n = readnumber(v)) return n;
    std::string commas = v;
    std::replace(commas.begin(), commas.end(), '.', ',');
    if (readnumber(commas)) v = commas;
    std::string points = v;
    std::replace(points.begin(), points.end(), ',', '.');
    return readnumber(points);
}

// A rate that reads as no number is kept as such: validation rejects it with its own message.
template <double UnitType::*field, bool UnitType::*isnumber>
LineResult decimal(UnitType& u, const std::string& value) {
    auto n = decimalvalue(value);
    u.*isnumber = n.has_value();
    if (n) u.*field = *n;
    return std::nullopt;
}

// N, or the roll form N r M ("5r10" is 5 plus 1 to 10; "r6" rolls on top of the base already set).
template <int UnitType::*base, int UnitType::*flag, int UnitType::*die>
LineResult roll(UnitType& u, const std::string& value) {
    std::string v = words::lower(value);
    size_t r = v.find('r');
    if (r == std::string::npos) return whole<base>(u, v, "value");
    std::string n = v.substr(0, r), m = v.substr(r + 1);
    if (!n.empty())
        if (auto e = whole<base>(u, n, "value before the r")) return e;
    u.*flag = 1;
    if (m.empty()) return std::string("roll form with nothing after the r");
    return whole<die>(u, m, "roll size after the r");
}

template <PhraseSet UnitType::*family>
LineResult phrase(UnitType& u, const std::string& value) {
    size_t eq = value.find('=');
    if (eq == std::string::npos) return std::string("phrase line without \"=\" between its sound tags and its text");
    if (auto e = toolong(value, kMaxTextBytes, "phrase")) return e;
    PhraseSet& set = u.*family;
    if (set.count() >= kMaxPhrases) return "more than " + std::to_string(kMaxPhrases) + " phrases of one family";
    set.items.push_back({value.substr(0, eq), value.substr(eq + 1)});
    return std::nullopt;
}

template <int UnitType::*field, int to>
LineResult setto(UnitType& u, const std::string&) {
    u.*field = to;
    return std::nullopt;
}

struct Key {
    std::string_view word;  // lower case
    bool bare;              // a whole line; otherwise the line begins with the word and the rest is its value
    LineResult (*take)(UnitType&, const std::string&);
    int kind = -1;  // for the kind words (take is null): the kind the line gives
};

// Every line is tried against every key in this order; a line that matches none is ignored. The kind
// words of kUnitKinds follow: each is a whole line that no other key matches.
const Key kKeys[] = {
    {"name=", false,
     [](UnitType& u, const std::string& v) { return text<&UnitType::name, kMaxNameBytes>(u, v, "name"); }},
    {"description=", false,
     [](UnitType& u, const std::string& v) {
         return text<&UnitType::description, kMaxTextBytes>(u, v, "description");
     }},
    {"health=", false,
     [](UnitType& u, const std::string& v) { return whole<&UnitType::health>(u, v, "health value"); }},
    {"range=", false, range},
    {"rof=", false, decimal<&UnitType::rof, &UnitType::rofisnumber>},
    {"speed=", false, decimal<&UnitType::speed, &UnitType::speedisnumber>},
    {"gold attack=", false, roll<&UnitType::goldattack, &UnitType::goldattackrandom, &UnitType::goldattackdie>},
    {"friend", true, setto<&UnitType::side, side::friend_>},
    {"enemy", true, setto<&UnitType::side, side::enemy>},
    {"silver attack=", false, roll<&UnitType::silverattack, &UnitType::silverattackrandom, &UnitType::silverattackdie>},
    {"bronze attack=", false, roll<&UnitType::bronzeattack, &UnitType::bronzeattackrandom, &UnitType::bronzeattackdie>},
    {"gold armor=", false, roll<&UnitType::goldarmor, &UnitType::goldarmorrandom, &UnitType::goldarmordie>},
    {"silver armor=", false, roll<&UnitType::silverarmor, &UnitType::silverarmorrandom, &UnitType::silverarmordie>},
    {"bronze armor=", false, roll<&UnitType::bronzearmor, &UnitType::bronzearmorrandom, &UnitType::bronzearmordie>},
    {"fluffy=", false,
     [](UnitType& u, const std::string& v) { return whole<&UnitType::fluffy>(u, v, "fluffy share"); }},
    {"confusion=", false,
     [](UnitType& u, const std::string& v) { return whole<&UnitType::confusion>(u, v, "confusion share"); }},
    {"anger=", false, [](UnitType& u, const std::string& v) { return whole<&UnitType::anger>(u, v, "anger share"); }},
    {"attack phrase", false, phrase<&UnitType::attackphrases>},
    {"kill phrase", false, phrase<&UnitType::killphrases>},
    {"hurt phrase", false, phrase<&UnitType::hurtphrases>},
    {"killed phrase", false, phrase<&UnitType::killedphrases>},
};

// The keys a line can match, by its first letter in either case, in table order: a line is still
// tried against every key that could match it, without comparing it with all of them.
const std::vector<const Key*>& keysfor(char first) {
    static const std::vector<Key> keys = [] {
        std::vector<Key> all(std::begin(kKeys), std::end(kKeys));
        for (int k = 0; k < kKindCount; ++k) all.push_back({kUnitKinds[k].word, true, nullptr, k});
        return all;
    }();
    static const auto buckets = [] {
        std::array<std::vector<const Key*>, 256> b;
        for (const Key& k : keys) {
            auto c = static_cast<unsigned char>(k.word[0]);
            b[c].push_back(&k);
            b[static_cast<unsigned char>(c - 'a' + 'A')].push_back(&k);
        }
        return b;
    }();
    return buckets[static_cast<unsigned char>(first)];
}

long long sum3(int a, int b, int c) { return static_cast<long long>(a) + b + c; }
bool armorout(int a) { return a < -20 || a > 100; }

struct Test {
    const char* message;
    const char* why;
    bool (*fails)(const UnitType&);
};

// In this order; the first that fails rejects the type. Only the base figures count, not the rolls.
const Test kTests[] = {
    {"Health error while loading the character ", "health below 10", [](const UnitType& u) { return u.health < 10; }},
    {"Range error while loading the character ", "range below 0 or above 9",
     [](const UnitType& u) { return u.range < 0 || u.range > 9; }},
    {"ROF error while loading the character ", "rof below 0 or no number",
     [](const UnitType& u) { return !u.rofisnumber || u.rof < 0; }},
    {"Gold attack error while loading the character ", "gold attack below 0",
     [](const UnitType& u) { return u.goldattack < 0; }},
    {"Silver attack error while loading the character ", "silver attack below 0",
     [](const UnitType& u) { return u.silverattack < 0; }},
    {"Bronze attack error while loading the character ", "bronze attack below 0",
     [](const UnitType& u) { return u.bronzeattack < 0; }},
    {"Minimum attack error while loading the character ", "gold, silver and bronze attack together below 10",
     [](const UnitType& u) { return sum3(u.goldattack, u.silverattack, u.bronzeattack) < 10; }},
    {"Gold armor error while loading the character ", "gold armor outside -20..100",
     [](const UnitType& u) { return armorout(u.goldarmor); }},
    {"Silver armor error while loading the character ", "silver armor outside -20..100",
     [](const UnitType& u) { return armorout(u.silverarmor); }},
    {"Bronze armor error while loading the character ", "bronze armor outside -20..100",
     [](const UnitType& u) { return armorout(u.bronzearmor); }},
    {"total armor error while loading the character ", "gold, silver and bronze armor together above 200",
     [](const UnitType& u) { return sum3(u.goldarmor, u.silverarmor, u.bronzearmor) > 200; }},
    {"Speed error while loading the character ", "speed below 0, above 5 or no number",
     [](const UnitType& u) { return !u.speedisnumber || u.speed < 0 || u.speed > 5; }},
    {"Cost error while loading the character ", "fluffy, confusion and anger shares not 100 together",
     [](const UnitType& u) { return sum3(u.fluffy, u.confusion, u.anger) != 100; }},
};

const Test* firstfailure(const UnitType& u) {
    for (const Test& t : kTests)
        if (t.fails(u)) return &t;
    return nullptr;
}

int price(int share, int value) {
    long long p = static_cast<long long>(share) * value / 100;  // exact, and truncated toward zero
    return static_cast<int>(std::clamp<long long>(p, INT_MIN, INT_MAX));
}

// The number k of "<family>k.mp3" as the game names it, letters in any case: 1..100 in plain digits,
// or 0. The name is a listing's, so most are not the family's at all, and are told so at a glance.
int soundnumber(std::string_view name, std::string_view family) {
    if (name.size() <= family.size() + 4 || !words::startsnocase(name, family)) return 0;
    std::string_view digits = name.substr(family.size(), name.size() - family.size() - 4);
    if (digits.size() > 3 || digits[0] == '0') return 0;
    int k = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        k = k * 10 + (c - '0');
    }
    return k <= kMaxPhrases ? k : 0;
}

}  // namespace

std::string unknownunitmessage(const std::string& name) {
    return "Unknown error while loading the character " + name + ".";
}

std::string messagename(const UnitType& u) { return u.name.empty() ? words::lastpart(u.folder) : u.name; }

std::optional<ContentError> readunitlines(const std::vector<std::string>& lines, UnitType& u) {
    std::string value;  // one buffer for every line's value, not a new string each
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        for (const Key* key : keysfor(line[0])) {
            bool match = key->bare ? words::equalsnocase(line, key->word) : words::startsnocase(line, key->word);
            if (!match) continue;
            if (!key->take) {
                u.kind = key->kind;
                continue;
            }
            if (key->bare)
                value.clear();
            else
                value.assign(line, key->word.size());
            if (auto why = key->take(u, value))
                return ContentError{static_cast<int>(i + 1), unknownunitmessage(messagename(u)), *why};
        }
    }
    return std::nullopt;
}

std::optional<ContentError> readunit(const std::vector<std::string>& lines, UnitType& u) {
    if (auto e = readunitlines(lines, u)) return e;
    if (const Test* t = firstfailure(u)) return ContentError{0, t->message + messagename(u) + ".", t->why};
    return std::nullopt;
}

void setprices(UnitType& u) {
    u.value = valueof(u);
    u.fluffy = price(u.fluffy, u.value);
    u.confusion = price(u.confusion, u.value);
    u.anger = price(u.anger, u.value);
}

void countsounds(const std::vector<std::string>& filenames, UnitType& u) {
    for (const SoundFamily& f : kSoundFamilies) u.*(f.count) = 0;
    for (const std::string& name : filenames) {
        if (name.size() < 4 || !words::equalsnocase(std::string_view(name).substr(name.size() - 4), ".mp3")) continue;
        for (const SoundFamily& f : kSoundFamilies) u.*(f.count) = std::max(u.*(f.count), soundnumber(name, f.stored + 1));
    }
}

std::optional<std::string> findname(const std::vector<std::string>& filenames, const std::string& wanted) {
    if (std::find(filenames.begin(), filenames.end(), wanted) != filenames.end()) return wanted;
    std::string key = words::lower(wanted);
    for (const std::string& n : filenames)
        if (words::equalsnocase(n, key)) return n;
    return std::nullopt;
}

}  // namespace gm
