// The file operations in a browser page: emscripten's file system, whose folder kStoredFolder lives in
// the browser's storage (IndexedDB). A file written there is in the page's memory at once and in the
// storage only once the page has copied it over, so a file that replaces another counts as written
// when the copy is done.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/posix/disk.h"
#include "platform/web/web.h"

// clang-format off
EM_JS(int, gm_store_request, (), {
    return Module.gmStore.request();
});
EM_JS(int, gm_store_state, (int ticket), {
    return Module.gmStore.state(ticket);
});
// clang-format on

namespace gm {

namespace {

bool stored(const std::string& path) {
    const std::size_t n = std::strlen(kStoredFolder);
    return path.compare(0, n, kStoredFolder) == 0 && (path.size() == n || path[n] == '/');
}

constexpr int kStoreWaitMs = 10000;  // IndexedDB that has not answered by then is not going to

}  // namespace

bool keep_stored_files() {
    const int ticket = gm_store_request();
    for (int waited = 0; waited < kStoreWaitMs; waited += 2) {
        const int state = gm_store_state(ticket);
        if (state != 0) return state > 0;
        emscripten_sleep(2);  // the page runs on meanwhile: the copy, the keys, the sound
    }
    return false;
}

std::filesystem::path native_path(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string utf8_path(const std::filesystem::path& path) { return path.string(); }

bool write_bytes(const std::string& path, const std::string& bytes, bool append, bool sync) {
    std::FILE* f = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fflush(f) != 0) ok = false;
    if (std::fclose(f) != 0) ok = false;
    // A log line reaches the storage soon, without the game waiting for it; a file written whole is
    // about to replace another, and that replacing waits for the storage (replace_file).
    if (ok && append && !sync && stored(path)) gm_store_request();
    return ok;
}

bool replace_file(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    return !stored(to) || keep_stored_files();
}

bool folder_writable(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

std::vector<std::string> program_arguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

// The page's program has no folder of its own; its content pack is preloaded here.
std::string executable_folder() { return "/content"; }

}  // namespace gm
