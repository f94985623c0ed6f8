#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zo::posix {

/// Owns a file descriptor. Closing it leaves errno alone, so that a failure can be read after the clean-up.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Descriptor() {
        if (m_fd < 0) return;
        const int error = errno;
        close(m_fd);
        errno = error;
    }

    explicit operator bool() const { return m_fd >= 0; }
    int Get() const { return m_fd; }

private:
    int m_fd = -1;
};

}  // namespace zo::posix
