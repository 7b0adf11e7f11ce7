// The few file operations that each system does its own way; everything else about files is shared.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace gm {

// A path as the game holds it (UTF-8) and as the system's file functions take it (UTF-16 on Windows).
std::filesystem::path native_path(const std::string& utf8);
std::string utf8_path(const std::filesystem::path& path);

// Writes the bytes to the file, made anew or appended to; with `sync` they are on the disk before
// this returns (the file is about to replace another). A file made anew is always a new file of our
// own: what stands at its name is removed first (a link, not what it points to), and the file is made
// exclusively, so no link put there meanwhile is followed either.
bool write_bytes(const std::string& path, const std::string& bytes, bool append, bool sync);

// What reading a whole file found.
enum class FileRead { read, missing, not_regular, too_long, failed };

// The bytes of a regular file of at most max_bytes, a link followed to one. A folder, a pipe or a
// device is never read (a pipe would hold the game for ever, a device never end), nor a longer file
// beyond max_bytes + 1 bytes (it may grow while it is read).
FileRead read_regular(const std::string& path, std::size_t max_bytes, std::string& data);

// Moves `from` over `to`, replacing it in one step.
bool replace_file(const std::string& from, const std::string& to);

// Whether this process may make files in the folder.
bool folder_writable(const std::string& folder);

// The command line's arguments after the program's name, in UTF-8 (on Windows argv is in the ANSI code
// page, which cannot hold every folder name).
std::vector<std::string> program_arguments(int argc, char** argv);

// The folder that holds the running executable, without a trailing separator.
std::string executable_folder();

}  // namespace gm
