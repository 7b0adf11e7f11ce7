// Files and folders on a POSIX file system.
#include "platform/posix/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/posix/text.h"

namespace gm {

namespace {

bool is_dir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string match_in(const std::string& dir, const std::string& part) {
    DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) return part;
    std::string found = part;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, part.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::optional<std::vector<std::string>> list(const std::string& folder, bool folders) {
    std::string dir = real_path(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        // The entry's own type saves a stat per file; a unit folder holds dozens of sounds.
        bool dir_entry =
            e->d_type == DT_DIR || ((e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) && is_dir(dir + "/" + n));
        if (dir_entry == folders) names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// A file made anew (a saved game, the settings) is synced, because it is about to be renamed over the
// one it replaces; an appended log line only has to leave the process at once.
bool write_all(const std::string& path, const std::vector<std::string>& lines, const char* mode, bool sync) {
    std::FILE* f = std::fopen(real_path(path).c_str(), mode);
    if (!f) return false;
    bool ok = true;
    for (const auto& l : lines) {
        if (std::fwrite(l.data(), 1, l.size(), f) != l.size() || std::fwrite("\r\n", 1, 2, f) != 2) ok = false;
    }
    if (std::fflush(f) != 0) ok = false;
    if (sync && ::fsync(::fileno(f)) != 0) ok = false;
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

}  // namespace

std::string real_path(const std::string& stored) {
    std::string clean;
    for (char c : stored) {
        if (c == '\\') c = '/';
        if (!(c == '/' && !clean.empty() && clean.back() == '/')) clean += c;  // "folder\" + "\unit.txt"
    }
    if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    struct stat st {};
    if (clean.empty() || ::stat(clean.c_str(), &st) == 0) return clean;
    bool absolute = clean[0] == '/';
    std::string out = absolute ? "" : ".";
    size_t i = absolute ? 1 : 0;
    while (i < clean.size()) {
        size_t j = clean.find('/', i);
        if (j == std::string::npos) j = clean.size();
        std::string part = clean.substr(i, j - i);
        std::string next = out + "/" + part;
        if (::stat(next.c_str(), &st) != 0) next = out + "/" + match_in(out.empty() ? "/" : out, part);
        out = next;
        i = j + 1;
    }
    return absolute ? out : out.substr(2);
}

std::optional<std::vector<std::string>> PosixFiles::list_subfolders(const std::string& folder) {
    return list(folder, true);
}

std::optional<std::vector<std::string>> PosixFiles::list_files(const std::string& folder) {
    return list(folder, false);
}

bool PosixFiles::exists(const std::string& path) { return is_file(real_path(path)); }

std::optional<std::vector<std::string>> PosixFiles::read_lines(const std::string& path) {
    std::string rp = real_path(path);
    if (!is_file(rp)) return std::nullopt;
    std::FILE* f = std::fopen(rp.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return text_lines(std::move(data));
}

// The player's folder of an installed game may not exist yet, nor its parents (~/.local/share on a
// fresh account): it is made once, before the first write below it.
void PosixFiles::prepare(const std::string& path) {
    if (writable_made_) return;
    const std::string root = real_path(roots_.writable);
    const std::string target = real_path(path);
    if (target.compare(0, root.size(), root) != 0 || (target.size() > root.size() && target[root.size()] != '/'))
        return;
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    writable_made_ = is_dir(root);
}

bool PosixFiles::write_lines(const std::string& path, const std::vector<std::string>& lines) {
    prepare(path);
    return write_all(path, lines, "wb", true);
}

bool PosixFiles::append_lines(const std::string& path, const std::vector<std::string>& lines) {
    prepare(path);
    return write_all(path, lines, "ab", false);
}

bool PosixFiles::make_folder(const std::string& path) {
    prepare(path);
    std::string rp = real_path(path);
    return is_dir(rp) || ::mkdir(rp.c_str(), 0777) == 0;
}

bool PosixFiles::rename_file(const std::string& from, const std::string& to) {
    prepare(to);
    return std::rename(real_path(from).c_str(), real_path(to).c_str()) == 0;
}

bool PosixFiles::remove_file(const std::string& path) { return std::remove(real_path(path).c_str()) == 0; }

FileRoots posix_file_roots(const std::string& program_folder, const std::string& data_relative) {
    namespace fs = std::filesystem;
    RootFacts facts;
    facts.program_folder = program_folder;
    facts.program_has_content =
        is_dir(real_path(program_folder + "/Units")) || is_dir(real_path(program_folder + "/Missions"));
    facts.program_writable = ::access(program_folder.c_str(), W_OK) == 0;
    if (!data_relative.empty()) {
        std::error_code ec;
        fs::path root = fs::weakly_canonical(fs::path(program_folder) / data_relative, ec);
        if (!ec && is_dir(root.string())) facts.data_root = root.string();
    }
    facts.player_folder = xdg_player_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return choose_roots(facts);
}

}  // namespace gm
