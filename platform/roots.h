// Where the game's files live: the folders its content is read from and the one folder it writes in.
#pragma once

#include <string>
#include <vector>

namespace gm {

struct FileRoots {
    // Read in this order: the shipped content pack first, then a player's own Units/ and Missions/.
    std::vector<std::string> content;
    // progress.ini, debuglog.txt, Battlereport.txt and saves/; made when first written to.
    std::string writable;
};

// What the platform found out about the program and the player, before anything is chosen.
struct RootFacts {
    std::string program_folder;        // the folder of the executable
    bool program_has_content = false;  // Units/ or Missions/ lie beside the executable
    bool program_writable = false;
    std::string data_root;      // the installed content pack; empty when there is none
    std::string player_folder;  // the player's own data folder; empty when no home is known
};

// A program folder that holds the content and can be written keeps everything beside the executable
// (the build folder, an unpacked archive, the Windows zip). Otherwise the content comes from the
// program folder or the installed data root, and the writable files go to the player's folder,
// whose own Units/ and Missions/ are read after the shipped ones.
FileRoots choose_roots(const RootFacts& facts);

// The player's data folder on a free desktop: $XDG_DATA_HOME/grindlemoor, or ~/.local/share/grindlemoor
// when that is unset or not absolute. Empty when neither gives an absolute folder.
std::string xdg_player_folder(const char* xdg_data_home, const char* home);

// One line for the start-up log that says which choice was made.
std::string describe_roots(const FileRoots& roots);

}  // namespace gm
