// The system's own file operations on Windows: every path goes through the wide (UTF-16) functions.
#include "platform/posix/disk.h"

#include <io.h>
#include <windows.h>
// (windows.h first: shellapi.h needs its types)
#include <shellapi.h>

#include <algorithm>
#include <limits>

namespace gm {

std::filesystem::path native_path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8_path(const std::filesystem::path& path) {
    std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

bool write_bytes(const std::string& path, const std::string& bytes, bool append, bool sync) {
    const std::wstring wide = native_path(path).wstring();
    // A file made anew is a new file of our own: a link at its name is removed (DeleteFileW takes the
    // link, never its target), and CREATE_NEW with the reparse point unfollowed fails on anything
    // that stands there again.
    if (!append && !::DeleteFileW(wide.c_str())) {
        // A folder, or a file another program holds open, is not ours to take the place of.
        DWORD e = ::GetLastError();
        if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) return false;
    }
    HANDLE h = ::CreateFileW(wide.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             append ? OPEN_ALWAYS : CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | (append ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        ok = ::WriteFile(h, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
        done += written;
    }
    if (sync && ok) ok = ::FlushFileBuffers(h) != 0;
    if (!::CloseHandle(h)) ok = false;
    return ok;
}

FileRead read_regular(const std::string& path, std::size_t max_bytes, std::string& data) {
    data.clear();
    const std::wstring wide = native_path(path).wstring();
    // A folder does not open this way (it needs FILE_FLAG_BACKUP_SEMANTICS); a device name (CON,
    // NUL, COM1) or a pipe does, and is told apart by its type below.
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = ::GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? FileRead::missing : FileRead::failed;
    }
    FileRead result = FileRead::read;
    LARGE_INTEGER size{};
    if (::GetFileType(h) != FILE_TYPE_DISK)
        result = FileRead::not_regular;
    else if (!::GetFileSizeEx(h, &size))
        result = FileRead::failed;
    else if (static_cast<unsigned long long>(size.QuadPart) > max_bytes)
        result = FileRead::too_long;
    else {
        // As on the other systems: one byte past the size told, straight into place, and a read
        // that comes back short once that size is in hand has met the end.
        const auto told = static_cast<std::size_t>(size.QuadPart);
        std::size_t got = 0;
        while (got <= max_bytes) {
            const std::size_t ask =
                std::min({got < told ? told - got + 1 : std::size_t{65536}, max_bytes + 1 - got, std::size_t{1} << 30});
            data.resize(got + ask);
            DWORD n = 0;
            if (!::ReadFile(h, data.data() + got, static_cast<DWORD>(ask), &n, nullptr)) {
                result = FileRead::failed;
                break;
            }
            if (n == 0) break;
            got += n;
            if (n < ask && got >= told) break;
        }
        data.resize(got);
        if (result == FileRead::read && got > max_bytes) result = FileRead::too_long;
    }
    ::CloseHandle(h);
    if (result != FileRead::read) data.clear();
    return result;
}

bool replace_file(const std::string& from, const std::string& to) {
    return ::MoveFileExW(native_path(from).wstring().c_str(), native_path(to).wstring().c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Windows answers "may I write here" from the read-only attribute, which a folder's rights (Program
// Files, a share) have nothing to do with: the only sure answer is a file made there, and gone at once.
bool folder_writable(const std::string& folder) {
    std::wstring probe = native_path(folder).wstring() + L"\\grindlemoor-write-test-" +
                         std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
}

std::vector<std::string> program_arguments(int, char**) {
    int n = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    std::vector<std::string> out;
    for (int i = 1; wide && i < n; ++i) out.push_back(utf8_path(std::filesystem::path(wide[i])));
    if (wide) ::LocalFree(wide);
    return out;
}

std::string executable_folder() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return ".";
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        if (buf.size() > 32768) return ".";
        buf.resize(buf.size() * 2);
    }
    return utf8_path(std::filesystem::path(buf).parent_path());
}

}  // namespace gm
