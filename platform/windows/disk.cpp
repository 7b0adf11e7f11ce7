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
    HANDLE h = ::CreateFileW(wide.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
