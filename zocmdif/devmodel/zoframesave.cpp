// The form in which clients keep frames in files. Stored files rely on it, so it must not change.
#include "zocmdif/devmodel/zoframe.h"
#include "zocmdif/foundation/zodebug.h"

int CZoSensorFrame::Serialize(CZoStreamBuf& buf, int writing) {
    if (!writing && buf.in_avail() <= 0) {
        ZoDebug::ZODOUT5("CZoSensorFrame::Serialize loading - strbuf empty!\n");
    }
    // The map goes before the values, because TransferValues asks it which values are there.
    const bool whole = zo::TransferAll(buf, writing, m_data, m_dataMap) && TransferValues(buf, writing);
    // A load that breaks off may leave old and new values mixed, so the station must not pass for
    // one with data.
    if (!whole && !writing) m_data = 0;
    return whole;
}

bool CZoSensorFrame::TransferValues(CZoStreamBuf& buf, bool writing) {
    bool whole = true;
    for (const zo::StoredValue& stored : zo::kStoredValues) {
        // A value whose bit is not set takes no room in the file, and on loading it keeps what it
        // held in memory.
        if (!whole || !Have(zo::ItemOf(stored.item).bit)) continue;
        zo::VisitValue(m_values, stored.item,
                       [&](auto& value) { whole = zo::TransferAll(buf, writing, value); });
    }
    return whole;
}

int CZoSysFrame::Serialize(CZoStreamBuf& buf, int writing) { return writing ? Save(buf) : Load(buf); }

bool CZoSysFrame::Save(CZoStreamBuf& buf) const {
    if (!zo::SerializeAll(buf, m_state.valid)) return false;
    if (!m_state.valid) return true;

    // StaCount would not do: it counts a station that reported twice as two.
    if (!zo::SerializeAll(buf, m_state.timestamp, CountOf(&CZoSensorFrame::Data))) return false;
    for (int index = 0; index < Size(); ++index) {
        CZoSensorFrame& station = *m_stations[index];
        // The index goes first because stations without data are left out. With data at 0 and 3,
        // the count 2 is followed by 0, its station, 3 and its station.
        if (station.Data() && !(zo::SerializeAll(buf, index) && station.Serialize(buf, true))) return false;
    }
    return true;
}

bool CZoSysFrame::Load(CZoStreamBuf& buf) {
    Clean();
    if (buf.in_avail() <= 0) ZoDebug::ZODOUT5("CZoSysFrame::Serialize loading - strbuf empty!\n");

    std::int32_t valid = 0;
    // The flag waits in a local until all stations are read, so a load that breaks off does not
    // mark the frame valid.
    if (!zo::ExtractAll(buf, valid) || (valid && !LoadStations(buf))) return false;
    m_state.valid = valid;
    return true;
}

bool CZoSysFrame::LoadStations(CZoStreamBuf& buf) {
    int count = 0;
    if (!zo::ExtractAll(buf, m_state.timestamp, count) || count < 0) return false;
    // The loop counts with staCount itself and relies on the Clean in Load to start it at zero.
    while (m_state.staCount < count) {
        int index = 0;
        if (!zo::ExtractAll(buf, index) || !HasIndex(index)) return false;
        if (!m_stations[index]->Serialize(buf, false)) return false;
        ++m_state.staCount;
        m_state.staMap = MapOf(&CZoSensorFrame::Data);
    }
    return true;
}
