/*
 * Checks the bytes that the command builders leave in the host's command buffer, and the table of
 * formats, letters and reply sizes they work from. The tests call a builder on an in-memory host
 * and compare Built() with the expected bytes. The table has to be created and then filled before
 * a builder finds a format. A builder returns false for an id, a length or a block that it cannot
 * carry.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/support/memory_link.h"
#include "tests/support/scripted_device.h"

namespace zo::test {
namespace {

class Builders : public testing::Test {
protected:
    // Looks at the unread bytes without consuming them; the next successful build replaces them,
    // so only the newest command shows.
    Bytes Built() {
        const char* const bytes = host.m_cmdbuf.GetGPtr();
        return {bytes, bytes + host.m_cmdbuf.in_avail()};
    }

    ScriptedDevice device;
    MemoryCmdIF host{device};
};

Bytes BlockWithReturnsAt(std::size_t size, std::initializer_list<int> positions) {
    Bytes block(size, 'x');
    for (const int position : positions) block[position] = '\r';
    return block;
}

TEST_F(Builders, FindTheirCommandsInTheTable) {
    const struct {
        eZoCommand id;
        const char* format;
        const char* letters;
        char replyLetter;
        int replySize;
    } rows[] = {
        {ZOCMD_READ_FRAME_RATE, "R\r", "R", 0, -1},
        {ZOCMD_SET_FRAME_RATE, "R%d\r", "R", 0, 0},
        {ZOCMD_READ_FORMAT, "F\r", "F", 'F', -1},
        {ZOCMD_CLEAR_UTH, "@UTH0\r", "@UTH", '@', -1},
        {ZOCMD_SINGLE_PNO, "P", nullptr, 0, -1},
        {ZOCMD_START_CONT, "C\r", nullptr, 0, 0},
        {ZOCMD_STOP_CONT, "P", nullptr, 0, 0},
        {ZOCMD_SET_ECHO, "\x05%d\r", "\x05", 0, -1},
        {ZOCMD_VR_SET_INCREMENTS, ",%+09.5f,%+09.5f\r", "\x0E", 0, 0},
        {ZOCMD_KD_WHO_AM_I, "\x16", "\x16", 0, 256},
        {ZOCMD_KD_RESTART, "\x19", "\x19", 0, 0},
        {ZOCMD_KD_SET_SOURCE_FREQ, "\x06", "\x06", 0, 0},
        {static_cast<eZoCommand>(80), nullptr, nullptr, 0, 0},
        {ZOCMD_NONE, nullptr, nullptr, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_STREQ(host.m_pszCmdFmt.at(row.id), row.format);
        EXPECT_STREQ(host.m_pszCmdLetters.at(row.id), row.letters);
        EXPECT_EQ(host.m_pcRspLetter.at(row.id), row.replyLetter);
        EXPECT_EQ(host.m_pnRspSize.at(row.id), row.replySize);
    }
    EXPECT_EQ(host.m_pszCmdFmt.size(), 154U);
    // With 152 of 154 slots holding no reply letter, the F and @ rows above are the only two that
    // have one.
    EXPECT_EQ(std::ranges::count(host.m_pcRspLetter, 0), 152);
    for (int id = ZOCMD_KD_WHO_AM_I + 1; id < ZOCMD_NONE; ++id) {
        const bool mayBeEmpty = id == ZOCMD_KD_RESTART || id == ZOCMD_KD_SET_SOURCE_FREQ;
        EXPECT_EQ(host.m_pnRspSize[id], mayBeEmpty ? 0 : -1) << id;
    }

    // Station -1 is written as an asterisk, so both commands come out as the same three bytes.
    ASSERT_TRUE(host.BuildStaCmd(ZOCMD_VR_UNLAUNCH, -1));
    EXPECT_EQ(Built(), Text("\x0C*\r"));
    ASSERT_TRUE(host.BuildCmd(ZOCMD_VR_UNLAUNCH_ALL));
    EXPECT_EQ(Built(), Text("\x0C*\r"));
}

TEST_F(Builders, HaveNoCommandsBetweenBuildingTheTableAndFillingIt) {
    // Leaves null formats and zero sizes, where the filled table has 256 for this command; a
    // builder has to notice the null before printing with it.
    host.InitCmdStructs();
    EXPECT_EQ(host.m_pszCmdFmt[ZOCMD_READ_FRAME_RATE], nullptr);
    EXPECT_EQ(host.m_pnRspSize[ZOCMD_KD_WHO_AM_I], 0);
    EXPECT_FALSE(host.BuildCmd(ZOCMD_READ_FRAME_RATE));

    host.InitCmds();
    ASSERT_TRUE(host.BuildCmd(ZOCMD_READ_FRAME_RATE));
    EXPECT_EQ(Built(), Text("R\r"));
}

TEST_F(Builders, PutTheStationBetweenLettersAndValues) {
    const std::pair<int, const char*> cases[] = {{12, "H12,1,0,0\r"}, {0, "H0,1,0,0\r"}, {-1, "H*,1,0,0\r"}};
    for (const auto& [station, text] : cases) {
        ASSERT_TRUE(host.BuildStaCmd(ZOCMD_SET_HEMISPHERE, station, "1,0,0"));
        EXPECT_EQ(Built(), Text(text));
    }
}

TEST_F(Builders, TakeTextOfUpTo199Characters) {
    // Control byte, 197 characters and carriage return make 199; one more makes 200 and is
    // refused. The percent signs show that the text is inserted as it is and not read as a format.
    const std::string label(197, '%');
    ASSERT_TRUE(host.BuildCmd(ZOCMD_SET_LABEL, label.c_str()));
    EXPECT_EQ(Built(), Text("\x18" + label + "\r"));
    EXPECT_FALSE(host.BuildCmd(ZOCMD_SET_LABEL, (label + "x").c_str()));

    // "H1," and the carriage return take four places, which leaves 195 for the values.
    EXPECT_TRUE(host.BuildStaCmd(ZOCMD_SET_HEMISPHERE, 1, std::string(195, 'x').c_str()));
    EXPECT_FALSE(host.BuildStaCmd(ZOCMD_SET_HEMISPHERE, 1, std::string(196, 'x').c_str()));
}

TEST_F(Builders, RefuseAnIdWithoutAFormat) {
    // The table ends at 153, so 154 and -1 lie just outside it and must be caught before the
    // lookup.
    for (const int number : {80, 81, 153, 154, -1}) {
        SCOPED_TRACE(number);
        const auto id = static_cast<eZoCommand>(number);
        Bytes block = Text("data");
        EXPECT_FALSE(host.BuildCmd(id));
        EXPECT_FALSE(host.BuildStaCmd(id, 1));
        EXPECT_FALSE(host.BuildBinCmd(id, block.data(), block.size()));
        EXPECT_FALSE(host.BuildPureBinCmd(id, 1, block.data(), 4));
    }
}

TEST_F(Builders, FrameABinaryCommand) {
    // The length field tells where the payload ends, so carriage returns pass unchanged. 300 is
    // 0x012C and fills both bytes of that field.
    const Bytes payload(300, '\r');
    ASSERT_TRUE(host.BuildPureBinCmd(ZOCMD_KD_SET_CONFIG, 2, payload.data(), 300));
    EXPECT_EQ(Built(), Text("**\x02\x1A") + Zeros(2) + U16(300) + payload);
    ASSERT_TRUE(host.BuildPureBinCmd(ZOCMD_KD_WHO_AM_I, 0xFF, nullptr, 0));
    EXPECT_EQ(Built(), Text("**\xFF\x16") + Zeros(4));
}

TEST_F(Builders, ChainTheCarriageReturnsOfABlock) {
    // The leading byte holds the index of the first carriage return, and each return is
    // overwritten with the index of the next; 0xAB ends the chain. In the first case the returns
    // at 2 and 5 give 2, then 5, then 0xAB. Index 13 would itself be a carriage return, so 0xAA is
    // written in its place.
    const std::pair<const char*, Bytes> cases[] = {
        {"ab\rde\rgh", U8(2) + Text("ab") + U8(5) + Text("de") + U8(0xAB) + Text("gh")},
        {"none", U8(0xAB) + Text("none")},
        {"0123456789abc\r", U8(0xAA) + Text("0123456789abc") + U8(0xAB)},
        {"\r123456789abc\r\r", U8(0) + U8(0xAA) + Text("123456789abc") + U8(14) + U8(0xAB)},
    };
    for (const auto& [plain, escaped] : cases) {
        Bytes block = Text(plain);
        ASSERT_TRUE(host.BuildBinCmd(ZOCMD_VR_INSTALL, block.data(), block.size()));
        EXPECT_EQ(Built(), Text("I") + escaped + Text("\r"));
    }
    unsigned char byte = 0;
    EXPECT_FALSE(host.BuildBinCmd(ZOCMD_VR_INSTALL, &byte, 0));
    EXPECT_FALSE(host.BuildBinCmd(ZOCMD_VR_INSTALL, nullptr, 1));
}

TEST_F(Builders, LeaveABlockAloneThatTheChainCannotCarry) {
    for (const int position : {169, 170, 171, 172, 255, 256, 299}) {
        SCOPED_TRACE(position);
        const Bytes plain = BlockWithReturnsAt(300, {3, position, 200});
        // 170 and 171 are the values of the two marks 0xAA and 0xAB, and 256 and 299 do not fit in
        // a byte. The return at 3 comes before the bad one, so a refused block stays whole only if
        // nothing is left overwritten on failure.
        const bool fits = position == 169 || position == 172 || position == 255;
        Bytes block = plain;
        EXPECT_EQ(host.BuildBinCmd(ZOCMD_VR_INSTALL, block.data(), block.size()), fits);
        EXPECT_EQ(block == plain, !fits);
    }
}

}  // namespace
}  // namespace zo::test
