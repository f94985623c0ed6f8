#pragma once

#include <cstdint>

#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/export.h"

/// Which signal matrix a station reports in UTH mode.
enum eZoUTHData : std::int32_t {
    ZOUTH_CALIBRATED = 0,
    ZOUTH_RAW = 1,
    ZOUTH_NORMALIZED = 2,
    ZOUTH_ADJUSTED = 3,
};

struct tagUTH_PARAMS {
    int active;
    int frames;
    eZoUTHData dataType;
    int station;
    std::uint32_t flags;
};

/// The flags of `tagUTH_PARAMS`.
namespace zo::uthbits {

inline constexpr BitField kShowPno{0, 1};
inline constexpr BitField kShowSNR{1, 1};

}  // namespace zo::uthbits

/// The settings of the UTH mode, in which a station reports the signals that its pose is computed from.
class ZO_API CZoDevUTHParams : public tagUTH_PARAMS {
public:
    CZoDevUTHParams() : CZoDevUTHParams(ZOUTH_ADJUSTED, 1, 1, 1) {}
    CZoDevUTHParams(eZoUTHData type, int frameCount, int showPno, int showSNR, int ofStation = 0,
                    int isActive = 0)
        : tagUTH_PARAMS{isActive, frameCount, type, ofStation, 0} {
        ShowPno(showPno);
        ShowSNR(showSNR);
    }
    virtual ~CZoDevUTHParams() = default;

    eZoUTHData DataType() const { return dataType; }
    void DataType(eZoUTHData type) { dataType = type; }
    int Frames() const { return frames; }
    void Frames(int count) { frames = count; }

    /// Whether the pose and the signal-to-noise ratio come with the matrix.
    int ShowPno() const { return static_cast<int>(zo::uthbits::kShowPno.Get(flags)); }
    int ShowSNR() const { return static_cast<int>(zo::uthbits::kShowSNR.Get(flags)); }
    void ShowPno(int show) { flags = zo::uthbits::kShowPno.Put(flags, show != 0); }
    void ShowSNR(int show) { flags = zo::uthbits::kShowSNR.Put(flags, show != 0); }

    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, active, frames, dataType, station, flags); }
    int Serialize(CZoStreamBuf& buf) const {
        return zo::SerializeAll(buf, active, frames, dataType, station, flags);
    }

    /// The short form that a binary command takes. Only an `active` of exactly 1 switches the mode on.
    int SerializeForBinaryTNCmd(CZoStreamBuf& buf) const {
        return zo::SerializeAll(buf, active == 1 ? 1 : 0, dataType, frames);
    }
};
