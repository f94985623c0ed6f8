#pragma once

#include <cstdint>

#include "zocmdif/devmodel/zolabel.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

/// A place in which a tracker stores a configuration.
enum eZoConfigSlot : std::int32_t {
    ZOSLOT_NONE = -1,
    ZOSLOT_0 = 0,
    ZOSLOT_1 = 1,
    ZOSLOT_2 = 2,
    ZOSLOT_3 = 3,
};

namespace zo {

inline constexpr int kConfigSlots = 4;
inline constexpr Label kDefaultLabel = "Default";

}  // namespace zo

/// The labels of a tracker's stored configurations, and which of them is in use and loaded at start-up.
///
/// A tracker names slots by their labels, so of two slots with one label the first is meant. A label of 15
/// asterisks marks a vacant slot and names none.
class ZO_API CZoDevCfgLabels {
public:
    CZoDevCfgLabels() { InitLabels(); }

    /// As a new tracker has them: "Default" in slot 0, and the others vacant.
    void InitLabels();

    const char* CurrentLabel() const { return m_currentLabel; }
    eZoConfigSlot CurrentSlot() const { return m_currentSlot; }
    eZoConfigSlot StartupSlot() const { return m_startupSlot; }

    /// The labels of the four slots.
    const zo::Label* Labels() const { return m_labels; }

    /// A number that is no slot reads as 15 asterisks, but cannot be labelled and is not vacant.
    const char* SlotLabel(eZoConfigSlot slot) const;
    void SetSlotLabel(const char* label, eZoConfigSlot slot);
    int SlotVacant(eZoConfigSlot slot) const;

    /// The first such slot, or `ZOSLOT_NONE`.
    eZoConfigSlot FindSlot(const char* label) const;
    eZoConfigSlot FindVacantSlot() const;

    /// When the label names no slot, the current slot becomes `ZOSLOT_NONE` and the current label stays.
    void SetCurrentSlot(const char* label);
    void Select(eZoConfigSlot slot) { SetCurrentSlot(SlotLabel(slot)); }

    /// Six labels: the current one, those of the four slots, and the one for start-up.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

    /// One label, in a field of 16 bytes whatever length is passed. Both directions terminate the field.
    static int ExtractLabel(char* label, CZoStreamBuf& buf) { return zo::ExtractLabel(label, buf); }
    static int ExtractLabel(char* label, int /*length*/, CZoStreamBuf& buf) {
        return ExtractLabel(label, buf);
    }
    static int SerializeLabel(char* label, CZoStreamBuf& buf);

protected:
    zo::Label m_labels[zo::kConfigSlots]{};
    zo::Label m_currentLabel{};

private:
    eZoConfigSlot FirstSlotWith(const char* label) const;

    eZoConfigSlot m_currentSlot = ZOSLOT_0;
    eZoConfigSlot m_startupSlot = ZOSLOT_0;
};

/// The labels of a tracker's distortion maps. Maps are 1 to 3; label 0 stands for using none.
class ZO_API CZoDevMapLabels : public CZoDevCfgLabels {
public:
    CZoDevMapLabels() { ClearMapLabels(); }

    void ClearMapLabels();
    int Count() const { return m_count; }
    void SetMapCount(int count) { m_count = count; }

    /// Also words label 0 to suit the count and makes it the current label, even when the read fails.
    int ExtractCount(CZoStreamBuf& buf);

    /// Labels 1 to 3. A reply may hold fewer, so reading is always TRUE.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

private:
    void UseNoMap(const char* label);

    int m_count = 0;
};
