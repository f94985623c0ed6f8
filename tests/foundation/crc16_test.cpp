/*
 * Checks that the checksum doesn't depend on how the bytes are fed, and that data followed by its
 * own checksum brings the running value to zero.
 */
#include "zocmdif/foundation/crc16.h"

#include <gtest/gtest.h>

#include "tests/support/bytes.h"

namespace zo::test {
namespace {

TEST(Crc16, GivesThePublishedCheckValueHoweverItIsFed) {
    CZoCRC16 halves;
    halves.Calculate(Text("1234").data(), 4);
    halves.Calculate(Text("56789").data(), 5);
    EXPECT_EQ(halves.CurrentCRC(), 0x44C2);

    CZoStreamBuf buf;
    buf.sputn("123456789", 9);
    // The constructor must leave the stream unread, or Calculate below would find nothing.
    CZoCRC16 crc(buf);
    EXPECT_EQ(crc.CurrentCRC32(), 0x44C2U);
    EXPECT_EQ(crc.Calculate(buf), 0);
    EXPECT_EQ(crc.CurrentCRC(), 0x44C2);

    // The stream is used up now.
    EXPECT_EQ(crc.Calculate(buf), 0);
    // Each stream calculation starts afresh, so an empty one leaves the initial value.
    EXPECT_EQ(crc.CurrentCRC(), 0xFFFF);
}

TEST(Crc16, VerifiesSealedImagesAndNoDamagedOnes) {
    const std::pair<Bytes, decltype(&CZoCRC16::Verify)> cases[] = {
        {Text("abc") + U32(0x68C7), &CZoCRC16::Verify},
        {Text("abc") + U16(0x68C7), &CZoCRC16::Verify16},
    };
    for (const auto& [image, verify] : cases) {
        CZoCRC16 crc;
        EXPECT_TRUE((crc.*verify)(image.data(), image.size()));
        EXPECT_EQ(crc.CurrentCRC(), 0);
        // One byte is too short to hold a checksum.
        EXPECT_FALSE((crc.*verify)(image.data(), 1));
        for (std::size_t bit = 0; bit < 8 * image.size(); ++bit) {
            Bytes damaged = image;
            // Bit 10, for example, is bit 2 of byte 1.
            damaged[bit / 8] ^= 1 << bit % 8;
            EXPECT_FALSE((crc.*verify)(damaged.data(), damaged.size())) << bit;
        }
    }
}

}  // namespace
}  // namespace zo::test
