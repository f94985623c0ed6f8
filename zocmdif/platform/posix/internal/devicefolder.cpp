/*
 * Turns a Windows device path into a file path inside the device folder. ResolveDevicePath
 * converts the path to UTF-8, strips the device prefix, makes the rest a single file name and puts
 * it behind what DeviceFolder gives. Without a folder from the environment, PrivateFolder makes
 * and checks one at each call.
 */
#include "zocmdif/platform/posix/internal/devicefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/utf8.h"

namespace zo::posix {
namespace {

constexpr std::string_view kDevicePrefix = "//./";
constexpr std::string_view kPipePrefix = "pipe/";

std::string Environment(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? value : otherwise;
}

/// Anyone can make a name in /tmp, so the folder counts only if it is this user's alone.
std::string PrivateFolder() {
    std::string folder = Environment("XDG_RUNTIME_DIR", "/tmp") + "/zocmdif-" + std::to_string(geteuid());
    // The result is ignored, since the folder often exists already. The check below decides.
    mkdir(folder.c_str(), S_IRWXU);
    struct stat status {};
    // With lstat, a symbolic link does not pass as a folder. Mode 0755 is accepted, 0775 is not.
    const bool isPrivate = lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                           status.st_uid == geteuid() && !(status.st_mode & (S_IWGRP | S_IWOTH));
    return isPrivate ? folder : "";
}

}  // namespace

std::string DeviceFolder() {
    std::string folder = Environment("ZO_DEVICE_DIR", "");
    return folder.empty() ? PrivateFolder() : folder;
}

std::optional<DevicePath> ResolveDevicePath(LPCWSTR path) {
    if (!path) return Fail(ERROR_PATH_NOT_FOUND, std::nullopt);
    std::string name = ToUtf8(path);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!name.starts_with(kDevicePrefix)) return Fail(ERROR_PATH_NOT_FOUND, std::nullopt);
    name.erase(0, kDevicePrefix.size());

    // A pipe's name may have separators in it. No name leads out of the folder.
    const bool isPipe = name.starts_with(kPipePrefix);
    const std::size_t start = isPipe ? kPipePrefix.size() : 0;
    if (name.size() == start) return Fail(ERROR_INVALID_NAME, std::nullopt);
    // `\\.\pipe\a\b` has become `pipe/a/b` by now and ends as `pipe/a\b`, a single file name in
    // `pipe`.
    std::replace(name.begin() + start, name.end(), '/', '\\');

    const std::string folder = DeviceFolder();
    if (folder.empty()) return Fail(ERROR_ACCESS_DENIED, std::nullopt);
    return DevicePath{folder + '/' + name, isPipe};
}

}  // namespace zo::posix
