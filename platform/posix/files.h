// Files and folders on the system's file system (POSIX or Windows), stored names mapped to real paths.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/posix/disk.h"
#include "platform/roots.h"

namespace gm {

class PosixFiles : public Files {
public:
    explicit PosixFiles(FileRoots roots) : roots_(std::move(roots)) {}
    // Everything in one folder, as in the program folder of a build.
    explicit PosixFiles(const std::string& program_folder) : PosixFiles(FileRoots{{program_folder}, program_folder}) {}
    std::vector<std::string> content_folders() override { return roots_.content; }
    std::string writable_folder() override { return roots_.writable; }
    std::optional<std::vector<std::string>> list_subfolders(const std::string& folder) override;
    std::optional<std::vector<std::string>> list_files(const std::string& folder) override;
    bool exists(const std::string& path) override;
    std::optional<std::vector<std::string>> read_lines(const std::string& path) override;
    std::optional<std::vector<std::string>> read_lines_within(const std::string& path, LineLimits limits,
                                                              Oversize& over) override;
    bool write_lines(const std::string& path, const std::vector<std::string>& lines) override;
    bool append_lines(const std::string& path, const std::vector<std::string>& lines) override;
    bool make_folder(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    bool remove_file(const std::string& path) override;

private:
    void prepare(const std::string& path);

    FileRoots roots_;
    bool writable_made_ = false;
};

// Where the files of the program in program_folder live on this machine: data_relative leads from the
// program folder to the installed content pack ("../share/grindlemoor"); the player's folder follows
// the XDG rules.
FileRoots posix_file_roots(const std::string& program_folder, const std::string& data_relative);

// The real path of a stored name (UTF-8): "\" becomes "/", and each part that does not exist as written is
// matched in any letter case (content is authored on systems that ignore case). A part that matches
// nothing is kept as written, so new files are created under the name given.
std::string real_path(const std::string& stored);

// Reads the file of a stored name, as written first, then as real_path finds it: a regular file of
// at most max_bytes only (see read_regular).
FileRead read_stored(const std::string& stored, std::size_t max_bytes, std::string& data);

// Whether the stored name is a regular file (a link followed to one).
bool regular_file(const std::string& stored);

}  // namespace gm
