/*
 * Checks the stream buffer and the binary form of single values. Bytes are written first; SetupG
 * then makes them readable from the start, and SetupP begins a new round of writing. The buffer
 * either owns memory that grows or works in the caller's memory, where it must stop at the end.
 * SerializeValue and ExtractValue report through their result whether a value went through whole.
 */
#include "zocmdif/foundation/zostreambuf.h"

#include <gtest/gtest.h>

#include "tests/support/bytes.h"
#include "zocmdif/foundation/zotypebase.h"

namespace zo::test {
namespace {

// Copies what is left to read without moving the read position.
Bytes Readable(CZoStreamBuf& buf) { return {buf.GetGPtr(), buf.GetGPtr() + buf.in_avail()}; }

TEST(StreamBuf, MakesOnlyTheLatestRoundReadable) {
    CZoStreamBuf buf;
    buf.SetupG();
    EXPECT_EQ(buf.in_avail(), 0);

    buf.sputn("0123456789", 10);
    buf.SetupG();
    buf.SetupP();
    EXPECT_EQ(Readable(buf), Text("0123456789"));

    buf.sputn("abcd", 4);
    // Only the four new bytes may become readable, although "456789" still lies behind them.
    buf.SetupG();
    char bytes[10];
    EXPECT_EQ(buf.sgetn(bytes, 10), 4);
    EXPECT_EQ(buf.in_avail(), 0);
}

TEST(StreamBuf, KeepsItsBytesAndReadAreaWhileItGrows) {
    CZoStreamBuf buf;
    buf.sputn("head", 4);
    buf.SetupG();
    buf.BumpGPtr(1);
    const std::string tail(5000, 'x');
    // Growing must keep both the bytes and the read position. The tail becomes readable with the
    // next SetupG, which also goes back to the h.
    buf.sputn(tail.data(), std::ssize(tail));
    EXPECT_EQ(Readable(buf), Text("ead"));
    buf.SetupG();
    EXPECT_EQ(Readable(buf), Text("head" + tail));
}

TEST(StreamBuf, StaysInsideTheCallersMemory) {
    Bytes memory = Text("abcdef");
    CZoStreamBuf reader(memory.data(), memory.size(), ZOSTREAM_READ);
    EXPECT_EQ(Readable(reader), Text("abcdef"));
    reader.BumpGPtr(7);
    EXPECT_EQ(reader.in_avail(), 0);

    CZoStreamBuf writer(memory.data(), memory.data() + 5, ZOSTREAM_WRITE);
    EXPECT_TRUE(CZoTypeBase::SerializeValue(0x34333231, writer));
    // One of the five bytes is left, so the 5 is written and the call fails. The f lies outside
    // and must stay.
    EXPECT_FALSE(CZoTypeBase::SerializeValue(0x38373635, writer));
    EXPECT_EQ(writer.in_avail(), 0);
    EXPECT_EQ(memory, Text("12345f"));

    CZoStreamBufB both(memory.data(), 3);
    // This has no effect: x lands on the 1 of the first three bytes, and all three are readable
    // without SetupG.
    both.SetBuf(memory.data() + 3, 3);
    both.sputc('x');
    EXPECT_EQ(std::string(both.GetGPtr(), both.in_avail()), "x23");
}

TEST(TypeBase, StreamsValuesInTheirWindowsSizes) {
    CZoStreamBuf buf;
    ASSERT_TRUE(SerializeAll(buf, 0x12345678UL, -2L, short{-3}, 'A', 1.0F, 1.0, 0x0102030405060708LL));
    buf.SetupG();
    EXPECT_EQ(Readable(buf),
              (Bytes{0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 'A', 0, 0, 0x80, 0x3F, 0,
                     0,    0,    0,    0,    0,    0xF0, 0x3F, 8,    7,    6,    5,   4, 3, 2,    1}));

    // The start values are the opposite of what is expected, so an upper half left unset would
    // show where a long has 8 bytes. The -2 must be extended by its sign.
    unsigned long word = ~0UL;
    long negative = 0;
    ASSERT_TRUE(ExtractAll(buf, word, negative));
    EXPECT_EQ(word, 0x12345678UL);
    EXPECT_EQ(negative, -2);
}

TEST(TypeBase, AShortReadTakesWhatIsLeft) {
    Bytes memory = {0x01, 0x02};
    CZoStreamBuf buf(memory.data(), memory.size(), ZOSTREAM_READ);
    int value = 0x77665544;
    EXPECT_FALSE(CZoTypeBase::ExtractValue(value, buf));
    // The two bytes that were there replace the low half, and the upper half keeps its old value.
    EXPECT_EQ(value, 0x77660201);
    EXPECT_EQ(buf.in_avail(), 0);
}

TEST(TypeBase, DisplaysValuesAndBits) {
    std::wstring text;
    CZoTypeBase::ToDispString('\xFF', text, L"%d ");
    CZoTypeBase::ToDispString(static_cast<unsigned char>(0xFF), text, L"%d ");
    CZoTypeBase::BinToDispString(static_cast<unsigned short>(0x0102), text, L"%d");
    EXPECT_EQ(text, L"-1 255 0000000100000010");

    text.clear();
    // A long shows 32 binary digits on either system. The second call appends to the same text,
    // and its 60 zeros are cut to 49.
    CZoTypeBase::BinToDispString(-1L, text, L"%d");
    CZoTypeBase::ToDispString(0, text, L"%060d");
    EXPECT_EQ(text, std::wstring(32, L'1') + std::wstring(49, L'0'));
}

}  // namespace
}  // namespace zo::test
