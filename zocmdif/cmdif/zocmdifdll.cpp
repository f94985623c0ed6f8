#include "zocmdif/cmdif/zocmdifdll.h"

#include <new>

namespace {

constexpr unsigned long kDataVersion = 5;
constexpr DWORD kPathSize = 2 * MAX_PATH;

HMODULE g_module = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH && !g_module) g_module = module;
    return TRUE;
}

int ZoCmdAPIVersion(void*& buf, unsigned long& size) {
    wchar_t path[kPathSize] = {};
    ZoCmdAPIName(path, kPathSize);

    DWORD handle = 0;
    size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return FALSE;

    BYTE* block = new (std::nothrow) BYTE[size];
    if (!block) return FALSE;
    buf = block;
    return GetFileVersionInfoW(path, handle, size, block);
}

unsigned long ZoCmdDataVersion() { return kDataVersion; }

unsigned long ZoCmdAPIName(wchar_t* path, unsigned long size) {
    return GetModuleFileNameW(g_module, path, size);
}

const char* ZoCmdBuildDate() { return __DATE__; }

const char* ZoCmdBuildTime() { return __TIME__; }
