// The main window's title and the folders a stored name is joined to.
#include <string>

#include "shell/game.h"
#include "shell/shell.h"

namespace gm {

std::string form_title(const Game& g) { return "Tolvane's Grindlemoor (v" + g.shell.version + ")"; }

std::string contentpath(Game& g, const std::string& stored_name) {
    const auto folders = g.p.files().content_folders();
    return (folders.empty() ? std::string() : folders.front()) + stored_name;
}

std::string writablepath(Game& g, const std::string& stored_name) {
    return g.p.files().writable_folder() + stored_name;
}

}  // namespace gm
