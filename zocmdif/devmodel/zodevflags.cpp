/*
 * Packs the switches, modes and station map into one atomic word, and keeps the frame rate in an
 * atomic of its own. Field setters go through `Set`, so threads that change different fields do
 * not undo each other's work.
 */
#include "zocmdif/devmodel/zodevflags.h"

#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr unsigned long kFirstEightStations = 0xFF;

}  // namespace

CZoDevFlags::CZoDevFlags()
    : CZoDevFlags(0, 0, 0, ZOSYNC_MODE0, ZOVERBOSITY_DEFAULT, ZOALG_NO_MAP, ZORATE_FULL, kFirstEightStations,
                  0, 1) {}

CZoDevFlags::CZoDevFlags(int spare, int binary, int metric, eZoSyncMode syncMode, eZoVerbosity verbosity,
                         eZoAlgorithm algorithm, eZoFrameRate frameRate, unsigned long stationMap, int echo,
                         int bufEnabled)
    : m_frameRate(frameRate) {
    Set(zo::flagbits::kSpare, spare);
    SetBinary(binary);
    SetUnits(metric);
    SetSyncMode(syncMode);
    SetVerbosity(verbosity);
    SetAlgorithm(algorithm);
    SetStationMap(stationMap);
    SetEcho(echo);
    SetBufEnabled(bufEnabled);
}

void CZoDevFlags::SetStationEnabled(int enable, int station) {
    // `Put` moves the station's bit up to where the map begins, at bit 10. A station outside 1 to
    // 16 has no bit, so the mask is zero and neither branch changes the word.
    const std::uint32_t bit = zo::flagbits::kStationMap.Put(0, zo::StationBit(station));
    if (enable) {
        m_word.fetch_or(bit);
    } else {
        m_word.fetch_and(~bit);
    }
}

int CZoDevFlags::Extract(CZoStreamBuf& buf) {
    std::uint32_t word = 0;
    if (!zo::ExtractAll(buf, word)) return FALSE;
    // Drops the top four bits, which belong to no field, and replaces all fields in one store.
    m_word = zo::flagbits::kUsedBits.Get(word);
    return TRUE;
}

int CZoDevFlags::Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_word.load()); }

void CZoDevFlags::Set(zo::BitField field, std::uint32_t value) {
    std::uint32_t word = m_word;
    // A failed exchange loads the current word into `word`, so the next try puts the field into
    // fresh data.
    while (!m_word.compare_exchange_weak(word, field.Put(word, value))) {
    }
}
