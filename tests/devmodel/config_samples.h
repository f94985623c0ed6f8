// Output lists and configurations, as records and as bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/bytes.h"
#include "zocmdif/devmodel/zodevconfig.h"

namespace zo::test {

/// Items by their numbers, so that the tests also hold the enumerators to them.
using Codes = std::vector<int>;

inline const Codes kEveryItem = {0,  1,  2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,
                                 14, 15, 100, 101, 102, 103, 104, 108, 109, 110, 111, 112, 113, 114};

inline CZoOutputList ListOfCodes(const Codes& codes) {
    CZoOutputList list;
    list.Empty();
    for (const int code : codes) list.Append(eZoOutputData{code});
    return list;
}

inline Codes CodesOf(const CZoOutputList& list) { return {list.begin(), list.end()}; }

/// The 20 slots of a list that has room for its end mark.
inline Bytes ListBlock(const Codes& codes) {
    Bytes block;
    for (const int code : codes) block += U32(code);
    block += U32(-1);
    block.resize(80);
    return block;
}

inline CZoDevConfig Tracker(std::uint8_t type, std::uint8_t sensors, std::uint8_t thirdByte = 0) {
    const _BINWHOAMI_STRUCT who{sensors, type, thirdByte, {}};
    CZoDevConfig config;
    config.SetBinWhoAmI(&who);
    return config;
}

/// Every sensor is enabled and reports these items.
inline CZoDevConfig SensorsReporting(int sensors, const Codes& codes) {
    CZoDevConfig config(sensors);
    config.SetStationMap((1UL << sensors) - 1);
    config.SetOutputDataList(ListOfCodes(codes), -1);
    return config;
}

}  // namespace zo::test
