#include <gtest/gtest.h>

#include <tuple>

#include "tests/devmodel/config_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zosensorframe.h"

namespace zo::test {
namespace {

// Each value once, and no two alike.
const Codes kItems = {2,   0,   4,   6,   7,   8,   9,   10,  11,  12,  13, 14,
                      100, 101, 102, 103, 104, 108, 109, 110, 111, 113, 20, 1};
const Bytes kPayload = Ramp(1, 3) + Text(" ") + Ramp(4, 16) + Words({0xABC, 21, 22, 23, 24, 25, 26}) +
                       Ramp(30, 44) + U32(74) + Ramp(75, 3) + Text("\r\n");

CZoSensorFrame FrameOf(const CZoOutputList& list, const Bytes& payload) {
    CZoSensorFrame frame;
    EXPECT_TRUE(frame.Extract(payload.data(), payload.size(), &list));
    frame.ClearPOutList();
    return frame;
}

/// The parameter tells whether to read from a stream or from bytes.
class SensorFrameReader : public testing::TestWithParam<bool> {
protected:
    bool Read(const Codes& codes, const Bytes& payload) {
        m_list = ListOfCodes(codes);
        return GetParam() ? frame.Extract(Reading(payload), &m_list)
                          : frame.Extract(payload.data(), payload.size(), &m_list);
    }

    CZoSensorFrame frame;

private:
    CZoOutputList m_list;
};

INSTANTIATE_TEST_SUITE_P(, SensorFrameReader, testing::Bool(),
                         [](const auto& test) { return test.param ? "Stream" : "Bytes"; });

TEST_P(SensorFrameReader, PutsEachItemInItsPlace) {
    ASSERT_TRUE(Read(kItems, kPayload));
    EXPECT_EQ(frame.Pos(), CZoPoint(1, 2, 3));
    EXPECT_EQ(frame.Euler(), CZoOri(4, 5, 6));
    EXPECT_EQ(frame.DirCos(), CZoMat3x3(7, 8, 9, 10, 11, 12, 13, 14, 15));
    EXPECT_EQ(frame.Qtrn(), CZoQtrn(16, 17, 18, 19));
    EXPECT_EQ(std::tuple(frame.FC(), frame.Stylus(), frame.DistLev(), frame.ExtSync(), frame.TrigPk()),
              std::tuple(21UL, 22, 23, 24, 26UL));
    EXPECT_EQ(std::tuple(frame.CalData()[0][0], frame.Raw()[0][0], frame.Norm()[0][0], frame.Adj()[2][2],
                         frame.SNR()),
              std::tuple(30, 39, 48, 65, 66));
    EXPECT_TRUE(frame.HaveUTH() && frame.HaveTrigPk());

    float current = 0;
    CZo3Vector source, response, untouched(9, 9, 9);
    int gain = 0;
    frame.BKCalData(current, source, response, untouched, gain);
    EXPECT_EQ(std::tuple(current, source.x, response.z, untouched.x, gain), std::tuple(67, 68, 73, 9, 74));
}

TEST_P(SensorFrameReader, HoldsNoDataWhenCutAtAnyByte) {
    for (std::size_t size = 0; size < kPayload.size(); ++size) {
        ASSERT_TRUE(Read(kItems, kPayload));
        EXPECT_FALSE(Read(kItems, CutTo(kPayload, size))) << size;
        EXPECT_FALSE(frame.Data() || frame.HavePos() || frame.HaveUTH()) << size;
    }
}

TEST_P(SensorFrameReader, ChecksSeparatorsButNotTheStylusText) {
    EXPECT_FALSE(Read({0}, Text("x")));
    EXPECT_FALSE(Read({2, 1}, Floats({1, 2, 3}) + Text("\r ")));
    EXPECT_EQ(frame.Pos(), CZoPoint(1, 2, 3));

    EXPECT_TRUE(Read({112}, Text("x1")));
    EXPECT_EQ(frame.Stylus(), 1);
    EXPECT_TRUE(Read({112}, Text(" x")));
    EXPECT_EQ(frame.Stylus(), 0);
    EXPECT_TRUE(frame.HaveStylus());
    EXPECT_FALSE(frame.HavePos());
}

TEST(SensorFrame, RefusesNullArguments) {
    const CZoOutputList list;
    CZoSensorFrame frame;
    EXPECT_FALSE(frame.Extract(kPayload.data(), kPayload.size(), nullptr));
    EXPECT_FALSE(frame.Extract(nullptr, 26, &list));
    EXPECT_EQ(CZoSensorFrame::FrameSize(nullptr), 0U);
}

TEST(SensorFrame, CleansToZeroEvenInTheQuaternion) {
    CZoSensorFrame frame = FrameOf(ListOfCodes(kItems), kPayload);
    frame.Clean();
    EXPECT_EQ(frame.Qtrn(), CZoQtrn(0, 0, 0, 0));

    frame.SetStatus(0);
    frame.SetBKGainState(3);
    EXPECT_FALSE(frame.Data());
    frame.SetStatus(' ');
    EXPECT_TRUE(frame.HaveStatus());
}

TEST(SensorFrame, IsSavedInTheOrderOfItsBits) {
    const Bytes saved = Words({1, 0x7FFFF}) + Ramp(1, 19) + Words({0xABC, 21, 22, 24, 25}) + Ramp(30, 37) +
                        U32(23) + Ramp(75, 3);
    CZoSensorFrame frame = FrameOf(ListOfCodes(kItems), kPayload);
    frame.SetStatus('u');
    frame.SetHostFC(5);
    CZoStreamBuf out;
    EXPECT_TRUE(frame.Serialize(out, true));
    EXPECT_EQ(Written(out), saved);

    for (std::size_t size = 0; size <= saved.size(); ++size) {
        CZoSensorFrame loaded;
        EXPECT_EQ(loaded.Serialize(Reading(CutTo(saved, size)), false), size == saved.size());
        EXPECT_EQ(loaded.HaveHostFC(), size == saved.size());
        EXPECT_EQ(loaded.Pos() == CZoPoint(1, 2, 3), size >= 20) << size;
    }
}

TEST(SensorFrame, DisplaysEachItemInItsOwnFormat) {
    const struct {
        Codes codes;
        Bytes payload;
        std::wstring text;
    } cases[] = {
        {{2, 0, 4},
         Ramp(-1, 3) + Text(" ") + Ramp(2, 3),
         L"  -1.000;   0.000;   1.000; ;   2.000;   3.000;   4.000;"},
        {{3}, Floats({1.5F, -250, 0}), L" 1.500000E+00;-2.500000E+02; 0.000000E+00;"},
        {{6},
         Ramp(1, 9),
         L"   1.000;   2.000;   3.000    4.000;   5.000;   6.000    7.000;   8.000;   9.000;"},
        {{7},
         Floats({1, 0, -0.5F, 0}),
         L"      1.00000000;      0.00000000;     -0.50000000;      0.00000000;"},
        {{8, 9, 10, 11, 12, 13, 14},
         Words({0xABC, 7, 1, 2, -3, 4, 0x1F}),
         L"0xabc;7; 1; 2;-3; 4;0x0000001f;"},
        {{15}, U32(0xFF000000 | 076543210), L" 0; 1; 2; 3; 4; 5; 6; 7"},
        {{15, 111, 9, 10}, Words({076543210, 0, 123, 1}), L" 0; 1; 2; 3; 4; 5; 6; 7;123; 1;"},
        {{101},
         Ramp(1, 9),
         L" 1.000000; 2.000000; 3.000000  4.000000; 5.000000; 6.000000  7.000000; 8.000000; 9.000000;"},
        {{104, 108, 111, 20, 112, 1}, Floats({2, 3}) + U32(4) + Text(" 1\r\n"), L"   2.000; 1;"},
    };
    for (const auto& [codes, payload, expected] : cases) {
        CZoOutputList list = ListOfCodes(codes);
        std::wstring text;
        FrameOf(list, payload).ToDispString(text, list, false, L';', false, 0);
        EXPECT_EQ(text, expected);
    }
}

TEST(SensorFrame, EndsItsLineOnceAndWithoutASeparatorAfterIt) {
    CZoSensorFrame frame;
    frame.SetFC(7);
    frame.SetStatus('u');
    for (CZoOutputList list : {ListOfCodes({9}), ListOfCodes({9, 1})}) {
        std::wstring text = L">";
        frame.ToDispString(text, list, true, L',', true, 0);
        CZoSensorFrame().ToDispString(text, list, true, L',', true, 0);
        EXPECT_EQ(text, L">75,7,\r\n");
    }
}

TEST(SensorFrame, DisplaysWhatIsPresentWhenItHasNoList) {
    CZoSensorFrame frame =
        FrameOf(ListOfCodes({113, 11, 14, 7}), Floats({1, 2, 3}) + Words({2, 99}) + Floats({1, 0, 0, 0}));
    frame.SetStatus(' ');
    frame.SetHostFC(99);
    std::wstring text;
    frame.ToDispString(text, true, true);
    EXPECT_EQ(text, L"    1.0000     0.0000     0.0000     0.0000  2 20    1.000    2.000    3.000 \r\n");
}

}  // namespace
}  // namespace zo::test
