#pragma once

#include <cstdarg>
#include <cstdint>

#include "zocmdif/cmdif/zocommand.h"
#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/devmodel/zotwirlinfo.h"
#include "zocmdif/foundation/zoerrcodes.h"
#include "zocmdif/foundation/zostreambuf.h"

namespace zo {

/// One binary command of the KELMARDON with its arguments: what it sends, and what its reply does to the
/// host's records. Writing and reading need a known command with valid arguments.
class KdCommand {
public:
    /// Takes the arguments of `CZoCmdIF::CmdKD` without using up the list.
    KdCommand(eZoCommand id, va_list args, CZoDevConfig& config, CZoTwirlInfoArray& characterizations);

    bool IsKnown() const { return m_shape != nullptr; }

    /// False for a null address, or a station for which the host has no record.
    bool ArgumentsAreValid() const;

    unsigned char StationByte() const { return static_cast<unsigned char>(m_station); }
    bool WritePayload(CZoStreamBuf& payload) const;

    bool HasReplyPayload() const;
    bool IsAnsweredBy(unsigned char station) const;

    /// Stores what the tracker reports, and compares it with what was to be set.
    eZoErrCode ReadPayload(CZoStreamBuf& reply, unsigned long allStations) const;

    /// Keeps what a reply that `IsAnsweredBy` refuses may still be trusted with: the identity that
    /// another station reports goes into that station's record, where the host has one.
    void ReadStrayPayload(CZoStreamBuf& reply, unsigned char station) const;

    struct Shape;

private:
    template <class T>
    T& Record() const {
        return *static_cast<T*>(m_address);
    }
    CZoTwirlInfo& Characterization() const;
    CZoSensorCfg& Sensor() const;

    bool WriteCharz(CZoStreamBuf& payload) const;
    eZoErrCode ReadIdentity(CZoStreamBuf& reply) const;
    eZoErrCode ReadPromImage(CZoStreamBuf& reply) const;
    eZoErrCode ReadOutputList(CZoStreamBuf& reply) const;
    eZoErrCode ReadStationMap(CZoStreamBuf& reply, unsigned long allStations) const;
    eZoErrCode ReadBoresightReference(CZoStreamBuf& reply) const;
    eZoErrCode ReadByte(CZoStreamBuf& reply) const;

    eZoCommand m_id;
    const Shape* m_shape = nullptr;
    int m_station = 0;
    std::uint32_t m_value = 0;
    void* m_address = nullptr;
    CZoDevConfig& m_config;
    CZoTwirlInfoArray& m_characterizations;
};

}  // namespace zo
