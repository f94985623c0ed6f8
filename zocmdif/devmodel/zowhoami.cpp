// The identity of a tracker within its configuration.
#include "zocmdif/devmodel/zowhoami.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr int kRecordSize = sizeof(_BINWHOAMI_STRUCT);
constexpr std::uint8_t kPlainTextSensors = 8;

bool IsPrintable(char character) { return character >= ' ' && character <= '~'; }

/// The record has one byte for a count.
std::uint8_t CountByte(unsigned int count) { return static_cast<std::uint8_t>(std::min(count, 0xFFU)); }

}  // namespace

void CZoDevConfig::ResetWho(int maxSensors) {
    SetLabel(zo::kDefaultLabel);
    zo::CopyText(m_whoText, "Unavailable");
    m_who = {};
    m_who.trackerType = ZOTRK_UNDETERMINED;
    SetMaxSensors(std::max(maxSensors, 0));

    // The next tracker may give no marker count, and its dump must not be read by that of the last one.
    m_markers.Resize(zo::kMarkerFrequencies);
}

void CZoDevConfig::SetMaxSensors(unsigned int count) {
    if (count == 0) return;
    m_who.maxSensors = CountByte(count);
    m_sensors.Resize(m_who.maxSensors);
}

void CZoDevConfig::VRSetMaxMarkers(unsigned int count) {
    if (count == 0) return;
    m_who.maxMarkers = CountByte(count);
    m_markers.Resize(m_who.maxMarkers);
}

void CZoDevConfig::SetLabel(const char* label) { zo::CopyText(m_label, label); }

void CZoDevConfig::SetWhoAmI(const char* text, int length) {
    if (text && length > 0) zo::CopyText(m_whoText, std::string_view(text, length));
}

void CZoDevConfig::SetBinWhoAmI(const _BINWHOAMI_STRUCT* who) {
    if (!who) return;
    m_who = *who;
    if (TrackerType() == ZOTRK_VIREL2) VRSetMaxMarkers(m_who.maxMarkers);
    SetMaxSensors(m_who.maxSensors);
}

int CZoDevConfig::ExtractTrkWhoAmI(CZoStreamBuf& buf) {
    char reply[kRecordSize + zo::kWhoAmITextSize] = {};
    const std::streamsize length = buf.sgetn(reply, sizeof reply);

    _BINWHOAMI_STRUCT who = m_who;
    const char* text = reply;
    if (IsPrintable(reply[0])) {
        who.maxSensors = kPlainTextSensors;
        who.trackerType = ZOTRK_CORVANE;
    } else {
        std::memcpy(&who, reply, kRecordSize);
        text += kRecordSize;

        // A simulated connection answers with nothing, and must not lose its sensors by that.
        if (length < kRecordSize && who.maxSensors == 0) who.maxSensors = m_who.maxSensors;
    }
    zo::CopyText(m_whoText, text);
    SetBinWhoAmI(&who);
    return TRUE;
}

int CZoDevConfig::SerializeTrkWhoAmI(CZoStreamBuf& buf) const {
    return SerializeTrkBinWho(buf) && zo::SerializeAll(buf, m_whoText);
}

int CZoDevConfig::ExtractTrkBinWho(CZoStreamBuf& buf) {
    _BINWHOAMI_STRUCT who{};
    if (!CZoTypeBase::ExtractValue(&who, buf, kRecordSize)) return FALSE;
    SetBinWhoAmI(&who);
    return TRUE;
}

int CZoDevConfig::SerializeTrkBinWho(CZoStreamBuf& buf) const {
    return CZoTypeBase::SerializeValue(&m_who, buf, kRecordSize);
}
