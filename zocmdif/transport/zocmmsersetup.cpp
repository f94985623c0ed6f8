// A serial port's line settings: making them, and showing them.

#include "zocmdif/devmodel/zoserialinfo.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/transport/zocmmreport.h"
#include "zocmdif/transport/zocmmser.h"

namespace {

constexpr DWORD kInputQueueSize = 3100;
constexpr DWORD kOutputQueueSize = 1024;
constexpr WORD kXonLimit = 2048;
constexpr WORD kXoffLimit = 512;
constexpr DWORD kWriteTimeoutMs = 500;

bool Succeeded(BOOL result, const wchar_t* step, CZoError* err) {
    if (result) return true;
    const DWORD error = GetLastError();
    ZoDebug::ZODOUT_ERR5("ZoCommSer::SetupSerComm - %s Result %d", step, static_cast<unsigned>(error));
    return zo::Refuse(err, ZOERR_CNX_CONFIG, error);
}

void SetLine(DCB& line, unsigned long baud, unsigned long parity) {
    line.BaudRate = baud;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fDsrSensitivity = FALSE;
    line.fTXContinueOnXoff = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    line.fAbortOnError = FALSE;
    line.XonLim = kXonLimit;
    line.XoffLim = kXoffLimit;
    line.ByteSize = zo::kSerialDataBits;
    line.Parity = static_cast<BYTE>(parity);
    line.StopBits = ONESTOPBIT;
}

void ShowStatus(const wchar_t* field, DWORD value) {
    ZoDebug::ZODOUT0("\t%s:\t%d\n", field, static_cast<unsigned>(value));
}

void ShowSetting(const wchar_t* declaration, int value, const wchar_t* meaning) {
    ZoDebug::ZODOUT0("%s = %2d  // %s\n", declaration, value, meaning);
}

}  // namespace

int ZoCommSer::SetupSerComm(void* port, CZoError* err) {
    ZoDebug::ZODOUT7("Entering ZoCommSer::SetupSerComm, this=%x, m_dwBaud=%d, m_dwParity=%d\r\n",
                     zo::Low32(this), static_cast<unsigned>(m_dwBaud), static_cast<unsigned>(m_dwParity));

    // With these a read gives what has come, or else waits for the first byte.
    COMMTIMEOUTS timeouts = {.ReadIntervalTimeout = MAXDWORD,
                             .ReadTotalTimeoutMultiplier = MAXDWORD,
                             .ReadTotalTimeoutConstant = kSerialTimeoutMs,
                             .WriteTotalTimeoutMultiplier = 0,
                             .WriteTotalTimeoutConstant = kWriteTimeoutMs};
    const bool ok =
        Succeeded(SetCommMask(port, EV_RXCHAR), L"Error in SetCommMask", err) &&
        Succeeded(SetupComm(port, kInputQueueSize, kOutputQueueSize), L"Error in SetupComm", err) &&
        ApplyLineSettings(port, err) && Succeeded(SetCommTimeouts(port, &timeouts), L"SetCommTimeouts", err);
    ZoDebug::ZODOUT7("Leaving ZoCommSer::SetupSerComm\r\n");
    return ok;
}

bool ZoCommSer::ApplyLineSettings(void* port, CZoError* err) {
    DCB line = {};
    line.DCBlength = sizeof line;
    if (!Succeeded(GetCommState(port, &line), L"Error in GetCommState", err)) return false;
    SetLine(line, m_dwBaud, m_dwParity);
    if (Succeeded(SetCommState(port, &line), L"Error in SetCommState dcb", err)) {
        return Succeeded(GetCommState(port, &line), L"SetCommState", err);
    }

    const DWORD error = GetLastError();
    ZoDebug::ZODOUT5("\r\nZoCommSer::SetupSerComm - Setting BaudRate to %d, Parity to %d\r\n",
                     static_cast<unsigned>(m_dwBaud), static_cast<unsigned>(m_dwParity));
    if (m_bLog) {
        ZoDebug::LogError("ZoCommSer::SetupSerComm - Error Port %s : %s SetCommState Result %d",
                          m_friendlyName, m_devicePath, static_cast<unsigned>(error));
        ZoDebug::Log(L"ZoCommSer::SetupSerComm - Error Port %s : %s Setting BaudRate to %d, Parity to %d",
                     m_friendlyName, m_devicePath, static_cast<unsigned>(m_dwBaud),
                     static_cast<unsigned>(m_dwParity));
    }
    return false;
}

void ZoCommSer::DumpComstat(void* port) {
    DWORD errors = 0;
    COMSTAT status = {};
    if (!ClearCommError(port, &errors, &status)) {
        return ZoDebug::ZODOUT_ERR5("DumpComstat - ClearCommError Error %d ",
                                    static_cast<unsigned>(GetLastError()));
    }

    ZoDebug::ZODOUT0("DumpComstat: CommError: %#x\n", static_cast<unsigned>(errors));
    ZoDebug::ZODOUT0("_COMSTAT:\n");
    ShowStatus(L"fCtsHold", status.fCtsHold);
    ShowStatus(L"fDsrHold", status.fDsrHold);
    ShowStatus(L"fRlsdHold", status.fRlsdHold);
    ShowStatus(L"fXoffHold", status.fXoffHold);
    ShowStatus(L"fXoffSent", status.fXoffSent);
    ShowStatus(L"fEof", status.fEof);
    ShowStatus(L"fTxim", status.fTxim);
    ShowStatus(L"cbInQue", status.cbInQue);
    ShowStatus(L"cbOutQue", status.cbOutQue);
}

void ZoCommSer::DumpDCB(const char* label, const _DCB& settings) {
    ZoDebug::ZODOUT0("%hs DCB\n", label ? label : "");
    ShowSetting(L"DWORD DCBlength", settings.DCBlength, L"bytes in this record");
    ShowSetting(L"DWORD BaudRate", settings.BaudRate, L"bits per second");
    ShowSetting(L"DWORD fBinary", settings.fBinary, L"no byte ends the input");
    ShowSetting(L"DWORD fParity", settings.fParity, L"parity is checked");
    ShowSetting(L"DWORD fOutxCtsFlow", settings.fOutxCtsFlow, L"output waits for CTS");
    ShowSetting(L"DWORD fOutxDsrFlow", settings.fOutxDsrFlow, L"output waits for DSR");
    ShowSetting(L"DWORD fDtrControl", settings.fDtrControl, L"how DTR is driven");
    ShowSetting(L"DWORD fDsrSensitivity", settings.fDsrSensitivity, L"input needs DSR");
    ShowSetting(L"DWORD fTXContinueOnXoff", settings.fTXContinueOnXoff, L"output goes on after we sent XOFF");
    ShowSetting(L"DWORD fOutX", settings.fOutX, L"output obeys XON and XOFF");
    ShowSetting(L"DWORD fInX", settings.fInX, L"input sends XON and XOFF");
    ShowSetting(L"DWORD fErrorChar", settings.fErrorChar, L"damaged bytes are replaced");
    ShowSetting(L"DWORD fNull", settings.fNull, L"zero bytes are dropped");
    ShowSetting(L"DWORD fRtsControl", settings.fRtsControl, L"how RTS is driven");
    ShowSetting(L"DWORD fAbortOnError", settings.fAbortOnError, L"an error ends all transfers");
    ShowSetting(L"DWORD fDummy2", settings.fDummy2, L"unused");
    ShowSetting(L"WORD wReserved", settings.wReserved, L"unused");
    ShowSetting(L"WORD XonLim", settings.XonLim, L"queued bytes at which XON goes out");
    ShowSetting(L"WORD XoffLim", settings.XoffLim, L"free bytes at which XOFF goes out");
    ShowSetting(L"BYTE ByteSize", settings.ByteSize, L"data bits");
    ShowSetting(L"BYTE Parity", settings.Parity, L"0 none, 1 odd, 2 even");
    ShowSetting(L"BYTE StopBits", settings.StopBits, L"0 one, 2 two");
    ShowSetting(L"char XonChar", settings.XonChar, L"the XON byte");
    ShowSetting(L"char XoffChar", settings.XoffChar, L"the XOFF byte");
    ShowSetting(L"char ErrorChar", settings.ErrorChar, L"stands in for a damaged byte");
    ShowSetting(L"char EofChar", settings.EofChar, L"marks the end of the input");
    ShowSetting(L"char EvtChar", settings.EvtChar, L"raises an event");
    ShowSetting(L"WORD wReserved1", settings.wReserved1, L"unused");
}
