// What the fuzz targets of frames share.
#pragma once

#include <string>

#include "fuzz/input.h"
#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/devmodel/zoframe.h"

namespace zo::fuzz {

/// More than a station map has bits.
inline constexpr int kMostStations = 40;

inline void Display(CZoSysFrame& frame, CZoDevConfig& config) {
    std::wstring text;
    frame.ToDispString(text, true);
    frame.ToDispString(text, config, false, 0);
    frame.ToCSVString(text, config);
}

inline Bytes Saved(CZoSysFrame& frame) {
    CZoStreamBuf out;
    Require(frame.Serialize(out, true));
    return Written(out);
}

/// What a frame saves loads whole, with the same stations, and is saved as the same bytes again.
inline void RequireSavesFaithfully(CZoSysFrame& frame) {
    Bytes saved = Saved(frame);
    CZoStreamBuf in = Reading(saved);
    CZoSysFrame loaded(frame.Size());
    Require(loaded.Serialize(in, false) && in.in_avail() == 0);
    Require(loaded.StaMap() == frame.StaMap() && Saved(loaded) == saved);
}

}  // namespace zo::fuzz
