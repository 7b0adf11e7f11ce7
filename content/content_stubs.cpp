// Placeholder bodies until the content loaders are written.
#include "shell/game.h"

namespace gm {
void loadunits(Game&) {}
int valueof(const UnitType&) { return 0; }
void loadmissions(Game&) {}
void loadmission(Game&, int) {}
}  // namespace gm

// The readers' placeholder bodies, so the checker links while they are written.
#include "content/missionfile.h"
#include "content/unitfile.h"
namespace gm {
std::string unknownunitmessage(const std::string& name) { return "Unknown error while loading the character " + name + "."; }
std::optional<ContentError> readunitlines(const std::vector<std::string>&, UnitType&) { return std::nullopt; }
std::optional<std::string> validateunit(const UnitType&) { return std::nullopt; }
std::optional<ContentError> readunit(const std::vector<std::string>&, UnitType&) { return std::nullopt; }
void setprices(UnitType&) {}
void countsounds(const std::vector<std::string>&, UnitType&) {}
std::optional<std::string> findname(const std::vector<std::string>&, const std::string&) { return std::nullopt; }
void scanunits(Game&, const ProblemReport&) {}
std::string unknownmissionmessage(const std::string& name) { return "Unknown error while loading the mission " + name + "."; }
void readmissionheader(const std::vector<std::string>&, Mission&) {}
void clearmissionground(Battlefield&) {}
std::optional<ContentError> laymissionlines(const std::vector<std::string>&, Battlefield&) { return std::nullopt; }
void scanmissions(Game&, const ProblemReport&) {}
}  // namespace gm
