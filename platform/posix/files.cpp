// Files and folders on the system's file system, through std::filesystem; the few operations each
// system does its own way are in disk.h.
#include "platform/posix/files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/posix/disk.h"
#include "platform/posix/text.h"

namespace gm {

namespace fs = std::filesystem;

namespace {

// A stored name with "/" separators, doubled ones joined, as a path to try before any letter-case search.
std::string clean_path(const std::string& stored) {
    std::string clean;
    for (char c : stored) {
        if (c == '\\') c = '/';
        if (!(c == '/' && !clean.empty() && clean.back() == '/')) clean += c;  // "folder\" + "\unit.txt"
    }
    if (clean.size() > 1 && clean.back() == '/' && clean[clean.size() - 2] != ':') clean.pop_back();
    return clean;
}

bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

bool same_letters(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

// The entry of `dir` named `part` in any letter case; `part` itself when none is.
fs::path match_in(const fs::path& dir, const fs::path& part) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    const std::string wanted = utf8_path(part);
    for (; !ec && it != end; it.increment(ec)) {
        fs::path name = it->path().filename();
        if (same_letters(utf8_path(name), wanted)) return name;
    }
    return part;
}

std::optional<std::vector<std::string>> list(const std::string& folder, bool folders) {
    std::error_code ec;
    fs::directory_iterator it(native_path(clean_path(folder)), ec), end;
    if (ec) it = fs::directory_iterator(native_path(real_path(folder)), ec);  // the name in another letter case
    if (ec) return std::nullopt;
    std::vector<std::string> names;
    for (; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        // The entry's own type saves a stat per file where the system gives it; a unit folder holds
        // dozens of sounds.
        std::error_code type_ec;
        bool dir_entry = it->is_directory(type_ec);
        if (dir_entry == folders) names.push_back(utf8_path(it->path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file made anew (a saved game, the settings) is synced, because it is about to be renamed over the
// one it replaces; an appended log line only has to leave the process at once.
bool write_all(const std::string& path, const std::vector<std::string>& lines, bool append, bool sync) {
    // Sized once: a full field's turn report is hundreds of kilobytes, which growing would copy over
    // and over.
    std::size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    return write_bytes(real_path(path), bytes, append, sync);
}

}  // namespace

FileRead read_stored(const std::string& stored, std::size_t max_bytes, std::string& data) {
    // The name as given first: one open where the content's names are written as they are on disk,
    // and the search in any letter case only when that misses.
    const std::string clean = clean_path(stored);
    FileRead r = read_regular(clean, max_bytes, data);
    if (r != FileRead::missing) return r;
    const std::string matched = real_path(stored);
    if (matched == clean) return r;
    return read_regular(matched, max_bytes, data);
}

bool regular_file(const std::string& stored) { return is_file(native_path(real_path(stored))); }

std::string real_path(const std::string& stored) {
    const std::string clean = clean_path(stored);
    if (clean.empty() || present(native_path(clean))) return clean;
    const fs::path whole = native_path(clean);
    fs::path out = whole.root_path();
    for (const fs::path& part : whole.relative_path()) {
        fs::path next = out / part;
        if (!present(next)) next = out / match_in(out.empty() ? fs::path(".") : out, part);
        out = std::move(next);
    }
    const std::u8string generic = out.generic_u8string();
    return std::string(generic.begin(), generic.end());
}

std::optional<std::vector<std::string>> PosixFiles::list_subfolders(const std::string& folder) {
    return list(folder, true);
}

std::optional<std::vector<std::string>> PosixFiles::list_files(const std::string& folder) {
    return list(folder, false);
}

bool PosixFiles::exists(const std::string& path) { return is_file(native_path(real_path(path))); }

std::optional<std::vector<std::string>> PosixFiles::read_lines(const std::string& path) {
    std::string data;
    if (read_stored(path, kMaxReadBytes, data) != FileRead::read) return std::nullopt;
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
    fs::create_directories(native_path(root), ec);
    writable_made_ = is_dir(native_path(root));
}

bool PosixFiles::write_lines(const std::string& path, const std::vector<std::string>& lines) {
    prepare(path);
    return write_all(path, lines, false, true);
}

bool PosixFiles::append_lines(const std::string& path, const std::vector<std::string>& lines) {
    prepare(path);
    return write_all(path, lines, true, false);
}

bool PosixFiles::make_folder(const std::string& path) {
    prepare(path);
    const fs::path rp = native_path(real_path(path));
    std::error_code ec;
    return is_dir(rp) || fs::create_directory(rp, ec);
}

bool PosixFiles::rename_file(const std::string& from, const std::string& to) {
    prepare(to);
    return replace_file(real_path(from), real_path(to));
}

bool PosixFiles::remove_file(const std::string& path) {
    std::error_code ec;
    return fs::remove(native_path(real_path(path)), ec);
}

FileRoots posix_file_roots(const std::string& program_folder, const std::string& data_relative) {
    RootFacts facts;
    facts.program_folder = program_folder;
    facts.program_has_content = is_dir(native_path(real_path(program_folder + "/Units"))) ||
                                is_dir(native_path(real_path(program_folder + "/Missions")));
    facts.program_writable = folder_writable(program_folder);
    if (!data_relative.empty()) {
        std::error_code ec;
        fs::path root = fs::weakly_canonical(native_path(program_folder) / native_path(data_relative), ec);
        if (!ec && is_dir(root)) facts.data_root = utf8_path(root);
    }
    facts.player_folder = xdg_player_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return choose_roots(facts);
}

std::optional<std::vector<std::string>> PosixFiles::read_lines_within(const std::string& path, LineLimits limits,
                                                                      Oversize& over) {
    over = Oversize::no;
    std::string data;
    FileRead r = read_stored(path, std::min(limits.max_bytes, kMaxReadBytes), data);
    if (r == FileRead::too_long) over = Oversize::bytes;
    if (r != FileRead::read) return std::nullopt;
    if (count_lines(data) > limits.max_lines) {
        over = Oversize::lines;
        return std::nullopt;
    }
    return text_lines(std::move(data));
}

}  // namespace gm
