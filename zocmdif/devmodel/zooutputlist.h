#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zocmdif/devmodel/zooutputdata.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

class CZoDevUTHParams;

namespace zo {

/// The most items that a tracker holds for a station.
inline constexpr int kMaxOutputItems = 20;

}  // namespace zo

/// The items that a station reports in each frame, in order, and where its position and attitude lie.
///
/// Of several position or attitude items, `Append` and `Extract` point at the last; `Insert`, `Remove` and
/// `UpdateIndices` at the first. The vector's own operations leave the offsets as they were.
class ZO_API CZoOutputList : public std::vector<eZoOutputData> {
public:
    /// The sizes behind the offsets, by code. They are the sizes in a frame, except that the unused codes
    /// below 100 count 4 bytes here; `CZoSensorFrame::FrameSize` gives the true size of a payload.
    static const std::array<std::uint32_t, ZODATA_NONE> m_dwDataSize;

    /// Position, Euler angles and a line end.
    CZoOutputList();

    /// Any code is kept. One outside `m_dwDataSize` counts no bytes.
    void Append(eZoOutputData item);

    // Positions count from 0. One outside the list changes nothing, and its item is `ZODATA_NONE`.
    void Insert(eZoOutputData item, int position);
    void Remove(int position);
    eZoOutputData ItemAt(int position) const;

    /// The first position of the item, or -1.
    int FindItem(eZoOutputData item) const;

    /// Removes every item.
    void Empty();
    void UpdateIndices();

    static int IsPosData(eZoOutputData item) {
        return item == ZODATA_POSITION || item == ZODATA_POSITION_EXT;
    }
    static int IsAttData(eZoOutputData item) { return item >= ZODATA_EULER && item <= ZODATA_QUATERNION; }

    /// A block of `zo::kMaxOutputItems` words: the items, then -1 and zeros if there is room. A short read
    /// keeps the items that came before it. A list that does not fit is refused before anything is written.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

    /// Replaces the text with the codes, as in 2,4,1.
    void ToCmdString(std::string& text) const;

    int PosIndex = -1;                    ///< Byte offset of the position in the payload; -1 without one.
    int AttIndex = -1;                    ///< The same for the attitude.
    eZoOutputData AttType = ZODATA_NONE;  ///< The item at `AttIndex`; `ZODATA_NONE` for no attitude item.
    std::uint32_t FrameSize = 0;          ///< The sum of `m_dwDataSize` over the items.

private:
    void ResetIndices();
};

/// The bits of the word in which a KELMARDON keeps its output list.
enum eZoKDOutput : std::uint32_t {
    ZOKD_POSITION = 0x1,
    ZOKD_EULER = 0x2,
    ZOKD_QUATERNION = 0x4,
    ZOKD_DIRCOS = 0x8,
    ZOKD_PNO_MASK = 0xF,
    ZOKD_UTH_RAW = 0x10,
    ZOKD_UTH_CAL = 0x20,
    ZOKD_UTH_ADJ = 0x40,
    ZOKD_UTH_NORM = 0x80,
    ZOKD_UTH_SNR = 0x100,
    ZOKD_UTH_MASK = 0x1F0,
    ZOKD_ONE_FRAME = 0x200,  ///< A 1 in the UTH frame count, which has this bit and the seven above it.
};

struct KD_OUTPUT_DATA {
    std::uint32_t word = ZOKD_ONE_FRAME;  ///< Bits of `eZoKDOutput`.
};

/// A KELMARDON's output list, both as items and as the device's word.
///
/// The word fixes the order of the items and knows no separators, so a list that went through it may differ
/// from the one that was given. After changing the items, call `FromOutputList`.
class ZO_API CZoKDOutputList : public CZoOutputList, public KD_OUTPUT_DATA {
public:
    CZoKDOutputList() { FromOutputList(); }
    CZoKDOutputList(const CZoOutputList& list) : CZoOutputList(list) { FromOutputList(); }

    /// The copy's items are those of the word: what the tracker will report.
    CZoKDOutputList(const CZoKDOutputList& other);
    virtual ~CZoKDOutputList() = default;

    /// Leaves the word as it was.
    CZoKDOutputList& operator=(const CZoOutputList& list);
    CZoKDOutputList& operator=(const CZoKDOutputList&) = default;

    /// Makes the word from the items, with a UTH frame count of 1.
    void FromOutputList();

    /// Makes the items from the word. Of several UTH matrices only one is reported.
    void ToOutputList();

    /// Active parameters replace the whole list; their `ShowPno` gives the Euler angles without a position.
    void SetUTHParams(const CZoDevUTHParams& params);

    /// Fills all but the station.
    void GetUTHParams(CZoDevUTHParams& params) const;
    void ClearUTHParams();
    int UTHActive() const { return (word & ZOKD_UTH_MASK) != 0; }

    void Empty();

    /// The word alone. A short read leaves the list empty.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;
};

/// What a station reports while the tracker is in UTH mode.
class ZO_API CZoUTHOutputList : public CZoOutputList {
public:
    CZoUTHOutputList(const CZoDevUTHParams& params);
    virtual ~CZoUTHOutputList() = default;
};
