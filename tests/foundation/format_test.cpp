/*
 * Checks that Format and FormatTo give the same text on either system, following the Windows rules
 * for sizes and for wide and narrow text. Each case formats values and compares the whole result,
 * as one conversion that reads the wrong size also spoils those after it. The last test changes
 * the locale of the process and sets it back.
 */
#include "zocmdif/foundation/zoformat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>

#include "zocmdif/foundation/zotypes.h"

namespace zo::test {
namespace {

TEST(Format, GivesIntegersTheirWindowsWidths) {
    EXPECT_EQ(Format("%d|%5d|%-5d|%05d|%+d|% d|%.3d", -7, 42, 42, -42, 1, 1, 5),
              "-7|   42|42   |-0042|+1| 1|005");
    EXPECT_EQ(Format("%x|%08X|%#x|%#x|%#.2x|%o", 255, 0xBEEF, 5, 0, 1, 8), "ff|0000BEEF|0x5|0|0x01|10");
    // The # flag adds a zero only where the digits do not already start with one: 8 is 10 in octal
    // and becomes 010, with %#.3o too.
    EXPECT_EQ(Format("%#o|%#o|%#.0o|%#.3o|%#.2o|%#05o", 8, 0, 0, 8, 8, 8), "010|0|0|010|010|00010");
    // A long counts as 32 bits even where it has 8 bytes, so -1 gives eight f's.
    EXPECT_EQ(Format("%ld|%lx|%lu", -1L, -1L, -1L), "-1|ffffffff|4294967295");
    EXPECT_EQ(Format("%lld|%I64x|%hd", std::numeric_limits<long long>::min(), 1LL << 40, 0xFFFF),
              "-9223372036854775808|10000000000|-1");
}

// A conversion that left its argument behind would hand a number to the %s.
TEST(Format, KeepsInStepWithItsArguments) {
    EXPECT_EQ(Format("%p|%I32d|%Iu|%td|%ws|%s", reinterpret_cast<void*>(0xBEEF), -1, std::size_t{1} << 32,
                     std::ptrdiff_t{-2}, L"wide", "end"),
              "000000000000BEEF|-1|4294967296|-2|wide|end");
}

TEST(Format, WritesFloats) {
    EXPECT_EQ(Format("%f|%+0*.*f|% 10.4f|%-6.1f|", 1.5, 9, 5, -2.25, 3.0, 0.5),
              "1.500000|-02.25000|    3.0000|0.5   |");
    EXPECT_EQ(Format("%.2e|%E|%g|%g", 12345.0, 0.5, 0.25, 1e10), "1.23e+04|5.000000E-01|0.25|1e+10");
    // Infinity is padded with spaces despite the 0 flag.
    EXPECT_EQ(Format("%+09.5f", std::numeric_limits<double>::infinity()), "     +inf");
    EXPECT_EQ(Format("%#g|%#g|%#.3g|%#g|%#.1g|%#g|%#.0e|%#.0f|%#g", 0.25, 1e10, 12345.0, 0.0001, 5.0, 0.0,
                     3.0, 2.0, -std::numeric_limits<double>::infinity()),
              "0.250000|1.00000e+10|1.23e+04|0.000100000|5.|0.00000|3.e+00|2.|-inf");
    EXPECT_EQ(Format("%.0f", 1e308).size(), 309U);
}

TEST(Format, TakesTextOfTheWidthThatWindowsDoes) {
    // In a wide format %s is wide and %S narrow; in a narrow format %s is narrow.
    EXPECT_EQ(Format(L"%s|%hs|%S|%ls|%c|%%", L"wide", "narrow", "other", L"long", L'x'),
              L"wide|narrow|other|long|x|%");
    EXPECT_EQ(Format("%s|%ls|%-3s|%3c", "narrow", L"wide", "a", 'b'), "narrow|wide|a  |  b");
    EXPECT_EQ(Format(L"%s|%hs|%", static_cast<wchar_t*>(nullptr), "100%d"), L"(null)|100%d|");

    const char unterminated[] = {'a', 'b'};
    // The array has no terminating zero, so the precision must also stop the reading.
    EXPECT_EQ(Format(L"%.*hs", 2, unterminated), L"ab");
}

TEST(Format, CutsWhatDoesNotFitAndSaysSo) {
    wchar_t text[5];
    // The result is the full length, 6 for "123456", while the array takes four characters and the
    // zero.
    EXPECT_EQ(FormatTo(text, L"%d%s", 12, L"3456"), 6U);
    EXPECT_STREQ(text, L"1234");
}

TEST(Format, KeepsTheDecimalPointUnderADecimalComma) {
    // On POSIX systems putenv keeps the pointer itself, so the array must outlive the test.
    static char localeFolder[] = "LOCPATH=" ZO_TEST_LOCALES;
    putenv(localeFolder);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "German_Germany"));
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    CZo3Vector vector;
    EXPECT_TRUE(vector.Extract("1.5 0 -2.25"));
    EXPECT_EQ(CmdText(vector), "+01.50000,+00.00000,-02.25000");
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace zo::test
