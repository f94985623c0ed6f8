// A command interface whose link reaches a device in memory, so that silence takes no time.
#pragma once

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "tests/support/bytes.h"
#include "tests/support/device.h"
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/transport/zocmmbase.h"

namespace zo::test {

/// A byte stream to a device, which must outlast it. A write is answered at once, and during continuous
/// output a read that finds nothing lets one frame period pass. In simulation the device is left alone.
class MemoryLink : public ZoCommBase {
public:
    MemoryLink(CZoCmdIF* owner, test::Device& device) : ZoCommBase(owner), m_device(device) {}
    ~MemoryLink() override { StopAllThreads(nullptr); }

    int Connected() override { return m_open; }

protected:
    int OpenCmd(CZoError*) override {
        m_open = !m_bSim;
        return TRUE;
    }

    int CloseCmd(CZoError*) override {
        m_open = false;
        const std::lock_guard lock(m_mutex);
        m_unread.clear();
        return TRUE;
    }

    int WriteCmd(void* command, unsigned long length, CZoError* err) override {
        if (!m_open) {
            CZoError::Set(err, ZOERR_WRITE);
            return FALSE;
        }
        const auto* const bytes = static_cast<const unsigned char*>(command);
        const std::lock_guard lock(m_mutex);
        for (const Bytes& transfer : m_device.Receive(Bytes(bytes, bytes + length))) Queue(transfer);
        return TRUE;
    }

    int ReadCmd(CZoStreamBuf* reply, unsigned long& count, CZoError* err, unsigned long timeoutMs) override {
        return ReadPieces(reply, count, err, timeoutMs, [](ZoCommBase& link, unsigned long, CZoError*, bool) {
            return static_cast<MemoryLink&>(link).NextPiece();
        });
    }

    int StartContCmd(void* command, unsigned long length, CZoError* err) override {
        return WriteCmd(command, length, err);
    }
    int StartPointCmd(void* command, unsigned long length, CZoError* err) override {
        return WriteCmd(command, length, err);
    }
    int StopContCmd(CZoError* err) override { return WriteStopAndDrain(L"MemoryLink", err); }

private:
    void Queue(const Bytes& transfer) {
        if (!transfer.empty()) m_unread.push_back(transfer);
    }

    Transfer NextPiece() {
        if (!m_open) return {0, ERROR_INVALID_HANDLE, L"ReadFile Error"};
        const std::lock_guard lock(m_mutex);
        if (m_unread.empty() && Cont()) Queue(m_device.Tick());
        if (m_unread.empty()) return {};

        Bytes& transfer = m_unread.front();
        const auto count = std::min<std::ptrdiff_t>(std::ssize(transfer), CZoCommBufferInfo::kCapacity);
        std::copy_n(transfer.begin(), count, m_ucRspBuf);
        transfer.erase(transfer.begin(), transfer.begin() + count);
        if (transfer.empty()) m_unread.pop_front();
        return {static_cast<unsigned long>(count)};
    }

    test::Device& m_device;
    std::atomic<bool> m_open = false;
    std::mutex m_mutex;
    std::deque<Bytes> m_unread;
};

/// Gives both types of connection a `MemoryLink`, and lets tests reach what a derived class can.
class MemoryCmdIF : public CZoCmdIF {
public:
    explicit MemoryCmdIF(Device& device) : m_device(device) {}
    ~MemoryCmdIF() { Disconnect(); }

    /// Opens a link and sends nothing.
    bool Open(eZoCommType type = ZOCNX_USB) {
        SetCnxType(type);
        m_pComm->Sim(IsSim());
        return m_pComm->Open(nullptr);
    }

    /// What the last serial link was made for, and how many links have been made.
    CZoSerialInfo serialOfLink;
    int linksMade = 0;

    using CZoCmdIF::BuildBinCmd;
    using CZoCmdIF::BuildCmd;
    using CZoCmdIF::BuildPureBinCmd;
    using CZoCmdIF::BuildStaCmd;
    using CZoCmdIF::CmdReadCurrentConfig;
    using CZoCmdIF::CommSendCmdNoResp;
    using CZoCmdIF::InitCmds;
    using CZoCmdIF::InitCmdStructs;
    using CZoCmdIF::InitializeConfig;
    using CZoCmdIF::ParseRTError;
    using CZoCmdIF::ProcessCmd;
    using CZoCmdIF::ProcessCmdExact;
    using CZoCmdIF::TestAsciiResp;

    using CZoCmdIF::m_bCont;
    using CZoCmdIF::m_cmdbuf;
    using CZoCmdIF::m_pComm;
    using CZoCmdIF::m_pcRspLetter;
    using CZoCmdIF::m_pnRspSize;
    using CZoCmdIF::m_pszCmdFmt;
    using CZoCmdIF::m_pszCmdLetters;
    using CZoCmdIF::m_strbuf;

protected:
    void AllocMpCommUSB() override {
        DelMpComm();
        m_pComm = std::make_unique<MemoryLink>(this, m_device);
        ++linksMade;
    }

    void AllocMpCommSer(const CZoSerialInfo& serial) override {
        serialOfLink = serial;
        AllocMpCommUSB();
    }

private:
    Device& m_device;
};

}  // namespace zo::test
