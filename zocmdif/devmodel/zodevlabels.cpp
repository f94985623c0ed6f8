/*
 * Keeps a table of fixed-size labels and derives slot numbers by comparing text. A reply carries
 * labels and no numbers, so `Extract` first fills the table and then looks up the current and
 * start-up slots in it, and `Serialize` turns the start-up slot back into its label. The map
 * labels reuse the table, with label 0 worded for using no map.
 */
#include "zocmdif/devmodel/zodevlabels.h"

#include <cstring>
#include <span>

#include "zocmdif/devmodel/zodevobjarray.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr zo::Label kVacant = "***************";
constexpr zo::Label kNoMaps = "No Maps Loaded";
constexpr zo::Label kMapsOff = "Comp OFF";

bool IsSlot(eZoConfigSlot slot) { return slot >= ZOSLOT_0 && slot < zo::kConfigSlots; }

// Null matches nothing, not even another null.
bool SameLabel(const char* a, const char* b) { return a && b && std::strncmp(a, b, zo::kLabelSize) == 0; }

bool ExtractLabels(std::span<zo::Label> labels, CZoStreamBuf& buf) {
    return zo::TransferEach(labels, zo::ExtractLabel, buf);
}

}  // namespace

void CZoDevCfgLabels::InitLabels() {
    for (zo::Label& label : m_labels) zo::CopyText(label, kVacant);
    SetSlotLabel(zo::kDefaultLabel, ZOSLOT_0);
    // Slot 0 must have its label by now, because `Select` searches by text and the vacant label
    // would give `ZOSLOT_NONE`.
    Select(ZOSLOT_0);
    m_startupSlot = ZOSLOT_0;
}

const char* CZoDevCfgLabels::SlotLabel(eZoConfigSlot slot) const {
    return IsSlot(slot) ? m_labels[slot] : kVacant;
}

void CZoDevCfgLabels::SetSlotLabel(const char* label, eZoConfigSlot slot) {
    if (IsSlot(slot)) zo::CopyText(m_labels[slot], label);
}

int CZoDevCfgLabels::SlotVacant(eZoConfigSlot slot) const {
    return IsSlot(slot) && SameLabel(m_labels[slot], kVacant);
}

eZoConfigSlot CZoDevCfgLabels::FindSlot(const char* label) const {
    return SameLabel(label, kVacant) ? ZOSLOT_NONE : FirstSlotWith(label);
}

// Goes past `FindSlot`, which refuses the vacant label.
eZoConfigSlot CZoDevCfgLabels::FindVacantSlot() const { return FirstSlotWith(kVacant); }

void CZoDevCfgLabels::SetCurrentSlot(const char* label) {
    m_currentSlot = FindSlot(label);
    if (m_currentSlot != ZOSLOT_NONE) zo::CopyText(m_currentLabel, SlotLabel(m_currentSlot));
}

int CZoDevCfgLabels::Extract(CZoStreamBuf& buf) {
    zo::Label startup{};
    if (!ExtractLabel(m_currentLabel, buf) || !ExtractLabels(m_labels, buf) || !ExtractLabel(startup, buf)) {
        return FALSE;
    }
    // Both lookups search the new table, so they wait until all six labels are in. After a failed
    // read the slot numbers are the old ones, though some labels may already be new.
    m_currentSlot = FindSlot(m_currentLabel);
    m_startupSlot = FindSlot(startup);
    return TRUE;
}

int CZoDevCfgLabels::Serialize(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, m_currentLabel, m_labels) &&
           CZoTypeBase::SerializeValue(SlotLabel(m_startupSlot), buf, zo::kLabelSize);
}

int CZoDevCfgLabels::SerializeLabel(char* label, CZoStreamBuf& buf) {
    // The terminator goes into the caller's own buffer, which must be writable and hold 16 bytes.
    label[zo::kLabelSize - 1] = '\0';
    return CZoTypeBase::SerializeValue(label, buf, zo::kLabelSize);
}

eZoConfigSlot CZoDevCfgLabels::FirstSlotWith(const char* label) const {
    for (int slot = 0; slot < zo::kConfigSlots; ++slot) {
        if (SameLabel(m_labels[slot], label)) return static_cast<eZoConfigSlot>(slot);
    }
    return ZOSLOT_NONE;
}

void CZoDevMapLabels::ClearMapLabels() {
    m_count = 0;
    for (zo::Label& label : m_labels) zo::CopyText(label, "");
    UseNoMap(kNoMaps);
}

int CZoDevMapLabels::ExtractCount(CZoStreamBuf& buf) {
    int count = 0;
    const bool whole = zo::ExtractAll(buf, count);
    if (whole) m_count = count;

    // A failed read keeps the old count and words label 0 by it: 2 gives "Comp OFF", 0 gives "No
    // Maps Loaded" and empties labels 1 to 3.
    if (m_count == 0) {
        ClearMapLabels();
    } else {
        UseNoMap(kMapsOff);
    }
    return whole;
}

int CZoDevMapLabels::Extract(CZoStreamBuf& buf) {
    ExtractLabels(std::span(m_labels).subspan(1), buf);
    return TRUE;
}

int CZoDevMapLabels::Serialize(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, std::span(m_labels).subspan(1));
}

void CZoDevMapLabels::UseNoMap(const char* label) {
    zo::CopyText(m_labels[0], label);
    zo::CopyText(m_currentLabel, label);
}
