#include "zocmdif/platform/posix/process.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>

#include "zocmdif/platform/posix/errors.h"
#include "zocmdif/platform/posix/modules.h"
#include "zocmdif/platform/posix/utf8.h"

using namespace zo::posix;

void GetLocalTime(SYSTEMTIME* time) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    time->wYear = local.tm_year + 1900;
    time->wMonth = local.tm_mon + 1;
    time->wDayOfWeek = local.tm_wday;
    time->wDay = local.tm_mday;
    time->wHour = local.tm_hour;
    time->wMinute = local.tm_min;
    time->wSecond = local.tm_sec;
    time->wMilliseconds = now.tv_nsec / 1'000'000;
}

void OutputDebugStringW(LPCWSTR text) {
    if (text) std::fputs(ToUtf8(text).c_str(), stderr);
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR path, DWORD size) {
    std::error_code ignored;
    const std::wstring name = FromUtf8(std::filesystem::read_symlink("/proc/self/exe", ignored).native());
    if (size > 0) path[name.copy(path, size - 1)] = L'\0';
    if (name.size() < size) return name.size();
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

std::FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int) {
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    return std::fopen(ToUtf8(path).c_str(), ToUtf8(mode).c_str());
}
