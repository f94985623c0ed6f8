/*
 * Compares the two listings of a CZoTwirlInfo, the one from Shown and the one from
 * ToPROMDispString, with text spelled out in full or in part. Numbers and Rows build the expected
 * columns from the ramps that SampleCharz stores, so a value in the wrong place shows up as a
 * wrong number. The cases cover a source, a plain and an extended sensor, a BRISKEL sensor and the
 * time line.
 */
#include <gmock/gmock.h>

#include <limits>
#include <string>

#include "tests/devmodel/charz_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zotwirlinfo.h"

namespace zo::test {
namespace {

using testing::AnyOf;
using testing::EndsWith;
using testing::HasSubstr;

/// The numbers first, first + 1, and so on, each with a blank for its sign and six decimals.
std::wstring Numbers(int first, int count) {
    // After the first number the gap is two blanks, a separator and the sign's place, so this
    // serves only for numbers that are not negative.
    std::wstring text;
    for (int i = 0; i < count; ++i) text += (i ? L"  " : L" ") + std::to_wstring(first + i) + L".000000";
    return text;
}

std::wstring Rows(int first) {
    // The PROM listing breaks a matrix into three rows, and the blanks stand in for the label in
    // front of the first row.
    const std::wstring next = L"\r\n           ";
    return Numbers(first, 3) + next + Numbers(first + 3, 3) + next + Numbers(first + 6, 3);
}

std::wstring PromListing(const CZoTwirlInfo& info) { return ShownBy(info, &CZoTwirlInfo::ToPROMDispString); }

TEST(CharzDisplay, ListsASource) {
    // The same identity word appears in two ways: 0x0102 alone as decimal 258, and with device
    // type 1 in the top byte as hexadecimal 1000102. CHAR shows matrix 2, the ramp from 20. The
    // PROM listing has neither time nor notes.
    const CZoTwirlInfo info = SampleCharz(ZODEV_SOURCE);
    EXPECT_EQ(Shown(info), L"SOURCE 258 SN-01234\r\nCHAR 2 " + Numbers(20, 9) + L"\r\nNCTY   " +
                               Numbers(40, 9) + L"\r\nAPRTUR " + Numbers(50, 6) +
                               L"\r\nFREQ   3 \r\nSRCTYPE 5 \r\nCURR 9 \r\nTTIME 0   \r\nNOTES abc");
    EXPECT_EQ(PromListing(info), L"1000102 SN-01234\r\nCHAR       " + Rows(20) + L"\r\n\r\nNCTY       " +
                                     Rows(40) + L"\r\n\r\nAPRTUR     " + Numbers(50, 6) +
                                     L"\r\nFREQ       3 \r\nSRCTYPE    5 \r\nCURR       9 \r\n");
}

TEST(CharzDisplay, ListsTheWindingsOfAnExtendedSensorOnly) {
    CZoTwirlInfo info = SampleCharz(ZODEV_SENSOR);
    info.SetTipOffset({1, -2, 3});
    // TTIME follows SENSTYPE directly, which proves that no winding lines come between them while
    // the sensor is not extended.
    EXPECT_THAT(Shown(info), HasSubstr(L"\r\nTIPOFF  1.000000 -2.000000  3.000000\r\n"
                                       L"CABLE 12 \r\n\r\nSENSTYPE 4 \r\nTTIME "));
    info.SetSensExtended(true);
    // Each SNS line holds one property for x, y and z, so R reads 1, 6, 11. The cable line starts
    // with the length as an integer, followed by R, L and C.
    EXPECT_THAT(PromListing(info),
                EndsWith(L"\r\nTIPOFF       1.000000  -2.000000   3.000000\r\n"
                         L"CABLE      12 \r\n\r\nSENSTYPE   4 \r\n"
                         L"SENS-EXT\r\nTRKTYPE    ab \r\nCALMODEL   7 \r\n"
                         L"WINDINGCHX\r\n"
                         L"SNS-R       1.000000E+00  6.000000E+00  1.100000E+01\r\n"
                         L"SNS-Ri      2.000000E+00  7.000000E+00  1.200000E+01\r\n"
                         L"SNS-Rv      3.000000E+00  8.000000E+00  1.300000E+01\r\n"
                         L"SNS-L       4.000000E+00  9.000000E+00  1.400000E+01\r\n"
                         L"SNS-C       5.000000E+00  1.000000E+01  1.500000E+01\r\n"
                         L"CABLECHX\r\n"
                         L"CBL-LENEX-R-L-C        12  1.600000E+01  1.700000E+01  1.800000E+01\r\n\r\n"));
}

TEST(CharzDisplay, ListsEveryFrequencyOfABriskelSensor) {
    CZoTwirlInfo info = SampleCharz(ZODEV_SENSOR);
    info.SetBK(true);
    // Product 1 and number 2, the two low bytes of 258, are repeated as decimal fields. Both
    // listings share this head with all four matrices, but the fourth coil lines are checked only
    // in the PROM listing.
    std::wstring head = L"SENSOR 258 SN-01234   001   002\r\nBK\r\n";
    std::wstring coils;
    for (int i = 0; i < 4; ++i) {
        head += L"CHAR " + std::to_wstring(i) + L" " + Numbers(10 * i, 9) + L"\r\n";
        coils += L"COIL4      " + std::to_wstring(i) + L" " + Numbers(70 + 3 * i, 3) + L"\r\n";
    }
    EXPECT_THAT(Shown(info), testing::StartsWith(head + L"\r\nNCTY   "));
    EXPECT_EQ(PromListing(info), head + L"\r\n\r\nNCTY       " + Rows(40) + L"\r\n\r\nTIPOFF     " +
                                     Numbers(60, 3) + L"\r\nCABLE      12 \r\n\r\n" + coils);
}

TEST(CharzDisplay, ShowsADateOnlyForATimeThatHasOne) {
    CZoTwirlInfo info;
    // This is 01:46:40 UTC on 9 September 2001, still the 8th in the Americas. Time zones shift
    // whole minutes, so the seconds and the year can be checked exactly.
    info.TwirlTime() = 1'000'000'000;

    // The day and the hour depend on the time zone.
    EXPECT_THAT(Shown(info), AnyOf(HasSubstr(L"TTIME 1000000000   Sat Sep  8 "),
                                   HasSubstr(L"TTIME 1000000000   Sun Sep  9 ")));
    EXPECT_THAT(Shown(info), EndsWith(L":40 2001\r\nNOTES "));

    // A time without a calendar date is shown as -1 with no date behind it, even when the stored
    // number is the largest long long.
    for (const long long time : {-1LL, std::numeric_limits<long long>::max()}) {
        info.TwirlTime() = time;
        EXPECT_THAT(Shown(info), EndsWith(L"TTIME -1   \r\nNOTES "));
    }
}

}  // namespace
}  // namespace zo::test
