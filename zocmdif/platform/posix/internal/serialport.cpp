#include "zocmdif/platform/posix/internal/serialport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

#include "zocmdif/platform/posix/internal/failure.h"

namespace zo::posix {
namespace {

/// A port is opened with the speed it had, or this one if the table lacks it, and with bytes of 8 bits.
constexpr DWORD kUnlistedRate = 9600;
constexpr BYTE kOpeningByteSize = 8;

constexpr std::pair<DWORD, speed_t> kRates[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},   {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600}, {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};
constexpr std::pair<DWORD, tcflag_t> kByteSizes[] = {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}};
constexpr std::pair<DWORD, tcflag_t> kParities[] = {
    {NOPARITY, 0}, {ODDPARITY, PARENB | PARODD}, {EVENPARITY, PARENB}};
constexpr std::pair<DWORD, tcflag_t> kStopBits[] = {{ONESTOPBIT, 0}, {TWOSTOPBITS, CSTOPB}};
constexpr std::pair<DWORD, int> kModemLines[] = {
    {MS_CTS_ON, TIOCM_CTS}, {MS_DSR_ON, TIOCM_DSR}, {MS_RING_ON, TIOCM_RI}, {MS_RLSD_ON, TIOCM_CD}};

template <class Value, std::size_t N>
std::optional<Value> Translate(const std::pair<DWORD, Value> (&table)[N], DWORD key) {
    for (const auto& [candidate, value] : table) {
        if (candidate == key) return value;
    }
    return std::nullopt;
}

DCB SettingsOf(const termios& line) {
    DCB settings{};
    settings.DCBlength = sizeof settings;
    settings.BaudRate = kUnlistedRate;
    for (const auto& [rate, speed] : kRates) {
        if (speed == cfgetospeed(&line)) settings.BaudRate = rate;
    }
    settings.fBinary = TRUE;
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    settings.ByteSize = kOpeningByteSize;
    return settings;
}

DWORD Apply(const DCB& settings, int fd) {
    const auto speed = Translate(kRates, settings.BaudRate);
    const auto byteSize = Translate(kByteSizes, settings.ByteSize);
    const auto parity = Translate(kParities, settings.Parity);
    const auto stopBits = Translate(kStopBits, settings.StopBits);
    if (!speed || !byteSize || !parity || !stopBits) return ERROR_INVALID_PARAMETER;

    // All that is left at zero is processing that binary data must not get.
    termios line{};
    line.c_cflag = CREAD | CLOCAL | HUPCL | *byteSize | *parity | *stopBits;
    line.c_cc[VMIN] = 1;
    cfsetspeed(&line, *speed);
    if (tcsetattr(fd, TCSANOW, &line) == 0) return ERROR_SUCCESS;

    // A pseudo-terminal takes the rest but drops parity and byte size, which the C library reports as EINVAL.
    const bool framingDropped = errno == EINVAL && (*parity != 0 || *byteSize != CS8);
    return framingDropped ? ERROR_SUCCESS : ErrorFromErrno();
}

DWORD Check(int result) { return result == 0 ? ERROR_SUCCESS : ErrorFromErrno(); }

Outcome OutcomeOf(ssize_t count) {
    return count < 0 ? Outcome{ErrorFromErrno(), 0} : Outcome{ERROR_SUCCESS, static_cast<std::size_t>(count)};
}

Deadline TotalTimeout(DWORD perByte, DWORD constant, std::size_t size) {
    return perByte == 0 && constant == 0 ? kNever : DeadlineIn(perByte * size + constant);
}

}  // namespace

std::shared_ptr<SerialPort> SerialPort::Open(const std::string& path) {
    Descriptor fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    termios line{};
    if (!fd || tcgetattr(fd.Get(), &line) != 0) return Fail(ErrorFromErrno(), nullptr);
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return Fail(ERROR_ACCESS_DENIED, nullptr);

    const DCB settings = SettingsOf(line);
    if (const DWORD error = Apply(settings, fd.Get())) return Fail(error, nullptr);
    return std::make_shared<SerialPort>(std::move(fd), settings);
}

DWORD SerialPort::GetSettings(DCB& settings) {
    const std::lock_guard lock(m_mutex);
    settings = m_settings;
    return ERROR_SUCCESS;
}

DWORD SerialPort::SetSettings(const DCB& settings) {
    const std::lock_guard lock(m_mutex);
    if (const DWORD error = Apply(settings, m_fd.Get())) return error;
    SetModemLine(TIOCM_DTR, settings.fDtrControl != DTR_CONTROL_DISABLE);
    SetModemLine(TIOCM_RTS, settings.fRtsControl != RTS_CONTROL_DISABLE);
    m_settings = settings;
    return ERROR_SUCCESS;
}

DWORD SerialPort::SetTimeouts(const COMMTIMEOUTS& timeouts) {
    const std::lock_guard lock(m_mutex);
    m_timeouts = timeouts;
    return ERROR_SUCCESS;
}

DWORD SerialPort::GetTimeouts(COMMTIMEOUTS& timeouts) {
    const std::lock_guard lock(m_mutex);
    timeouts = m_timeouts;
    return ERROR_SUCCESS;
}

DWORD SerialPort::GetModemStatus(DWORD& status) {
    const std::lock_guard lock(m_mutex);
    int lines = 0;
    if (ioctl(m_fd.Get(), TIOCMGET, &lines) != 0 && errno != ENOTTY && errno != EINVAL) {
        return ErrorFromErrno();
    }
    status = 0;
    for (const auto& [flag, line] : kModemLines) {
        if (lines & line) status |= flag;
    }
    return ERROR_SUCCESS;
}

DWORD SerialPort::GetQueueLengths(COMSTAT& status) {
    const std::lock_guard lock(m_mutex);
    int in = 0;
    int out = 0;
    if (ioctl(m_fd.Get(), TIOCINQ, &in) != 0 || ioctl(m_fd.Get(), TIOCOUTQ, &out) != 0) {
        return ErrorFromErrno();
    }
    status = {};
    status.cbInQue = m_unread.size() + in;
    status.cbOutQue = out;
    return ERROR_SUCCESS;
}

DWORD SerialPort::Purge(DWORD flags) {
    Cancel([flags](const Transfer& transfer) {
        return (flags & (transfer.direction == Transfer::kRead ? PURGE_RXABORT : PURGE_TXABORT)) != 0;
    });

    const std::lock_guard lock(m_mutex);
    if (flags & PURGE_RXCLEAR) {
        m_unread = {};
        if (const DWORD error = Check(tcflush(m_fd.Get(), TCIFLUSH))) return error;
    }
    if (!(flags & PURGE_TXCLEAR)) return ERROR_SUCCESS;

    // A pseudo-terminal has no queue of its own: a flush would take back bytes that count as sent.
    int unsent = 0;
    if (const DWORD error = Check(ioctl(m_fd.Get(), TIOCOUTQ, &unsent))) return error;
    return unsent == 0 ? ERROR_SUCCESS : Check(tcflush(m_fd.Get(), TCOFLUSH));
}

/// A thread that is still polling keeps the terminal open a moment longer, and would keep the lock with it.
void SerialPort::OnClose() {
    flock(m_fd.Get(), LOCK_UN);
    File::OnClose();
}

Outcome SerialPort::Receive(std::span<BYTE> room) {
    const ssize_t count = read(m_fd.Get(), room.data(), room.size());
    const bool hungUp = count == 0;
    return hungUp ? Outcome{ERROR_DEVICE_NOT_CONNECTED, 0} : OutcomeOf(count);
}

Outcome SerialPort::Send(std::span<const BYTE> data) {
    return OutcomeOf(write(m_fd.Get(), data.data(), data.size()));
}

Deadline SerialPort::DeadlineOf(const Transfer& transfer) const {
    const auto& [interval, readPerByte, readConstant, writePerByte, writeConstant] = m_timeouts;
    if (transfer.direction == Transfer::kWrite) {
        return TotalTimeout(writePerByte, writeConstant, transfer.data.size());
    }
    if (interval == MAXDWORD && (readPerByte == 0 || readPerByte == MAXDWORD)) {
        return DeadlineIn(readConstant);
    }
    return TotalTimeout(readPerByte, readConstant, transfer.room.size());
}

/// The result is dropped because not every port has modem lines.
void SerialPort::SetModemLine(int line, bool on) { ioctl(m_fd.Get(), on ? TIOCMBIS : TIOCMBIC, &line); }

}  // namespace zo::posix
