#pragma once

#include "zocmdif/platform/posix/types.h"

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;

/// Line settings. Rate, byte size, parity, stop bits, DTR and RTS reach the port, as far as it has them.
/// The rest is only remembered: there is no flow control.
struct _DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
using DCB = _DCB;

ZO_API BOOL GetCommState(HANDLE port, DCB* settings);
ZO_API BOOL SetCommState(HANDLE port, DCB* settings);

/// A read always ends with the first bytes that arrive; the time-outs say how long it waits for them.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

ZO_API BOOL SetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts);

/// The time-outs last set, as they were given; all 0 on a port that was given none.
ZO_API BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts);

constexpr DWORD EV_RXCHAR = 1;

// These two check the handle and change nothing.
ZO_API BOOL SetCommMask(HANDLE port, DWORD events);
ZO_API BOOL SetupComm(HANDLE port, DWORD inSize, DWORD outSize);

constexpr DWORD MS_CTS_ON = 0x10;
constexpr DWORD MS_DSR_ON = 0x20;
constexpr DWORD MS_RING_ON = 0x40;
constexpr DWORD MS_RLSD_ON = 0x80;

/// A port without modem lines reports them all off.
ZO_API BOOL GetCommModemStatus(HANDLE port, LPDWORD status);

constexpr DWORD PURGE_TXABORT = 1;
constexpr DWORD PURGE_RXABORT = 2;
constexpr DWORD PURGE_TXCLEAR = 4;
constexpr DWORD PURGE_RXCLEAR = 8;

ZO_API BOOL PurgeComm(HANDLE port, DWORD flags);

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD cbInQue;
    DWORD cbOutQue;
};

/// Gives the lengths of the two queues. Errors and flags are always 0.
ZO_API BOOL ClearCommError(HANDLE port, LPDWORD errors, COMSTAT* status);
