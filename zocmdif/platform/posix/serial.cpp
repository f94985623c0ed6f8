#include "zocmdif/platform/posix/serial.h"

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/serialport.h"

using namespace zo::posix;

namespace {

template <class Operation>
BOOL OnPort(HANDLE handle, Operation operation) {
    const auto file = Handles().Find<File>(handle);
    if (!file) return Fail(ERROR_INVALID_HANDLE);
    auto* port = dynamic_cast<SerialPort*>(file.get());
    return Report(port ? operation(*port) : ERROR_INVALID_FUNCTION);
}

DWORD Nothing(SerialPort&) { return ERROR_SUCCESS; }

}  // namespace

BOOL GetCommState(HANDLE port, DCB* settings) {
    return OnPort(port, [=](SerialPort& serial) { return serial.GetSettings(*settings); });
}

BOOL SetCommState(HANDLE port, DCB* settings) {
    return OnPort(port, [=](SerialPort& serial) { return serial.SetSettings(*settings); });
}

BOOL SetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts) {
    return OnPort(port, [=](SerialPort& serial) { return serial.SetTimeouts(*timeouts); });
}

BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts) {
    return OnPort(port, [=](SerialPort& serial) { return serial.GetTimeouts(*timeouts); });
}

BOOL SetCommMask(HANDLE port, DWORD) { return OnPort(port, Nothing); }

BOOL SetupComm(HANDLE port, DWORD, DWORD) { return OnPort(port, Nothing); }

BOOL GetCommModemStatus(HANDLE port, LPDWORD status) {
    return OnPort(port, [=](SerialPort& serial) { return serial.GetModemStatus(*status); });
}

BOOL PurgeComm(HANDLE port, DWORD flags) {
    return OnPort(port, [=](SerialPort& serial) { return serial.Purge(flags); });
}

BOOL ClearCommError(HANDLE port, LPDWORD errors, COMSTAT* status) {
    if (errors) *errors = 0;
    COMSTAT unwanted{};
    return OnPort(port,
                  [&](SerialPort& serial) { return serial.GetQueueLengths(status ? *status : unwanted); });
}
