// A serial cable is a pseudo-terminal and a USB cable a packet socket, both named in ZO_DEVICE_DIR.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <span>
#include <system_error>
#include <utility>

#include "tests/support/endpoint.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

// Wrap the system call directly, since errno must still be the one that call left.
int Checked(int result, const char* what) {
    if (result < 0) throw std::system_error(errno, std::generic_category(), what);
    return result;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(m_fd); }

    operator int() const { return m_fd; }

private:
    const int m_fd;
};

// Gives up after kPlugCheckMs even if nothing happened, so that the caller's loop looks at the
// plug again. The outcome is ignored because the caller simply retries its own call.
void Await(int fd, short events) {
    pollfd request{fd, events, 0};
    poll(&request, 1, kPlugCheckMs);
}

fs::path DevicePath(const std::string& name) { return fs::path(std::getenv("ZO_DEVICE_DIR")) / name; }

class Terminal : public Endpoint {
public:
    explicit Terminal(const Outlet& outlet) : m_link(DevicePath("COM" + std::to_string(outlet.port))) {
        // A fresh terminal would echo what the device sends before the host has set the line up.
        termios settings{};
        Checked(tcgetattr(m_slave, &settings), "tcgetattr");
        cfmakeraw(&settings);
        Checked(tcsetattr(m_slave, TCSANOW, &settings), "tcsetattr");

        // The name appears after the line is raw, so a host that finds it cannot meet an echoing
        // terminal.
        fs::create_symlink(SlavePath(), m_link);
        const std::string name = m_link.filename();
        // Port 7 described as "USB Serial Port" gives COM7.info with the friendly name "USB Serial
        // Port (COM7)".
        std::ofstream(InfoPath()) << "PortName=" << name << "\nFriendlyName=" << outlet.description << " ("
                                  << name << ")\nDeviceDesc=" << outlet.description << '\n';
    }

    ~Terminal() override {
        unlink(m_link.c_str());
        unlink(InfoPath().c_str());
    }

    Bytes Read(const Plug& plugged) override {
        for (; plugged; Await(m_master, POLLIN)) {
            // Does not block: with nothing to read it returns -1, and the loop waits and tries
            // again.
            const ssize_t count = read(m_master, m_input.data(), m_input.size());
            if (count > 0) return {m_input.begin(), m_input.begin() + count};
        }
        return {};
    }

    bool Write(const Bytes& transfer, const Plug& plugged) override {
        // The terminal may take part of a transfer. If 6 of 10 bytes fit, the next round offers
        // the last 4; a failed write leaves the rest as it was.
        for (std::span rest(transfer); plugged; Await(m_master, POLLOUT)) {
            const ssize_t count = write(m_master, rest.data(), rest.size());
            if (count > 0) rest = rest.subspan(count);
            if (rest.empty()) return true;
        }
        return false;
    }

private:
    // Without O_NONBLOCK a read could sleep through an unplugging. O_NOCTTY keeps the terminal
    // from becoming the controlling terminal of the test process.
    static constexpr int kOpenFlags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

    std::string SlavePath() const {
        std::array<char, 64> path{};
        // The slave cannot be opened until it is unlocked, so this precedes the first use of the
        // path.
        Checked(unlockpt(m_master), "unlockpt");
        ptsname_r(m_master, path.data(), path.size());
        return path.data();
    }

    std::string InfoPath() const { return m_link.string() + ".info"; }

    const fs::path m_link;
    // Must stay declared before m_slave, whose initializer asks this descriptor for the slave's
    // path.
    const Descriptor m_master{Checked(posix_openpt(kOpenFlags), "posix_openpt")};
    // Held open, or the line would hang up whenever the host closes it.
    const Descriptor m_slave{Checked(open(SlavePath().c_str(), kOpenFlags), "open")};
    Bytes m_input = Bytes(kLongestHostTransfer);
};

/// Each time the host opens the device is one connection. The oldest is read to its end, so that the host's
/// last words keep their place, and the newest is written to.
class PacketSocket : public Endpoint {
public:
    explicit PacketSocket(const Outlet& outlet) : m_path(DevicePath(outlet.driver)) {
        sockaddr_un address{AF_UNIX, {}};
        // Copies at most one byte less than the field holds, so the zeroed address keeps its
        // terminator.
        m_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        Checked(bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                m_path.c_str());
        Checked(listen(m_listener, SOMAXCONN), "listen");
    }

    // Closing a bound socket leaves its file behind, and a later bind to the same path would fail.
    ~PacketSocket() override { unlink(m_path.c_str()); }

    Bytes Read(const Plug& plugged) override {
        while (plugged) {
            const Connection host = Connections().first;
            // With no host yet, a new connection wakes the wait, and the next round accepts it.
            Await(host ? *host : m_listener, POLLIN);
            if (!host) continue;
            const ssize_t count = recv(*host, m_input.data(), m_input.size(), 0);
            if (count > 0) return {m_input.begin(), m_input.begin() + count};
            // A count of 0 may also be an empty packet, which is skipped.
            if (count == 0 && HasLeft(*host)) ForgetOldest();
        }
        return {};
    }

    bool Write(const Bytes& transfer, const Plug& plugged) override {
        // Chosen once: if the host opens the device again during the wait, this transfer still
        // goes to the earlier connection. The shared pointer keeps its descriptor open even if
        // Read forgets it meanwhile.
        const Connection host = Connections().second;
        for (; host && plugged; Await(*host, POLLOUT)) {
            // A packet goes whole or not at all, so there is no remainder to track. MSG_NOSIGNAL
            // turns a closed host into an error instead of a SIGPIPE that would end the test.
            if (send(*host, transfer.data(), transfer.size(), MSG_NOSIGNAL) >= 0) return true;
            if (errno != EAGAIN) break;
        }
        return false;
    }

private:
    using Connection = std::shared_ptr<const Descriptor>;

    static constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;

    /// Tells the end of a connection from an empty packet.
    static bool HasLeft(int fd) {
        pollfd request{fd, POLLRDHUP, 0};
        char next = 0;
        // A hang-up alone is not enough, since packets sent before it may still be queued. Peeking
        // leaves them in place for the next Read.
        return poll(&request, 1, 0) > 0 && recv(fd, &next, 1, MSG_PEEK) == 0;
    }

    /// The oldest and the newest, or nulls.
    std::pair<Connection, Connection> Connections() {
        const std::lock_guard lock(m_mutex);
        // The listener does not block, so this takes every waiting connection and then stops. They
        // come in the order the host made them, which keeps the deque sorted by age.
        for (int fd = 0; (fd = accept4(m_listener, nullptr, nullptr, kSocketFlags)) >= 0;) {
            m_connections.push_back(std::make_shared<Descriptor>(fd));
        }
        if (m_connections.empty()) return {};
        return {m_connections.front(), m_connections.back()};
    }

    void ForgetOldest() {
        // Read alone calls this, and Cable lets in one reader at a time. Write can only append, so
        // the front is still the connection that Read saw end.
        const std::lock_guard lock(m_mutex);
        m_connections.pop_front();
    }

    const fs::path m_path;
    const Descriptor m_listener{Checked(socket(AF_UNIX, SOCK_SEQPACKET | kSocketFlags, 0), "socket")};
    std::mutex m_mutex;
    std::deque<Connection> m_connections;
    Bytes m_input = Bytes(kLongestHostTransfer);
};

}  // namespace

std::shared_ptr<void> ClaimPort(Outlet& outlet) {
    // The folder is this process's own, so counting is claim enough.
    static std::atomic<int> next = kFirstFreePort;
    // Counting up gives each cable without a chosen port a different number, even when threads
    // make them at once.
    if (outlet.port == 0) outlet.port = next++;
    return nullptr;
}

std::unique_ptr<Endpoint> MakeEndpoint(Link link, const Outlet& outlet) {
    if (link == Link::kSerial) return std::make_unique<Terminal>(outlet);
    return std::make_unique<PacketSocket>(outlet);
}

}  // namespace zo::test
