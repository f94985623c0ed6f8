/*
 * Translates errno into a Windows error code, several values sharing one code. It must be called
 * before anything else changes errno.
 */
#include "zocmdif/platform/posix/internal/failure.h"

#include <cerrno>

namespace zo::posix {

DWORD ErrorFromErrno() {
    switch (errno) {
        // An interrupted call counts as unfinished, like one that would block, so a File that gets
        // this code keeps the transfer queued and tries it again.
        case EAGAIN:
        case EINTR: return ERROR_IO_PENDING;
        case ENOENT:
        case ECONNREFUSED: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EBUSY:
        case EISDIR:
        case EADDRINUSE: return ERROR_ACCESS_DENIED;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM:
        case ENOBUFS: return ERROR_NOT_ENOUGH_MEMORY;
        case EIO:
        case ENXIO:
        case ENODEV:
        case EPIPE:
        case ECONNRESET: return ERROR_DEVICE_NOT_CONNECTED;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EINVAL:
        case EMSGSIZE: return ERROR_INVALID_PARAMETER;
        case ENAMETOOLONG: return ERROR_INVALID_NAME;
        case ENOTTY: return ERROR_INVALID_FUNCTION;
        default: return ERROR_GEN_FAILURE;
    }
}

}  // namespace zo::posix
