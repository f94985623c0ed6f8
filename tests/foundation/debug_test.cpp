/*
 * Checks the debug output and the log file by calling them and reading back what they left: debug
 * text through SZDebug, log text from the file on disk. The level, the ASCII switch and the global
 * log are static and outlive a test, so tests that change the level or the switch set them back at
 * their end. A log drops what is written before Open, and closing it adds the banner.
 */
#include "zocmdif/foundation/zodebug.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

#include "tests/support/bytes.h"

namespace zo::test {
namespace {

constexpr char kBanner[] = "\r\n===============Finished Logging================\r\n\r\n";

std::string Contents(const CLogFile& log) {
    // Binary mode keeps the \r\n pairs visible, and reading through a second handle shows only
    // what the log has flushed so far.
    std::ifstream file(std::filesystem::path(log.Filename()), std::ios::binary);
    return (std::ostringstream() << file.rdbuf()).str();
}

TEST(Debug, OutputsOnlyMessagesBelowTheLevel) {
    ZoDebug::ZODOUT("always %s", L"wide");
    // No number lies below the level here, so even 0 is dropped, while the unnumbered ZODOUT
    // passes.
    ZoDebug::ZODOUT0("silenced");
    ZoDebug::ZODOUTHEXBUF1("silenced", nullptr, 0);
    EXPECT_STREQ(ZoDebug::SZDebug(), L"always wide");

    ZoDebug::ZODSetLevel(6);
    ZoDebug::ZODOUT5(L"five %d", 5);
    ZoDebug::ZODOUT7(L"seven");
    // Each thread has its own debug text, so SZDebug still gives this thread's last message.
    std::thread([] { ZoDebug::ZODOUT("another thread's"); }).join();
    EXPECT_STREQ(ZoDebug::SZDebug(), L"five 5");

    errno = ENOENT;
    ZoDebug::ZODOUT_ERR5("open %d", 3);
    EXPECT_STREQ(ZoDebug::SZDebug(), L"open 3: No such file or directory\n");
    ZoDebug::ZODSetLevel(0);
}

TEST(Debug, DumpsBytesAsDataWithinItsBuffer) {
    // The prefix is data: its %s must come out as written and read no argument.
    ZoDebug::ZODOUTHEXBUF(L"%s", Bytes{0x01, 0xAB}.data(), 2);
    EXPECT_STREQ(ZoDebug::SZDebug(), L"%s 01 ab ");
    ZoDebug::ZODOUTASCBUF("rx", Text("%n").data(), 2);
    EXPECT_STREQ(ZoDebug::SZDebug(), L"rx %n\n");

    ZoDebug::ZODLogASCII(TRUE);
    ZoDebug::ZODOUTHEXBUF(L"wide", Text("A").data(), 1);
    EXPECT_STREQ(ZoDebug::SZDebug(), L"wide A");
    ZoDebug::ZODOUTHEXBUF("long", Zeros(5000).data(), 5000);
    EXPECT_EQ(std::wstring(ZoDebug::SZDebug()).size(), 2045U);
    ZoDebug::ZODLogASCII(FALSE);
}

TEST(Debug, ConvertsText) {
    // The two directions are not inverses: byte E9 widens to U+00E9, which goes back as the two
    // UTF-8 bytes C3 A9. The caller owns both arrays.
    EXPECT_STREQ(std::unique_ptr<wchar_t[]>(ZoDebug::MBToWS("a\xE9")).get(), L"a\u00E9");
    EXPECT_STREQ(std::unique_ptr<char[]>(ZoDebug::WSToMB(L"a\u00E9")).get(), "a\xC3\xA9");
}

TEST(LogFile, LiesBesideTheProgramUnlessItsNameSaysOtherwise) {
    wchar_t program[MAX_PATH];
    ASSERT_TRUE(GetModuleFileNameW(nullptr, program, MAX_PATH));
    EXPECT_EQ(ZoDebug::LogFile(), std::filesystem::path(program).replace_filename("ZOCMDIF.LOG"));
    EXPECT_STREQ(CLogFile(L"C:\\x.log").Filename(), L"C:\\x.log");
    EXPECT_STREQ(CLogFile(L"a.b").Filename(), L"a.b");
}

TEST(LogFile, FlushesByCountAndAppendsWhenAsked) {
    CLogFile log(L"flushing.LOG");
    log.Write(L"dropped");
    log.Open(2, FALSE, FALSE);
    log.Write(L"%d\n", 1);
    // This entry cannot trigger the flush; the next Write does, as the second that counts.
    log.WriteNoFlush(L"%s", L"2");
    EXPECT_EQ(Contents(log), "");
    log.Write(L"3");
    EXPECT_EQ(Contents(log), "1\r\n23");

    // Opening again first ends the old session with its banner, and the second Close below adds
    // none.
    log.Open(0, TRUE, FALSE);
    log.Write(L"4");
    log.Close();
    log.Close();
    EXPECT_EQ(Contents(log), std::string("1\r\n23") + kBanner + "4" + kBanner);
}

TEST(LogFile, TakesCheckedEntriesAndErrors) {
    ZoDebug::StartLog(0, FALSE, FALSE);
    ZoDebug::Log(L"%d|%hs\n", 7, "narrow");
    errno = ENOENT;
    ZoDebug::LogError("open %s", L"wide");
    ZoDebug::StopLog();
    EXPECT_EQ(Contents(ZoDebug::g_LogFile),
              std::string("7|narrow\r\nopen wide: No such file or directory\r\n ") + kBanner);
}

TEST(LogFile, KeepsTheStampedLinesOfTwoThreadsApart) {
    CLogFile log(L"threads.LOG");
    log.Open(0, FALSE, TRUE);
    const auto write = [&log](const wchar_t* text) {
        for (int i = 0; i < 100; ++i) log.Write(L"%s", text);
    };
    std::thread other(write, L"aaaa");
    write(L"bbbb");
    other.join();
    log.Close();

    const std::regex line(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d:\d{3} \t(aaaa|bbbb)\r\n)");
    // A line broken up by the other thread would not match and would stay in the text, so 200 bare
    // dots prove that all lines are whole.
    EXPECT_EQ(std::regex_replace(Contents(log), line, "."), std::string(200, '.') + kBanner);
}

}  // namespace
}  // namespace zo::test
