#pragma once

#include <memory>
#include <string>

#include "zocmdif/platform/posix/internal/file.h"
#include "zocmdif/platform/posix/serial.h"

namespace zo::posix {

/// A terminal device in raw mode, for any thread. The operations give a system error.
class SerialPort : public File {
public:
    /// Null, with the last error set, on failure.
    static std::shared_ptr<SerialPort> Open(const std::string& path);

    SerialPort(Descriptor fd, const DCB& settings) : File(std::move(fd)), m_settings(settings) {}

    DWORD GetSettings(DCB& settings);
    DWORD SetSettings(const DCB& settings);
    DWORD SetTimeouts(const COMMTIMEOUTS& timeouts);
    DWORD GetTimeouts(COMMTIMEOUTS& timeouts);
    DWORD GetModemStatus(DWORD& status);
    DWORD GetQueueLengths(COMSTAT& status);
    DWORD Purge(DWORD flags);

    void OnClose() override;

protected:
    Outcome Receive(std::span<BYTE> room) override;
    Outcome Send(std::span<const BYTE> data) override;
    Deadline DeadlineOf(const Transfer& transfer) const override;

private:
    void SetModemLine(int line, bool on);

    DCB m_settings;
    COMMTIMEOUTS m_timeouts{};
};

}  // namespace zo::posix
