// Characterizations in which no two fields are alike, as records and as bytes.
#pragma once

#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zotwirlinfo.h"

namespace zo::test {

// Nine consecutive values, equal to Ramp(a, 9) in bytes, so a swapped or shifted element is
// noticed.
inline CZoMat3x3 RampMatrix(float a) { return {a, a + 1, a + 2, a + 3, a + 4, a + 5, a + 6, a + 7, a + 8}; }

// The device type sits in the top byte above the number, and the serial number fills 16 bytes.
inline Bytes IdentityBytes(int devType) { return U32(devType << 24 | 0x0102) + Field("SN-01234", 16); }

inline CZoExtSensChx SampleChx() {
    CZoExtSensChx chx;
    // Numbered axis by axis, x from 1 to 5, y from 6 to 10 and z from 11 to 15, so the serialized
    // windings form one ramp.
    chx.WindingChx() = {.R{1, 6, 11}, .Ri{2, 7, 12}, .Rv{3, 8, 13}, .L{4, 9, 14}, .C{5, 10, 15}};
    chx.CableChx() = {.length = 12, .R = 16, .L = 17, .C = 18};
    return chx;
}

inline Bytes SampleChxBytes() { return Ramp(1, 15) + U32(12) + Ramp(16, 3); }

/// Neither extended nor BRISKEL, though it holds the values of both.
inline CZoTwirlInfo SampleCharz(eZoDevType devType) {
    CZoTwirlInfo info;
    info.SetDevInfo(CZoDevInfo(devType, 0x0102, "SN-01234"));
    // Matrices start at 0, 10, 20 and 30 and coils at 70, 73, 76 and 79, clear of the ramps from
    // 40, 50 and 60 below.
    for (int i = 0; i < 4; ++i) {
        const auto step = static_cast<float>(i);
        info.SetCharz(RampMatrix(10 * step), i);
        info.SetBK4thCoilCoefs({70 + 3 * step, 71 + 3 * step, 72 + 3 * step}, i);
    }
    info.SetNonConcety(RampMatrix(40));
    info.SetFSData({50.0, 51.0, 52.0, 53.0, 54.0, 55.0});
    info.SetFreqSet(3);
    info.SetSrcType(5);
    info.SetCurrLev(9);
    info.SetTipOffset({60, 61, 62});
    info.SetCableLen(12);
    info.SetSensorType(eZoSensType{4});
    info.SetPromTrkType(0xAB);
    info.SetCalModel(7);
    info.SetExtSensChx(SampleChx());
    info.SetNotes(L"abc");
    return info;
}

}  // namespace zo::test
