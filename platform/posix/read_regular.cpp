// Reading a whole regular file, for every system with POSIX files: Linux and the browser page
// (whose emscripten file system answers the same calls).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/posix/disk.h"

namespace gm {

FileRead read_regular(const std::string& path, std::size_t max_bytes, std::string& data) {
    data.clear();
    // Not waiting for a writer: a pipe opens at once this way, and is then refused as no file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::failed;
    struct stat st {};
    FileRead result = FileRead::read;
    if (::fstat(fd, &st) != 0)
        result = FileRead::failed;
    else if (!S_ISREG(st.st_mode))
        result = FileRead::not_regular;
    else if (static_cast<std::uintmax_t>(st.st_size) > max_bytes)
        result = FileRead::too_long;
    else {
        // The size is only a hint: the file may grow, and some files tell none.
        data.reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        while (data.size() <= max_bytes) {
            ssize_t n = ::read(fd, buf, std::min(sizeof buf, max_bytes + 1 - data.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = FileRead::failed;
            if (n <= 0) break;
            data.append(buf, static_cast<std::size_t>(n));
        }
        if (result == FileRead::read && data.size() > max_bytes) result = FileRead::too_long;
    }
    ::close(fd);
    if (result != FileRead::read) data.clear();
    return result;
}

}  // namespace gm
