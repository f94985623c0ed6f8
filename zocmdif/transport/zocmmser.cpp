#include "zocmdif/transport/zocmmser.h"

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/transport/zocmmreport.h"

namespace {

constexpr int kDefaultPort = 1;
constexpr unsigned long kDefaultBaud = 115200;

}  // namespace

ZoCommSer::ZoCommSer(CZoCmdIF* owner, int port, unsigned long baud, unsigned long parity)
    : ZoCommBase(owner) {
    SelectPort(port, baud, parity);
}

ZoCommSer::ZoCommSer(CZoCmdIF* owner) : ZoCommSer(owner, kDefaultPort, kDefaultBaud, NOPARITY) {}

ZoCommSer::~ZoCommSer() { StopAllThreads(nullptr); }

int ZoCommSer::Open(int port, unsigned long baud, unsigned long parity, CZoError* err) {
    SelectPort(port, baud, parity);
    return ZoCommBase::Open(err);
}

void ZoCommSer::SelectPort(int port, unsigned long baud, unsigned long parity) {
    m_port = port;
    m_dwBaud = baud;
    m_dwParity = parity;
    zo::FormatTo(m_devicePath, L"\\\\.\\COM%d", m_port);
    zo::CopyText(m_friendlyName, m_devicePath);
}

void ZoCommSer::SetPortName(const wchar_t* devicePath, const wchar_t* friendlyName) {
    zo::CopyText(m_devicePath, devicePath);
    zo::CopyText(m_friendlyName, friendlyName);
}

int ZoCommSer::OpenCmd(CZoError* err) {
    ZoDebug::ZODOUT7("Entering ZoCommSer::OpenCmd this=%x, m_dwBaud=%d, m_dwParity=%d\r\n", zo::Low32(this),
                     static_cast<unsigned>(m_dwBaud), static_cast<unsigned>(m_dwParity));
    const bool opened = OpenPort(err);
    if (opened && m_bLog) {
        ZoDebug::Log(L"COM Port %s : %s Open : BaudRate %d, Parity %d", m_friendlyName, m_devicePath,
                     static_cast<unsigned>(m_dwBaud), static_cast<unsigned>(m_dwParity));
    }
    ZoDebug::ZODOUT7("Leaving ZoCommSer::OpenCmd this=%x, m_dwBaud=%d, m_dwParity=%d\r\n", zo::Low32(this),
                     static_cast<unsigned>(m_dwBaud), static_cast<unsigned>(m_dwParity));
    return opened;
}

bool ZoCommSer::OpenPort(CZoError* err) {
    const HANDLE port = CreateFileW(m_devicePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) return zo::Refuse(err, ZOERR_SERIAL_CREATE);
    m_hCnx = port;

    const auto hasModemStatus = [&] {
        DWORD lines = 0;
        if (GetCommModemStatus(port, &lines)) return TRUE;
        ZoDebug::ZODOUT5("CZoCmmSer::Connect - GetCommModemStatus failed\n");
        return zo::Refuse(err, ZOERR_SYSTEM);
    };
    if (SetupSerComm(port, err) && InitHandles(port, err) && hasModemStatus() && FlushComm(err)) return true;

    CZoError later;
    CloseCmd(&later);
    return false;
}

int ZoCommSer::CloseCmd(CZoError* err) {
    if (!FlushComm(err)) ZoDebug::ZODOUT5("Flushcomm failed!\n");
    return ZoCommBase::CloseCmd(err);
}

int ZoCommSer::StartContCmd(void* command, unsigned long length, CZoError* err) {
    return WriteCmd(command, length, err);
}

int ZoCommSer::StartPointCmd(void* command, unsigned long length, CZoError* err) {
    return StartContCmd(command, length, err);
}

int ZoCommSer::StopContCmd(CZoError* err) { return WriteStopAndDrain(L"ZoCommSer", err); }

int ZoCommSer::ParseBinaryHeader(unsigned char* header, unsigned long* available, unsigned long& bodySize,
                                 unsigned char& command, CZoError* err) {
    return ZoCommBase::ParseBinaryHeader(header, available, bodySize, command, err, FALSE);
}
