// Files and folders on a POSIX file system, with the game's stored names mapped to real paths.
#pragma once

#include <string>

#include "platform/platform.h"

namespace gm {

class PosixFiles : public Files {
public:
    explicit PosixFiles(std::string program_folder) : folder_(std::move(program_folder)) {}
    std::string program_folder() override { return folder_; }
    std::optional<std::vector<std::string>> list_subfolders(const std::string& folder) override;
    std::optional<std::vector<std::string>> list_files(const std::string& folder) override;
    bool exists(const std::string& path) override;
    std::optional<std::vector<std::string>> read_lines(const std::string& path) override;
    bool write_lines(const std::string& path, const std::vector<std::string>& lines) override;
    bool append_lines(const std::string& path, const std::vector<std::string>& lines) override;
    bool make_folder(const std::string& path) override;
    bool rename_file(const std::string& from, const std::string& to) override;
    bool remove_file(const std::string& path) override;

private:
    std::string folder_;
};

// The real path of a stored name: "\" becomes "/", and each part that does not exist as written is
// matched in any letter case (content is authored on systems that ignore case). A part that matches
// nothing is kept as written, so new files are created under the name given.
std::string real_path(const std::string& stored);

}  // namespace gm
