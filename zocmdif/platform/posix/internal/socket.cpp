#include "zocmdif/platform/posix/internal/socket.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "zocmdif/platform/posix/internal/failure.h"

namespace zo::posix {
namespace {

template <class Call>
bool WithAddress(Call call, const Descriptor& socket, const std::string& path) {
    sockaddr_un address{AF_UNIX, {}};
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    path.copy(address.sun_path, path.size());
    return call(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

Descriptor NewSocket(const std::string& claim) {
    Descriptor fd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd || claim.empty()) return fd;

    // An address that starts with a zero byte has no file.
    const std::string address = '\0' + ("zocmdif-" + std::to_string(std::hash<std::string>{}(claim)));
    return Bind(fd, address) ? std::move(fd) : Descriptor();
}

bool Connect(const Descriptor& socket, const std::string& path) { return WithAddress(connect, socket, path); }

bool Bind(const Descriptor& socket, const std::string& path) { return WithAddress(bind, socket, path); }

Outcome Socket::Receive(std::span<BYTE> room) {
    const ssize_t count = recv(m_fd.Get(), room.data(), room.size(), 0);
    if (count < 0) return Failure();
    if (count == 0 && IsAtEnd()) return {m_goneError, 0};
    return {ERROR_SUCCESS, static_cast<std::size_t>(count)};
}

Outcome Socket::Send(std::span<const BYTE> data) {
    const ssize_t count = send(m_fd.Get(), data.data(), data.size(), MSG_NOSIGNAL);
    return count < 0 ? Failure() : Outcome{ERROR_SUCCESS, static_cast<std::size_t>(count)};
}

/// recv gives 0 for an empty packet as well.
bool Socket::IsAtEnd() const {
    pollfd hangUp{m_fd.Get(), POLLRDHUP, 0};
    int queued = 0;
    return poll(&hangUp, 1, 0) > 0 && (ioctl(m_fd.Get(), FIONREAD, &queued) != 0 || queued == 0);
}

Outcome Socket::Failure() const {
    const DWORD error = ErrorFromErrno();
    return {error == ERROR_DEVICE_NOT_CONNECTED ? m_goneError : error, 0};
}

std::shared_ptr<File> OpenUsbDevice(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return Fail(ErrorFromErrno(), nullptr);

    // The time tells a device that was plugged in again from the one that a stale handle still holds.
    Descriptor fd =
        NewSocket(path + ':' + std::to_string(status.st_ino) + ':' + std::to_string(status.st_mtim.tv_nsec));
    if (!fd || !Connect(fd, path)) {
        return Fail(errno == EAGAIN ? ERROR_ACCESS_DENIED : ErrorFromErrno(), nullptr);
    }
    return std::make_shared<Socket>(std::move(fd), ERROR_DEVICE_NOT_CONNECTED);
}

}  // namespace zo::posix
