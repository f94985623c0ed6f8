// A serial cable is a pseudo-terminal of the Linux below Wine, and a USB cable a named pipe under the name of
// the driver.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/support/endpoint.h"
#include "zocmdif/platform/win32.h"

#include <winternl.h>

extern "C" NTSTATUS NTAPI NtCreateSymbolicLinkObject(HANDLE* link, ACCESS_MASK access,
                                                     OBJECT_ATTRIBUTES* name, UNICODE_STRING* target);

namespace zo::test {
namespace {

using Handle = std::shared_ptr<void>;

Handle Own(HANDLE handle, const char* what) {
    if (!handle || handle == INVALID_HANDLE_VALUE) throw std::runtime_error(std::string(what) + " failed");
    return {handle, CloseHandle};
}

// Win32 cannot make a pseudo-terminal. But a program under Wine is a Linux process and can ask the kernel
// itself, which needs no helper process that could outlive the test. The numbers are those of x86-64.
namespace kernel {

enum Number {
    kRead = 0,
    kWrite = 1,
    kOpen = 2,
    kClose = 3,
    kPoll = 7,
    kIoctl = 16,
    kUnlink = 87,
    kSymlink = 88
};
enum Request : std::uint32_t {
    kGetLine = 0x5401,
    kSetLine = 0x5402,
    kGetSlave = 0x80045430,
    kLockSlave = 0x40045431
};
enum Event : std::int16_t { kReadable = 1, kWritable = 4 };
constexpr int kOpenFlags = 02 | 0400 | 04000 | 02000000;  // O_RDWR, O_NOCTTY, O_NONBLOCK, O_CLOEXEC

struct Line {
    std::uint32_t input, output, control, local;
    std::array<char, 20> characters;
};

template <typename A, typename B = int, typename C = int>
int Call(Number number, A first, B second = 0, C third = 0) {
    const auto word = [](auto value) { return (std::int64_t)value; };
    std::int64_t result = number;
    asm volatile("syscall"
                 : "+a"(result)
                 : "D"(word(first)), "S"(word(second)), "d"(word(third))
                 : "rcx", "r11", "memory");
    return static_cast<int>(result);
}

int Checked(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string(what) + " failed with " + std::to_string(-result));
    return result;
}

void Await(int fd, Event event) {
    struct {
        int fd;
        std::int16_t wanted, seen;
    } request{fd, event, 0};
    Call(kPoll, &request, 1, kPlugCheckMs);
}

}  // namespace kernel

class Terminal : public Endpoint {
public:
    explicit Terminal(const Outlet& outlet)
        : m_link(Prefix() + "/dosdevices/com" + std::to_string(outlet.port)) {
        using namespace kernel;
        m_master = Checked(Call(kOpen, "/dev/ptmx", kOpenFlags), "opening a terminal");
        const int unlocked = 0;
        int number = 0;
        Checked(Call(kIoctl, m_master, kLockSlave, &unlocked), "unlocking the terminal");
        Checked(Call(kIoctl, m_master, kGetSlave, &number), "naming the terminal");
        const std::string slavePath = "/dev/pts/" + std::to_string(number);
        m_slave = Checked(Call(kOpen, slavePath.c_str(), kOpenFlags), slavePath.c_str());
        MakeRaw();

        Call(kUnlink, m_link.c_str());  // A test that crashed leaves its link.
        Checked(Call(kSymlink, slavePath.c_str(), m_link.c_str()), m_link.c_str());
    }

    ~Terminal() override {
        kernel::Call(kernel::kUnlink, m_link.c_str());
        kernel::Call(kernel::kClose, m_slave);
        kernel::Call(kernel::kClose, m_master);
    }

    Bytes Read(const Plug& plugged) override {
        for (; plugged; kernel::Await(m_master, kernel::kReadable)) {
            const int count = kernel::Call(kernel::kRead, m_master, m_input.data(), m_input.size());
            if (count > 0) return {m_input.begin(), m_input.begin() + count};
        }
        return {};
    }

    bool Write(const Bytes& transfer, const Plug& plugged) override {
        for (std::span rest(transfer); plugged; kernel::Await(m_master, kernel::kWritable)) {
            const int count = kernel::Call(kernel::kWrite, m_master, rest.data(), rest.size());
            if (count > 0) rest = rest.subspan(count);
            if (rest.empty()) return true;
        }
        return false;
    }

private:
    static std::string Prefix() {
        const char* prefix = std::getenv("WINEPREFIX");
        if (!prefix) throw std::runtime_error("a serial cable needs WINEPREFIX");
        return prefix;
    }

    /// A fresh terminal echoes and translates.
    void MakeRaw() const {
        using namespace kernel;
        Line line{};
        Checked(Call(kIoctl, m_slave, kGetLine, &line), "reading the line settings");
        line.input = line.output = line.local = 0;
        Checked(Call(kIoctl, m_slave, kSetLine, &line), "changing the line settings");
    }

    const std::string m_link;
    int m_master = -1;
    int m_slave = -1;  // Held open, or the line would hang up whenever the host closes it.
    Bytes m_input = Bytes(kLongestHostTransfer);
};

/// One overlapped operation at a time on a pipe.
class Operation {
public:
    OVERLAPPED* Begin() {
        m_overlapped = {};
        m_overlapped.hEvent = m_event.get();
        return &m_overlapped;
    }

    /// Takes what the starting call returned. Gives the bytes transferred, or -1.
    int Finish(HANDLE pipe, BOOL started, const Endpoint::Plug& plugged) {
        if (!started && GetLastError() != ERROR_IO_PENDING) return -1;
        while (!started && WaitForSingleObject(m_event.get(), kPlugCheckMs) == WAIT_TIMEOUT) {
            if (!plugged) CancelIoEx(pipe, &m_overlapped);
        }
        DWORD count = 0;
        return GetOverlappedResult(pipe, &m_overlapped, &count, FALSE) ? static_cast<int>(count) : -1;
    }

private:
    const Handle m_event = Own(CreateEventW(nullptr, TRUE, FALSE, nullptr), "CreateEventW");
    OVERLAPPED m_overlapped{};
};

/// Each time the host opens the device it takes the oldest spare instance of the pipe. The oldest taken one
/// is read to its end, so that the host's last words keep their place, and the newest is written to.
class Pipe : public Endpoint {
public:
    explicit Pipe(const Outlet& outlet) {
        while (m_spares.size() < kSpares) m_spares.push_back(NewInstance());
        m_driverName = Alias(L"\\??\\" + std::wstring(outlet.driver.begin(), outlet.driver.end()),
                             L"\\Device\\NamedPipe\\" + m_name);
    }

    Bytes Read(const Plug& plugged) override {
        while (plugged) {
            const Handle host = Connections().first;
            if (!host) {
                Sleep(kOpenCheckMs);
                continue;
            }
            const BOOL started =
                ReadFile(host.get(), m_input.data(), kLongestHostTransfer, nullptr, m_read.Begin());
            const int count = m_read.Finish(host.get(), started, plugged);
            if (count > 0) return {m_input.begin(), m_input.begin() + count};
            if (count < 0) ForgetOldest();
        }
        return {};
    }

    bool Write(const Bytes& transfer, const Plug& plugged) override {
        const Handle host = Connections().second;
        if (!host) return false;
        const auto size = static_cast<DWORD>(transfer.size());
        const BOOL started = WriteFile(host.get(), transfer.data(), size, nullptr, m_write.Begin());
        return m_write.Finish(host.get(), started, plugged) >= 0;
    }

    bool HoldsUnreadBytes() const override { return false; }

private:
    // A host that opens the device more often than this before the cable's reader gets a turn finds it busy.
    static constexpr std::size_t kSpares = 64;
    static constexpr DWORD kOpenCheckMs = 5;

    static std::wstring UniqueName() {
        static std::atomic<int> count = 0;
        return L"zo-cable-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
    }

    /// DefineDosDeviceW does nothing under Wine.
    static Handle Alias(const std::wstring& name, const std::wstring& target) {
        UNICODE_STRING nameText, targetText;
        RtlInitUnicodeString(&nameText, name.c_str());
        RtlInitUnicodeString(&targetText, target.c_str());
        OBJECT_ATTRIBUTES attributes;
        InitializeObjectAttributes(&attributes, &nameText, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
        HANDLE link = nullptr;
        NtCreateSymbolicLinkObject(&link, GENERIC_ALL, &attributes, &targetText);
        return Own(link, "taking the driver name (does another test hold it?)");
    }

    static bool IsTaken(const Handle& instance) {
        return PeekNamedPipe(instance.get(), nullptr, 0, nullptr, nullptr, nullptr) ||
               GetLastError() == ERROR_BROKEN_PIPE;
    }

    Handle NewInstance() const {
        // With no room toward the host a write lasts until it is read, so transfers never merge.
        constexpr DWORD kRoomTowardHost = 0;
        return Own(
            CreateNamedPipeW((LR"(\\.\pipe\)" + m_name).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                             PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, PIPE_UNLIMITED_INSTANCES,
                             kRoomTowardHost, kLongestHostTransfer, 0, nullptr),
            "CreateNamedPipeW");
    }

    /// The oldest and the newest, or nulls.
    std::pair<Handle, Handle> Connections() {
        const std::lock_guard lock(m_mutex);
        for (; IsTaken(m_spares.front()); m_spares.pop_front()) {
            m_connections.push_back(m_spares.front());
            m_spares.push_back(NewInstance());
        }
        if (m_connections.empty()) return {};
        return {m_connections.front(), m_connections.back()};
    }

    void ForgetOldest() {
        const std::lock_guard lock(m_mutex);
        m_connections.pop_front();
    }

    const std::wstring m_name = UniqueName();
    std::mutex m_mutex;
    std::deque<Handle> m_spares;
    std::deque<Handle> m_connections;
    Operation m_read;
    Operation m_write;
    Bytes m_input = Bytes(kLongestHostTransfer);
    Handle m_driverName;
};

}  // namespace

std::shared_ptr<void> ClaimPort(Outlet& outlet) {
    if (outlet.port != 0) throw std::invalid_argument("under Wine a test cannot choose its port");
    for (outlet.port = kFirstFreePort;; ++outlet.port) {
        // A named object is made by one process only, and goes with it however it ends.
        const std::wstring name = L"zo-cable-com" + std::to_wstring(outlet.port);
        const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
        const bool isOurs = GetLastError() != ERROR_ALREADY_EXISTS;
        Handle claim = Own(event, "CreateEventW");
        if (isOurs) return claim;
    }
}

std::unique_ptr<Endpoint> MakeEndpoint(Link link, const Outlet& outlet) {
    if (link == Link::kSerial) return std::make_unique<Terminal>(outlet);
    return std::make_unique<Pipe>(outlet);
}

}  // namespace zo::test
