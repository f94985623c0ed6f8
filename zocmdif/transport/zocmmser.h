#pragma once

#include <list>
#include <optional>
#include <string>

#include "zocmdif/platform/export.h"
#include "zocmdif/platform/win32.h"
#include "zocmdif/transport/zocmmbase.h"

/// One COM port that is present.
struct SSerPortInfo {
    std::wstring strDevPath;   ///< What `CreateFileW` opens.
    std::wstring strPortName;  ///< Such as COM3.
    std::wstring strFriendlyName;
    BOOL bUSB = FALSE;  ///< The description begins with "USB".
    std::wstring strDevDesc;
};

/// The link to a tracker on a serial port, real or virtual: 8 data bits, one stop bit, no flow control.
class ZO_API ZoCommSer : public ZoCommBase {
public:
    /// The process's list of ports, or null. Another thread may replace it at any time, so prefer `Ports`.
    static std::list<SSerPortInfo>* g_pListSer;

    /// Makes the list anew. FALSE means that it may lack ports. Any thread may call these three.
    static int EnumPortsWdm();
    static void ClearPortsEnum();

    /// A copy of the list, or nothing when there is no list.
    static std::optional<std::list<SSerPortInfo>> Ports();

    /// The rate is in bits per second. Parity 0 is none, 1 odd and 2 even.
    ZoCommSer(CZoCmdIF* owner, int port, unsigned long baud, unsigned long parity);

    /// COM1 at 115200 without parity.
    explicit ZoCommSer(CZoCmdIF* owner);
    ~ZoCommSer() override;

    using ZoCommBase::Open;
    int Open(int port, unsigned long baud, unsigned long parity, CZoError* err);

    /// Has the next `Open` use this path. The name appears in the log.
    void SetPortName(const wchar_t* devicePath, const wchar_t* friendlyName);
    const wchar_t* DevicePath() const { return m_devicePath; }

    // A port's status and its line settings, as debug lines of level 0.
    static void DumpComstat(void* port);
    static void DumpDCB(const char* label, const _DCB& settings);

protected:
    int OpenCmd(CZoError* err) override;
    int CloseCmd(CZoError* err) override;
    int StartContCmd(void* command, unsigned long length, CZoError* err) override;
    int StartPointCmd(void* command, unsigned long length, CZoError* err) override;
    int StopContCmd(CZoError* err) override;

    using ZoCommBase::ParseBinaryHeader;
    virtual int ParseBinaryHeader(unsigned char* header, unsigned long* available, unsigned long& bodySize,
                                  unsigned char& command, CZoError* err);

    int SetupSerComm(void* port, CZoError* err);

    wchar_t m_devicePath[200] = {};
    wchar_t m_friendlyName[200] = {};
    int m_port = 0;
    unsigned long m_dwBaud = 0;
    unsigned long m_dwParity = 0;

private:
    void SelectPort(int port, unsigned long baud, unsigned long parity);
    bool OpenPort(CZoError* err);
    bool ApplyLineSettings(void* port, CZoError* err);
};
