#pragma once

#include <optional>
#include <string>

#include "zocmdif/platform/posix/types.h"

namespace zo::posix {

/// The folder in which devices are found by name. Empty if there is none that can be trusted.
std::string DeviceFolder();

/// Where a Windows device path leads.
struct DevicePath {
    std::string file;
    bool isPipe;
};

/// Nothing, with the last error set, if `path` names no device or there is no device folder.
std::optional<DevicePath> ResolveDevicePath(LPCWSTR path);

}  // namespace zo::posix
