// What passes between a link and its workers: commands on the way down, frames on the way up.
#pragma once

#include <algorithm>

#include "zocmdif/foundation/zoshared.h"
#include "zocmdif/platform/export.h"
#include "zocmdif/platform/win32.h"

class ZoCommBase;

/// One slot of a link's ring: whole records, back to back. What a client is shown of it stays valid until the
/// ring comes round to it again.
///
/// A worker of the link fills the slot and hands it up on its own thread; the client reads it later, through
/// the messages that the callbacks post. The flags are shared words because the USB link fills its slots on
/// one worker and hands them up on another.
class ZO_API CZoCommBufferInfo {
public:
    static constexpr unsigned long kCapacity = 2560;

    /// Undoes what a consumer did to `m_pBuf` and `m_pdwSize` while it walked the records.
    void RestoreMBuf() {
        m_pBuf = m_ucData;
        m_pdwSize = &m_dwSize;
    }

    int m_nIndex = -1;
    ZoCommBase* m_pOwner = nullptr;

    // Clients read these three through the address of the first, so they stay together and in this order.
    unsigned char* m_pBuf = m_ucData;
    unsigned long* m_pdwSize = &m_dwSize;
    unsigned long m_dwClientFrame = 0;

    unsigned char m_ucData[kCapacity] = {};
    unsigned long m_dwSize = 0;
    long long m_llTime = 0;              ///< Seconds since 1970.
    unsigned long m_dwFrameCounter = 0;  ///< In simulation only.
    unsigned char m_ucCmd = 0;           ///< The command letter of the last header that was checked.
    zo::SharedWord<int> m_bReady;        ///< Holds a whole block that has not been taken yet.
    zo::SharedWord<int> m_bOverflow;     ///< The reader needed the slot before its last block was taken.
    OVERLAPPED m_Overlapped = {};
};

/// The command that a worker is to send, in bytes of its own.
class ZO_API CZoCommCmdPacket {
public:
    static constexpr unsigned long kCapacity = 100;

    /// Takes no more than `kCapacity` bytes. (The plus copies the constant, which the DLL does not export.)
    CZoCommCmdPacket(ZoCommBase* owner, const void* command, unsigned long length, int point)
        : m_dwCmdLen(command ? std::min(length, +kCapacity) : 0), m_bPoint(point), m_pOwner(owner) {
        std::copy_n(static_cast<const unsigned char*>(command), m_dwCmdLen, m_ucCmdBytes);
    }
    CZoCommCmdPacket(const CZoCommCmdPacket&) = delete;
    CZoCommCmdPacket& operator=(const CZoCommCmdPacket&) = delete;

    unsigned char* m_pCmd = m_ucCmdBytes;
    unsigned long m_dwCmdLen;
    int m_bPoint;
    ZoCommBase* m_pOwner;
    unsigned char m_ucCmdBytes[kCapacity] = {};
};
