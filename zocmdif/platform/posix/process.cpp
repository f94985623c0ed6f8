#include "zocmdif/platform/posix/process.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/object.h"
#include "zocmdif/platform/posix/internal/utf8.h"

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

DWORD GetCurrentProcessId() { return getpid(); }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(-1); }

BOOL GetProcessHandleCount(HANDLE process, LPDWORD count) {
    if (process != GetCurrentProcess()) return Fail(ERROR_INVALID_HANDLE);
    *count = Handles().Size();
    return TRUE;
}

std::FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int) {
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    return std::fopen(ToUtf8(path).c_str(), ToUtf8(mode).c_str());
}
