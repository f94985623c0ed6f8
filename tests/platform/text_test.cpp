/*
 * Checks conversions between wide text and the ANSI code page or UTF-8, and the texts of system
 * errors. Buffers start out filled with '#' where a test must see which characters were written. A
 * length of -1 means that the source ends at its null, which is then converted and counted too.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <numeric>
#include <string>

#include "tests/platform/helpers.h"

namespace zo::test {
namespace {

TEST(Text, EveryByteOfTheAnsiCodePageSurvivesARoundTrip) {
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), '\0');
    std::wstring wide(256, L'#');
    // The length is given because byte 0 is part of the data and would otherwise end the text.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes.data(), 256, wide.data(), 256), 256);
    // Bytes 7F to 82: 80 is the euro sign, while 81 has no character and maps to the code of the
    // same value.
    EXPECT_EQ(wide.substr(0x7F, 4), L"\x7F\u20AC\x81\u201A");
    EXPECT_EQ(wide.substr(0x9E, 3), L"\u017E\u0178\u00A0");

    std::string back(256, '#');
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.data(), 256, back.data(), 256, nullptr, nullptr), 256);
    EXPECT_EQ(back, bytes);
}

TEST(Text, ACharacterOutsideTheAnsiCodePageBecomesAQuestionMark) {
    char text[4];
    BOOL substituted = FALSE;
    // The count of 3 is 'a', '?' and the null.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\u4E41", -1, text, 4, nullptr, &substituted), 3);
    EXPECT_STREQ(text, "a?");
    EXPECT_TRUE(substituted);
}

TEST(Text, ConvertsUtf8OfEveryLength) {
    const wchar_t* wide = L"a\u00E9\u20AC\U0001F600";
    char text[16];
    // The characters take 1, 2, 3 and 4 bytes, and the null one more: 11.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr), 11);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, 16, nullptr, nullptr), 11);
    EXPECT_STREQ(text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");

    wchar_t back[16];
    // The count is left open because the last character takes one wchar_t or two, depending on the
    // platform.
    ASSERT_GT(MultiByteToWideChar(CP_UTF8, 0, text, -1, back, 16), 0);
    EXPECT_STREQ(back, wide);
    // E2 82 is the start of a three-byte character that 'z' cuts short. It becomes one replacement
    // character, 'z' survives, and FF becomes another.
    ASSERT_GT(MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82z\xFF", -1, back, 16), 0);
    EXPECT_STREQ(back, L"\uFFFDz\uFFFD");
}

TEST(Text, AConversionStopsAtTheEndOfItsBuffer) {
    wchar_t text[] = L"#####";
    EXPECT_EQ(ErrorOf(MultiByteToWideChar(CP_ACP, 0, "abcd", -1, text, 3)), ERROR_INSUFFICIENT_BUFFER);
    // The call fails, yet the three characters that fit are there, without a null behind them.
    EXPECT_STREQ(text, L"abc##");
    EXPECT_EQ(ErrorOf(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, text, 3)), ERROR_INVALID_PARAMETER);
}

TEST(Text, ErrorsHaveTexts) {
    wchar_t text[200];
    const auto format = [&](DWORD error, DWORD size) {
        return FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error, 0, text, size, nullptr);
    };
    const DWORD length = format(ERROR_ACCESS_DENIED, 200);
    EXPECT_EQ(std::wstring(text).size(), length);
    EXPECT_TRUE(std::wstring(text).ends_with(L".\r\n"));
    // The length leaves out the null, so a buffer of just that size is one character short.
    EXPECT_EQ(ErrorOf(format(ERROR_ACCESS_DENIED, length)), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(ErrorOf(format(0x2001FFFF, 200)), ERROR_MR_MID_NOT_FOUND);
    EXPECT_STREQ(_wcserror(ENOENT), L"No such file or directory");
}

}  // namespace
}  // namespace zo::test
