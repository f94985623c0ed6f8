// Lists, configurations and records that the tests of frames share.
#pragma once

#include <string>
#include <vector>

#include "tests/support/bytes.h"
#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/devmodel/zoframe.h"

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

/// Every sensor is enabled and reports these items.
inline CZoDevConfig SensorsReporting(int sensors, const Codes& codes) {
    CZoDevConfig config(sensors);
    config.SetStationMap((1UL << sensors) - 1);
    config.SetOutputDataList(ListOfCodes(codes), -1);
    return config;
}

/// `count` floats that rise by one from `first`.
inline Bytes RisingFloats(float first, int count) {
    Bytes bytes;
    for (int i = 0; i < count; ++i) bytes += F32(first + i);
    return bytes;
}

}  // namespace zo::test
