#include "zocmdif/platform/posix/modules.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/utf8.h"

using namespace zo::posix;

struct ZoModule {
    char path[PATH_MAX];
};

namespace {

constexpr DWORD kVersion[] = {ZO_VERSION_NUMBERS};
constexpr DWORD kVersionHigh = kVersion[0] << 16 | kVersion[1];
constexpr DWORD kVersionLow = kVersion[2] << 16 | kVersion[3];
constexpr VS_FIXEDFILEINFO kVersionInfo = {VS_FFI_SIGNATURE, kVersionHigh, kVersionLow, kVersionHigh,
                                           kVersionLow};

ZoModule ModuleAt(const char* path) {
    ZoModule module{};
    if (!path || !realpath(path, module.path)) module.path[0] = '\0';
    return module;
}

HMODULE Program() {
    static ZoModule program = ModuleAt("/proc/self/exe");
    return &program;
}

const char* LibraryFile() {
    Dl_info info{};
    return dladdr(&kVersionInfo, &info) ? info.dli_fname : nullptr;
}

// Found at load, because the name may be relative to a working directory that changes later.
ZoModule g_library = ModuleAt(LibraryFile());

[[maybe_unused]] const BOOL g_attached = DllMain(&g_library, DLL_PROCESS_ATTACH, nullptr);

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size) {
    if (!module) module = Program();
    if ((module != &g_library && module != Program()) || !module->path[0]) return Fail(ERROR_MOD_NOT_FOUND);
    if (!path || size == 0) return Fail(ERROR_INSUFFICIENT_BUFFER);

    const std::wstring name = FromUtf8(module->path);
    path[name.copy(path, size - 1)] = L'\0';
    return name.size() < size ? name.size() : Fail(ERROR_INSUFFICIENT_BUFFER, size);
}

DWORD GetFileVersionInfoSizeW(LPCWSTR path, LPDWORD unused) {
    if (unused) *unused = 0;
    const ZoModule module = ModuleAt(path ? ToUtf8(path).c_str() : nullptr);
    if (!module.path[0]) return Fail(ERROR_FILE_NOT_FOUND);
    if (std::strcmp(module.path, g_library.path) != 0) return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return sizeof kVersionInfo;
}

BOOL GetFileVersionInfoW(LPCWSTR path, DWORD, DWORD size, LPVOID info) {
    if (GetFileVersionInfoSizeW(path, nullptr) == 0) return FALSE;
    if (!info || size < sizeof kVersionInfo) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(info, &kVersionInfo, sizeof kVersionInfo);
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID info, LPCWSTR block, LPVOID* value, UINT* size) {
    if (!info || !block || std::wstring_view(block) != L"\\") return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
    *value = const_cast<LPVOID>(info);
    *size = sizeof kVersionInfo;
    return TRUE;
}
