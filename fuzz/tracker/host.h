#pragma once

#include "fuzz/tracker/hostile_tracker.h"
#include "zocmdif/cmdif/zocmdif.h"

namespace zo::fuzz {

/// The command interface with its real serial and USB links, whose device is a tracker in memory.
///
/// The program defines the system's calls for reading, writing and sleeping itself, ahead of the platform
/// layer, so nothing takes any time. One host lives at a time.
class Host : public CZoCmdIF {
public:
    explicit Host(HostileTracker& tracker);
    ~Host();

    bool IsListening() const { return m_bCont || m_bPoint; }
    int LinksDeleted() const { return m_linksDeleted; }

    /// Lets the library's threads work until they have ended or nothing is left to read, and ends them.
    void Settle();

private:
    void DelMpComm() override;
    void AllocMpCommUSB() override;
    void AllocMpCommSer(const CZoSerialInfo& serial) override;
    void AwaitWorkers(bool orPause);

    // A worker would swallow an exception from these. Here it ends the program.
    void OnAsyncFrame(CZoCommBufferInfo* slot) noexcept override { CZoCmdIF::OnAsyncFrame(slot); }
    void OnContFrame(CZoCommBufferInfo* slot, long long time) noexcept override {
        CZoCmdIF::OnContFrame(slot, time);
    }
    int InitializeConfig(CZoError* err) noexcept override { return CZoCmdIF::InitializeConfig(err); }

    int m_linksDeleted = 0;
};

}  // namespace zo::fuzz
