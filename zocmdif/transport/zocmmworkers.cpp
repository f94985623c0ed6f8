// What each worker does, from its command to its last word.

#include <algorithm>
#include <optional>
#include <utility>

#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/transport/zocmmbase.h"
#include "zocmdif/transport/zoworker.h"

namespace {

// The slot of everything but continuous output.
constexpr int kReplySlot = 0;

constexpr DWORD kSimFramePeriodMs = 11;
constexpr DWORD kRetryPauseMs = 1000;

CZoCommCmdPacket& PacketOf(void* argument) { return *static_cast<CZoCommCmdPacket*>(argument); }

CZoCommBufferInfo& Emptied(CZoCommBufferInfo& slot) {
    slot.m_dwSize = 0;
    slot.m_bOverflow = FALSE;
    return slot;
}

}  // namespace

DWORD WINAPI ZoCommBase::ThreadCmd(void* packet) {
    CZoCommCmdPacket& command = PacketOf(packet);
    ZoCommBase& link = *command.m_pOwner;
    zo::Worker& self = *zo::Worker::Current();
    const zo::RaisedPriority priority;
    CZoError err;

    bool ok = link.WriteCmd(command.m_pCmd, command.m_dwCmdLen, &err);
    if (!ok) ZoDebug::ZODOUT5("ZoCommBase::ThreadCmd - WriteCmd failed\n");

    CZoCommBufferInfo& slot = Emptied(link.m_BufInfo[kReplySlot]);
    slot.m_ucCmd = command.m_pCmd[0];
    slot.m_dwSize = kUntilSilence;
    if (!link.ReadFrame(kReplySlot, &err, link.m_nAsyncFrames)) {
        ZoDebug::ZODOUT1("ZoCommBase::ThreadCmd - ReadFrame failed: %s\n", err.Parse());
        slot.m_ucCmd = command.m_pCmd[0];
        ok = false;
    }
    if (slot.m_dwSize == kUntilSilence) slot.m_dwSize = 0;

    if (!link.GiveUpDevice(self)) return 0;
    self.CallBack(
        [&] { ok ? link.PostAsyncFrame(kReplySlot, &err) : link.PostAsyncError(kReplySlot, &err); });
    return 0;
}

DWORD WINAPI ZoCommBase::ThreadSimCmd(void* packet) {
    CZoCommCmdPacket& command = PacketOf(packet);
    ZoCommBase& link = *command.m_pOwner;
    zo::Worker& self = *zo::Worker::Current();
    CZoError err;

    // The attempts leave the same trace in the log as a real request.
    CZoCommBufferInfo& slot = Emptied(link.m_BufInfo[kReplySlot]);
    if (!link.WriteCmd(command.m_pCmd, command.m_dwCmdLen, &err)) {
        ZoDebug::ZODOUT5("ZoCommBase::ThreadSimCmd - WriteCmd failed (as expected)\n");
    }
    if (!link.ReadFrame(kReplySlot, &err, 1)) {
        ZoDebug::ZODOUT5("ZoCommBase::ThreadSimCmd - ReadFrame failed (as expected): %s\n", err.Parse());
    }
    slot.m_ucCmd = command.m_pCmd[0];

    const int state = link.State();
    if (link.GiveUpDevice(self)) {
        self.CallBack([&] { link.PostAsyncFrame(kReplySlot, &err); });
    } else {
        ZoDebug::ZODOUT5("ZoCommBase::ThreadSimCmd - State != ZOCOMM_READY_ASYNC, %d\r\n", state);
    }
    return 0;
}

DWORD WINAPI ZoCommBase::ThreadReadCont(void* packet) {
    CZoCommCmdPacket& command = PacketOf(packet);
    ZoCommBase& link = *command.m_pOwner;
    zo::Worker& self = *zo::Worker::Current();
    CZoError err;

    const auto start = command.m_bPoint ? &ZoCommBase::StartPointCmd : &ZoCommBase::StartContCmd;
    const bool started = command.m_dwCmdLen == 0 || (link.*start)(command.m_pCmd, command.m_dwCmdLen, &err);
    if (started) {
        self.CallBack([&] { link.PostContStarted(&err); });
        ZoDebug::ZODOUT1("ZoCommBase::ThreadReadCont - Entering loop..\n");
        const zo::RaisedPriority priority;
        link.ContLoop();
        ZoDebug::ZODOUT1("ZoCommBase::ThreadReadCont - Out of loop..\n");

        // The stop itself succeeds, but the client must hear that the tracker may still be streaming.
        std::optional<CZoError> failure = std::exchange(link.m_stopFailure, std::nullopt);
        if (failure && !self.IsAborted()) self.CallBack([&] { link.PostAsyncError(kReplySlot, &*failure); });
    } else if (!self.IsAborted()) {
        ZoDebug::ZODOUT5("ZoCommBase::ThreadCmd - WriteCmd failed\n");
        Emptied(link.m_BufInfo[kReplySlot]).m_ucCmd = command.m_pCmd[0];
        self.CallBack([&] { link.PostAsyncError(kReplySlot, &err); });
    }

    // Even after a failed start the owner believes that output runs, until it stops it.
    link.GiveUpDevice(self, true);
    self.CallBack([&] { link.PostContStopped(&err); });
    return 0;
}

DWORD WINAPI ZoCommBase::ThreadSimCont(void* argument) {
    ZoCommBase& link = *static_cast<ZoCommBase*>(argument);
    zo::Worker& self = *zo::Worker::Current();
    CZoError err;

    self.CallBack([&] { link.PostContStarted(&err); });
    int index = 0;
    do {
        self.Pause(kSimFramePeriodMs);
        self.CallBack([&] { link.PostContFrame(index, 1, &err); });
        index = (index + 1) % kRingSize;
    } while (!self.IsStopped());
    ZoDebug::ZODOUT7("ZoCommBase::ThreadSimCont - Out of loop..\n");

    link.GiveUpDevice(self);
    self.CallBack([&] { link.PostContStopped(&err); });
    return 0;
}

DWORD WINAPI ZoCommBase::ThreadRestart(void* packet) {
    CZoCommCmdPacket& command = PacketOf(packet);
    ZoCommBase& link = *command.m_pOwner;
    zo::Worker& self = *zo::Worker::Current();
    CZoError err;

    const CZoCommBufferInfo& slot = Emptied(link.m_BufInfo[kReplySlot]);
    if (!link.m_bSim) {
        if (!link.WriteCmd(command.m_pCmd, command.m_dwCmdLen, &err)) {
            ZoDebug::ZODOUT5("ZoCommBase::ThreadRestart - WriteCmd failed\n");
        }
        while (link.m_bRun && !link.LookForCnx(kReplySlot, &err)) {
            self.Pause(kRetryPauseMs);
            ZoDebug::ZODOUT0("ZoCommBase::ThreadRestart no resp\r\n");
        }
        if (link.m_bRun) {
            ZoDebug::ZODOUTASCBUF(L"ZoCommBase::ThreadRestart - read: ", slot.m_ucData, slot.m_dwSize);
        }
    }
    if (link.GiveUpDevice(self)) self.CallBack([&] { link.PostAsyncCnxReady(kReplySlot, &err); });
    return 0;
}

DWORD WINAPI ZoCommBase::ThreadMonitor(void* packet) {
    ZoCommBase& link = *PacketOf(packet).m_pOwner;
    zo::Worker& self = *zo::Worker::Current();
    CZoError err;

    CZoCommBufferInfo& slot = Emptied(link.m_BufInfo[kReplySlot]);
    while (link.m_bRun && !link.m_bSim && slot.m_dwSize == 0) {
        CZoStreamBuf heard(slot.m_ucData, CZoCommBufferInfo::kCapacity, ZOSTREAM_WRITE);
        unsigned long count = CZoCommBufferInfo::kCapacity;
        const bool ok = link.ReadCmd(&heard, count, &err, kReplyTimeoutMs);
        slot.m_dwSize = std::min(count, CZoCommBufferInfo::kCapacity);
        if (!ok && count == 0) self.Pause(err == ZOERR_READ_TIMEOUT ? kSerialTimeoutMs : kRetryPauseMs);
    }
    if (link.GiveUpDevice(self)) self.CallBack([&] { link.PostAsyncFreeform(kReplySlot, &err); });
    return 0;
}

/// A tracker greets when it comes up, but is ready only once it also answers.
int ZoCommBase::LookForCnx(int index, CZoError* err) {
    if (!ReadFreeform(index, err)) return FALSE;
    const CZoCommBufferInfo& slot = m_BufInfo[index];
    ZoDebug::ZODOUTASCBUF(L"ZoCommBase::ThreadRestart - read: ", slot.m_ucData, slot.m_dwSize);
    return TestCnx((index + 1) % kRingSize, err);
}

int ZoCommBase::TestCnx(int index, CZoError* err) {
    unsigned char probe[] = {'\r', '\r'};
    if (WriteCmd(probe, sizeof probe, err)) return ReadFreeform(index, err);
    ZoDebug::ZODOUT5("ZoCommBase::TestCnx - WriteCmd failed\n");
    return FALSE;
}

int ZoCommBase::ReadFreeform(int index, CZoError* err) {
    CZoCommBufferInfo& slot = m_BufInfo[index];
    ReadExactCmd(slot.m_ucData, slot.m_dwSize, CZoCommBufferInfo::kCapacity, TRUE, err);
    return slot.m_dwSize != 0;
}
