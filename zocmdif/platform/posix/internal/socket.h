#pragma once

#include <memory>
#include <string>

#include "zocmdif/platform/posix/internal/file.h"

namespace zo::posix {

// A failure of these three leaves its reason in errno.

/// A non-blocking packet socket. With a `claim` it also holds that name, until it is closed or the process
/// dies; no other socket of the machine can hold it meanwhile.
Descriptor NewSocket(const std::string& claim = {});
bool Connect(const Descriptor& socket, const std::string& path);
bool Bind(const Descriptor& socket, const std::string& path);

/// A connected packet socket.
class Socket : public File {
public:
    /// Transfers fail with `goneError` once the other end has closed.
    Socket(Descriptor fd, DWORD goneError) : File(std::move(fd)), m_goneError(goneError) {}

protected:
    Outcome Receive(std::span<BYTE> room) override;
    Outcome Send(std::span<const BYTE> data) override;

private:
    bool IsAtEnd() const;
    Outcome Failure() const;

    const DWORD m_goneError;
};

/// Null, with the last error set, on failure.
std::shared_ptr<File> OpenUsbDevice(const std::string& path);

}  // namespace zo::posix
