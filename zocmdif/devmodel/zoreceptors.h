// The fixed receptors of a VIREL tracker and their alignment.
//
// Receptor numbers count from 1, indexes from 0. A record belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "zocmdif/devmodel/zodevobjarray.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/foundation/zotypes.h"
#include "zocmdif/platform/export.h"

namespace zo {

inline constexpr int kMaxReceptors = 16;

/// The index of the anchor while no receptor is the anchor.
inline constexpr int kNoAnchor = -1;

}  // namespace zo

/// Which receptors the tracker has detected and which it has aligned. Bit 0 of a mask is receptor 1.
class ZO_API CZoVRAlignMap {
public:
    bool operator==(const CZoVRAlignMap& other) const {
        return m_detected == other.m_detected && m_aligned == other.m_aligned;
    }

    /// FALSE for a number that no receptor has.
    int IsDetected(int receptor) const;
    int IsAligned(int receptor) const;

    /// Also TRUE when nothing is detected.
    int AlignmentComplete() const { return m_detected == m_aligned; }

    unsigned short DetectedMask() const { return m_detected; }
    unsigned short AlignedMask() const { return m_aligned; }
    int DetectedCount() const { return m_detectedCount; }
    int AlignedCount() const { return m_alignedCount; }

    /// How many receptors are both detected and aligned.
    int CommonCount() const { return m_commonCount; }

    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_aligned, m_detected); }

protected:
    void SetCounts();

private:
    std::uint16_t m_detected = 0;
    std::uint16_t m_aligned = 0;
    int m_detectedCount = 0;
    int m_alignedCount = 0;
    int m_commonCount = 0;
};

/// One receptor. Assigning a pose changes its alignment alone.
class ZO_API CZoVRRcpCfg {
public:
    CZoVRRcpCfg& operator=(const CZoPnQt& alignment) {
        m_alignment = alignment;
        return *this;
    }
    CZoVRRcpCfg& operator=(const CZoPNO& alignment) { return *this = CZoPnQt(alignment); }

    const CZoPnQt& AlignPNQT() const { return m_alignment; }

    /// 0 until the tracker has been asked.
    int& CloseRangeMode() { return m_closeRangeMode; }
    int CloseRangeMode() const { return m_closeRangeMode; }

private:
    CZoPnQt m_alignment;
    int m_closeRangeMode = 0;
};

/// All receptors. Element r is receptor r + 1.
class ZO_API CZoVRRcpCfgArray : public DevObjArray<CZoVRRcpCfg> {
public:
    using DevObjArray::DevObjArray;

    /// The index of the receptor from which the others are measured, or `zo::kNoAnchor`.
    int& Anchor() { return m_anchor; }
    int Anchor() const { return m_anchor; }

    /// Whether the tracker was told to store the configuration.
    int& Stored() { return m_stored; }
    int Stored() const { return m_stored; }

    /// The criterion of automatic alignment; 0 until the tracker has been asked.
    int& MinSigIndex() { return m_minSigIndex; }
    int MinSigIndex() const { return m_minSigIndex; }

    CZoVRAlignMap& Map() { return m_map; }
    const CZoVRAlignMap& Map() const { return m_map; }

    /// Makes the first aligned receptor that lies at the origin, without rotation, the anchor.
    void FindAnchor();

    /// Both forget the anchor.
    void Empty();
    void Resize(int receptors);

    int ExtractAlignMap(CZoStreamBuf& buf) { return m_map.Extract(buf); }
    int SerializeAlignMap(CZoStreamBuf& buf) const { return m_map.Serialize(buf); }

    /// Reads records, headers included, to the end of the stream. Fails at one that is short or names a
    /// receptor that the array lacks; those before it stay read.
    int ExtractAlignments(CZoStreamBuf& buf, int trace);

private:
    int m_anchor = zo::kNoAnchor;
    int m_stored = 0;
    CZoVRAlignMap m_map;
    int m_minSigIndex = 0;
};

/// A half-space, named by the axis that points into it.
enum eVRHemisphere : std::int32_t {
    ZOVRHEMI_NEG_Z = -3,
    ZOVRHEMI_NEG_Y = -2,
    ZOVRHEMI_NEG_X = -1,
    ZOVRHEMI_NONE = 0,
    ZOVRHEMI_POS_X = 1,
    ZOVRHEMI_POS_Y = 2,
    ZOVRHEMI_POS_Z = 3,
};

/// Where a run of the align mode starts.
class ZO_API CZoVRAlignParams {
public:
    CZoVRAlignParams(int anchor = 1, eVRHemisphere hemisphere = ZOVRHEMI_POS_X)
        : m_anchor(anchor), m_hemisphere(hemisphere) {}

    /// A receptor number, unlike the anchor of `CZoVRRcpCfgArray`.
    int& Anchor() { return m_anchor; }
    int Anchor() const { return m_anchor; }
    eVRHemisphere& Hemisphere() { return m_hemisphere; }
    eVRHemisphere Hemisphere() const { return m_hemisphere; }

    /// Appends a label such as "-Z", or nothing for a value that names no axis.
    void HemiDisplayString(std::string& text) const;

private:
    int m_anchor;
    eVRHemisphere m_hemisphere;
    [[maybe_unused]] int m_reserved = 0;
};
