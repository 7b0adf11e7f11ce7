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
        // The size told is only a hint: the file may grow, and some files tell none. The read asks
        // for one byte past it, straight into place; coming back short once the told size is in hand
        // it has met the end (a regular file reads short only there), so no read is spent on hearing so.
        const auto told = static_cast<std::size_t>(st.st_size);
        std::size_t got = 0;
        while (got <= max_bytes) {
            const std::size_t ask = std::min(got < told ? told - got + 1 : std::size_t{65536}, max_bytes + 1 - got);
            data.resize(got + ask);
            ssize_t n = ::read(fd, data.data() + got, ask);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = FileRead::failed;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (static_cast<std::size_t>(n) < ask && got >= told) break;
        }
        data.resize(got);
        if (result == FileRead::read && got > max_bytes) result = FileRead::too_long;
    }
    ::close(fd);
    if (result != FileRead::read) data.clear();
    return result;
}

}  // namespace gm
