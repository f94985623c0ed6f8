#include <gmock/gmock.h>

#include "tests/support/memory_link.h"
#include "tests/support/scripted_device.h"

namespace zo::test {
namespace {

class Builders : public testing::Test {
protected:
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

TEST_F(Builders, PutTheStationBetweenLettersAndValues) {
    const std::pair<int, const char*> cases[] = {{12, "H12,1,0,0\r"}, {0, "H0,1,0,0\r"}, {-1, "H*,1,0,0\r"}};
    for (const auto& [station, text] : cases) {
        ASSERT_TRUE(host.BuildStaCmd(ZOCMD_SET_HEMISPHERE, station, "1,0,0"));
        EXPECT_EQ(Built(), Text(text));
    }
}

TEST_F(Builders, TakeTextOfUpTo199Characters) {
    const std::string label(197, '%');
    ASSERT_TRUE(host.BuildCmd(ZOCMD_SET_LABEL, label.c_str()));
    EXPECT_EQ(Built(), Text("\x18" + label + "\r"));
    EXPECT_FALSE(host.BuildCmd(ZOCMD_SET_LABEL, (label + "x").c_str()));

    EXPECT_TRUE(host.BuildStaCmd(ZOCMD_SET_HEMISPHERE, 1, std::string(195, 'x').c_str()));
    EXPECT_FALSE(host.BuildStaCmd(ZOCMD_SET_HEMISPHERE, 1, std::string(196, 'x').c_str()));
}

TEST_F(Builders, RefuseAnIdWithoutAFormat) {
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
    const Bytes payload(300, '\r');
    ASSERT_TRUE(host.BuildPureBinCmd(ZOCMD_KD_SET_CONFIG, 2, payload.data(), 300));
    EXPECT_EQ(Built(), Text("**\x02\x1A") + Zeros(2) + U16(300) + payload);
    ASSERT_TRUE(host.BuildPureBinCmd(ZOCMD_KD_WHO_AM_I, 0xFF, nullptr, 0));
    EXPECT_EQ(Built(), Text("**\xFF\x16") + Zeros(4));
}

TEST_F(Builders, ChainTheCarriageReturnsOfABlock) {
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
        const bool fits = position == 169 || position == 172 || position == 255;
        Bytes block = plain;
        EXPECT_EQ(host.BuildBinCmd(ZOCMD_VR_INSTALL, block.data(), block.size()), fits);
        EXPECT_EQ(block == plain, !fits);
    }
}

}  // namespace
}  // namespace zo::test
