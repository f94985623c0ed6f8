/*
 * Checks the byte images that CZoTwirlInfo writes for a PROM and reads back. Head and SensorImage
 * put together the expected bytes, and Sealed appends a checksum computed here, independently of
 * the tested class. Ordinary images go through SerializeForPROM and ExtractByType, BRISKEL images
 * through SerializeBKForPROM and ExtractBKByType with a frequency index. The marker block and
 * reserved space are tested at the end.
 */
#include <gtest/gtest.h>

#include "tests/devmodel/charz_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zotwirlinfo.h"

namespace zo::test {
namespace {

/// The bytes and their CRC-16/MAXIM-DOW, worked out bit by bit.
Bytes Sealed(const Bytes& bytes, int width) {
    // The register starts at 0 and is inverted at the end. Ordinary images store the 16-bit result
    // in four bytes, BRISKEL images in two.
    unsigned crc = 0;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return bytes + LittleEndian(crc ^ 0xFFFF, width);
}

Bytes Head(int devType) { return IdentityBytes(devType) + Ramp(20, 9) + Ramp(40, 9); }

// Identity and two matrices take 92 bytes, the tip 12, the cable word 4 and the zeros 16. The
// checksum therefore starts at byte 124 and the image ends at 128.
Bytes SensorImage(int cableWord) { return Sealed(Head(2) + Ramp(60, 3) + U32(cableWord) + Zeros(16), 4); }

TEST(PromImage, SourcesSensorsAndExtendedSensorsHaveTheirLayouts) {
    // 0x44C2 is the published check value of this CRC for these nine digits, so the helper is
    // proved before it is used to judge others.
    ASSERT_EQ(Sealed(Text("123456789"), 2), Text("123456789") + U16(0x44C2));

    CZoTwirlInfo extended = SampleCharz(ZODEV_SENSOR);
    extended.SetSensExtended(true);
    // 0xA3 is source type 5 in the top three bits and frequency 3 below. 0x1040C is cable length
    // 12, sensor type 4 in the next byte and the extended flag in bit 16. The extended image keeps
    // the whole 128-byte image, checksum included, and its second checksum covers all of that.
    const struct {
        CZoTwirlInfo info;
        Bytes image;
        std::size_t size;
    } cases[] = {
        {SampleCharz(ZODEV_SOURCE), Sealed(Head(1) + Ramp(50, 6) + U8(0xA3) + U8(9) + Zeros(6), 4), 128},
        {SampleCharz(ZODEV_SENSOR), SensorImage(0x040C), 128},
        {extended, Sealed(SensorImage(0x1040C) + Words({0xAB, 7}) + SampleChxBytes(), 4), 216},
    };
    for (const auto& [info, image, size] : cases) {
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(WrittenBy(info, &CZoTwirlInfo::SerializeForPROM), image);

        CZoTwirlInfo read;
        ASSERT_TRUE(ReadsAll(image, read, &CZoTwirlInfo::ExtractByType));
        EXPECT_TRUE(read == info);
        EXPECT_EQ(WrittenBy(read, &CZoTwirlInfo::SerializeForPROM), image);
        ExpectEveryCutFails(image, CZoTwirlInfo(), &CZoTwirlInfo::ExtractByType);
    }
}

TEST(PromImage, AWrongCrcIsAccepted) {
    Bytes image = SensorImage(0);
    // Byte 124 is the first of the checksum. Reading needs these bytes to be present but does not
    // compare them, so success says nothing about whether the data is intact.
    image[124] ^= 0xFF;
    CZoTwirlInfo info;
    EXPECT_TRUE(ReadsAll(image, info, &CZoTwirlInfo::ExtractByType));
}

TEST(PromImage, ABriskelImageHoldsOneFrequency) {
    // Index 1 picks the matrix from 10 and, for a sensor, the coil from 73, which comes before the
    // tip. The serial number is reduced to the number 1234.
    const Bytes head = Text("g") + U16(2) + U32(1234) + Ramp(10, 9) + Ramp(40, 9);
    EXPECT_EQ(WrittenBy(SampleCharz(ZODEV_SOURCE), &CZoTwirlInfo::SerializeBKForPROM, 1),
              Sealed(head + Ramp(50, 6), 2));
    EXPECT_EQ(WrittenBy(SampleCharz(ZODEV_SENSOR), &CZoTwirlInfo::SerializeBKForPROM, 1),
              Sealed(head + Ramp(73, 3) + Ramp(60, 3), 2));
}

TEST(PromImage, TheEndOfABriskelImageIsReadForBothKindsOfDevice) {
    // The last six floats are stored twice: as the aperture, and as fourth coil and tip. Whoever
    // uses the record must pick the fields that fit the device. The serial number is a signed
    // integer turned into text, and the checksum of 0 is accepted.
    const Bytes image = Text("x") + U16(0x8102) + U32(-77) + Ramp(100, 24) + U16(0);
    CZoTwirlInfo info = SampleCharz(ZODEV_SOURCE);
    ASSERT_TRUE(ReadsAll(image, info, &CZoTwirlInfo::ExtractBKByType, 3));
    EXPECT_EQ(info.DevInfo(), CZoDevInfo(0, 0x8102, "-77"));
    EXPECT_EQ(info.DevProd(), 0x81);
    EXPECT_EQ(info.Charz(3), RampMatrix(100));
    EXPECT_EQ(info.NonConcety(), RampMatrix(109));
    EXPECT_EQ(info.FSData(), CZoFSData(118, 119, 120, 121, 122, 123));
    EXPECT_EQ(info.BK4thCoilCoefs(3), CZo3Vector(118, 119, 120));
    EXPECT_EQ(info.TipOffset(), CZoPoint(121, 122, 123));
    ExpectEveryCutFails(image, CZoTwirlInfo(), &CZoTwirlInfo::ExtractBKByType, 3);
}

TEST(PromImage, AMarkerBlockOpensWithTheConfiguredTag) {
    CZoTwirlInfo info = SampleCharz(ZODEV_SOURCE);
    info.SetVIRELMarkerDefault();
    // The matrix is the marker default with 105, 82 and 68 on its diagonal, not the sample's ramp.
    // Frequency and source type still come from the record.
    EXPECT_EQ(
        WrittenBy(info, &CZoTwirlInfo::SerializeForVIRELMrk),
        Words({ZO_VIREL_MARKER_TAG, 0xA3}) + Field("SN-01234", 16) + Floats({105, 0, 0, 0, 82, 0, 0, 0, 68}));
}

TEST(PromImage, ReservedSpaceIsWrittenInBytesAndSkippedInWords) {
    CZoTwirlInfo info;
    // The same count means different lengths: 3 writes three bytes but skips three words, which is
    // twelve bytes.
    const auto write = [](const CZoTwirlInfo& record, CZoStreamBuf& buf) {
        return record.SerializeReserve(3, buf);
    };
    const auto skip = [](CZoTwirlInfo& record, CZoStreamBuf& buf) { return record.ExtractReserve(3, buf); };
    EXPECT_EQ(WrittenBy(info, write), Zeros(3));
    EXPECT_TRUE(ReadsAll(Zeros(12), info, skip));
    EXPECT_FALSE(ReadsAll(Zeros(11), info, skip));
}

}  // namespace
}  // namespace zo::test
