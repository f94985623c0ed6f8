#include <gtest/gtest.h>

#include <tuple>

#include "tests/devmodel/config_samples.h"
#include "tests/devmodel/record_io.h"
#include "zocmdif/devmodel/zoframe.h"
#include "zocmdif/foundation/zodebug.h"

namespace zo::test {
namespace {

constexpr unsigned long kHostCount = 77;
const Bytes kEmptyRecord = Record("CV", 0, 'C');

/// A record for the list 9, 1 whose frame count is a hundred times its station.
Bytes Station(int station, int error = ' ') {
    return Record("CV", station, 'C', U32(100 * station) + Text("\r\n"), error);
}

CZoSensorFrame WithDistortion(int level) {
    CZoSensorFrame station;
    station.SetDistLev(level);
    return station;
}

class SysFrame : public testing::Test {
protected:
    bool FromBytes(Bytes bytes) { return frame.Extract(bytes.data(), bytes.size(), config, kHostCount); }

    bool FromStream(const Bytes& bytes) {
        Reading in(bytes);
        const bool read = frame.Extract(in, config, kHostCount);
        unread = in.Unread();
        return read;
    }

    bool OneFromBytes(Bytes bytes) {
        return frame.ExtractOne(bytes.data(), bytes.size(), reported, config, kHostCount);
    }

    bool OneFromStream(const Bytes& bytes) {
        return frame.ExtractOne(Reading(bytes), reported, config, kHostCount);
    }

    int ReadersThatAccept(const Bytes& bytes) {
        return FromBytes(bytes) + FromStream(bytes) + OneFromBytes(bytes) + OneFromStream(bytes);
    }

    bool Load(const Bytes& bytes) { return frame.Serialize(Reading(bytes), false); }

    Bytes Saved() {
        CZoStreamBuf out;
        EXPECT_TRUE(frame.Serialize(out, true));
        return Written(out);
    }

    CZoDevConfig config = SensorsReporting(4, {9, 1});
    CZoSysFrame frame;
    std::streamsize unread = 0;
    int reported = -1;
};

TEST_F(SysFrame, ReadsStationsAndOnlyFromBytesTheirRangeErrors) {
    for (const bool stream : {false, true}) {
        const Bytes bytes = Station(3, 'u') + kEmptyRecord + Station(1, 0);
        frame.Add(1, WithDistortion(1));
        frame.Timestamp(5);
        ASSERT_TRUE(stream ? FromStream(bytes) : FromBytes(bytes));
        EXPECT_EQ(std::tuple(frame.StaCount(), frame.StaMap(), frame.HostFC(), frame.Timestamp()),
                  std::tuple(2, 0b101UL, kHostCount, 0));
        EXPECT_EQ(std::tuple(frame[2].FC(), frame[2].Status(), frame[2].HostFC()),
                  std::tuple(300UL, 'u', kHostCount));
        EXPECT_FALSE(frame[0].HaveStatus() || frame[1].Data());
        EXPECT_EQ(frame.RangeErr(), stream ? 0 : 0b100U);
        EXPECT_EQ(frame.HaveRangeErr(), !stream);
    }
}

TEST_F(SysFrame, OnlyAStreamStopsAtTheActiveStationCount) {
    const Bytes bytes = Station(1) + Station(2) + Station(3);
    config.SetStationMap(0b11);
    EXPECT_TRUE(FromStream(bytes));
    EXPECT_EQ(std::pair(frame.StaCount(), unread), (std::pair<int, std::streamsize>(2, 14)));
    EXPECT_TRUE(FromBytes(bytes));
    EXPECT_EQ(frame.StaCount(), 3);

    config.SetStationMap(0);
    EXPECT_TRUE(FromStream(bytes));
    EXPECT_EQ(frame.StaCount(), 3);
}

TEST_F(SysFrame, BytesTolerateWhatAStreamRefusesAndNames) {
    const Bytes payload = U32(1) + Text("\r\n");
    const struct {
        Bytes record;
        unsigned long stationsFromBytes;
        std::wstring header;
    } cases[] = {
        {Record("XX", 1, 'P', payload), 0b11, L"0x5858 sta:0x1 cmd:0x50 err:0x20 len:0x6"},
        {Record("TM", 1, 'Z', Text("abc")), 0b10, L"0x4d54 sta:0x1 cmd:0x5a err:0x20 len:0x3"},
        {Record("KD", 1, 'P', payload + Text("!")), 0b11, L"0x444b sta:0x1 cmd:0x50 err:0x20 len:0x7"},
    };
    ZoDebug::ZODSetLevel(6);
    for (const auto& [record, stations, header] : cases) {
        EXPECT_TRUE(FromBytes(record + Station(2)));
        EXPECT_EQ(frame.StaMap(), stations);
        EXPECT_FALSE(FromStream(record + Station(2)));
        EXPECT_EQ(ZoDebug::SZDebug(), L"CZoSysFrame::Extract Error Header:\t" + header + L"\r\n");
    }
    ZoDebug::ZODSetLevel(0);
}

TEST_F(SysFrame, EveryReaderRefusesADamagedRecordOrAnUnknownStation) {
    EXPECT_EQ(ReadersThatAccept(Station(4)), 4);
    EXPECT_EQ(ReadersThatAccept(Station(0)), 0);
    EXPECT_EQ(ReadersThatAccept(Station(5)), 0);
    EXPECT_EQ(ReadersThatAccept(Station(255)), 0);
    EXPECT_EQ(ReadersThatAccept(Record("CV", 1, 'C', U32(1) + Text("  "))), 0);
    EXPECT_EQ(ReadersThatAccept(Record("CV", 1, 'C', U32(1)) + Text("\r\n")), 0);
    EXPECT_EQ(ReadersThatAccept(Text("CV\1C ") + U8(0) + U16(-8) + U32(1) + Text("\r\n")), 0);
    frame.Resize(3);
    EXPECT_EQ(ReadersThatAccept(Station(4)), 0);
}

TEST_F(SysFrame, ACutFrameIsValidOnlyBetweenRecords) {
    const Bytes bytes = Station(1) + Station(2);
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        const Bytes cut = CutTo(bytes, size);
        for (const bool stream : {false, true}) {
            const bool whole = size % 14 == 0;
            EXPECT_EQ(stream ? FromStream(cut) : FromBytes(cut), whole) << size;
            EXPECT_EQ(frame.StaCount(), static_cast<int>(size / 14));
            EXPECT_EQ(Saved() != U32(0), whole);
        }
    }
}

TEST_F(SysFrame, MarkerRecordsGoByTheMarkersLists) {
    const Bytes marker = Floats({1, 2, 3});
    config.VRActvMrkArray()[0].OutputList() = ListOfCodes({2});
    EXPECT_FALSE(FromStream(Record("QV", 1, 'P', U32(1) + Text("\r\n"))));

    config = Tracker(ZOTRK_VIREL, 1);
    for (const int station : {1, 12}) config.SetOutputDataList(ListOfCodes({2}), station);
    EXPECT_EQ(ReadersThatAccept(Record("VR", 13, 'P', marker)), 0);
    EXPECT_EQ(ReadersThatAccept(Record("VR", 1, 'P', marker)), 4);
    EXPECT_EQ(ReadersThatAccept(Record("QV", 12, 'P', marker)), 4);

    std::wstring text;
    frame.ToDispString(text, config, false, 0);
    EXPECT_EQ(text, L"12    1.000    2.000    3.000 ");
}

TEST_F(SysFrame, OneRecordFromBytesAlwaysMovesTheCallerOn) {
    const struct {
        Bytes bytes;
        int accepted, consumed, stations;
    } cases[] = {
        {Station(2) + Station(3), true, 14, 1},
        {kEmptyRecord + Station(3), true, 8, 0},
        {Record("CV", 1, 'Z', Text("abc")), true, 11, 0},
        {Station(9), false, 14, 0},
        {Text("CV\1C ") + U8(0) + U16(-8), false, 8, 0},
        {Text("CV"), false, 8, 0},
        {{}, true, 0, 0},
    };
    for (const auto& [bytes, accepted, consumed, stations] : cases) {
        EXPECT_EQ(OneFromBytes(bytes), accepted);
        EXPECT_EQ(std::pair(reported, frame.StaCount()), std::pair(consumed, stations));
    }
}

TEST_F(SysFrame, OneRecordFromAStreamNamesItsStation) {
    EXPECT_TRUE(OneFromStream(Station(2) + Station(3)));
    EXPECT_EQ(std::tuple(reported, frame.StaMap(), frame.HostFC()), std::tuple(2, 0b10UL, kHostCount));
    EXPECT_TRUE(OneFromStream({}));
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(OneFromStream(kEmptyRecord + Station(3)));
    EXPECT_EQ(reported, 0);
    EXPECT_TRUE(frame.IsEmpty());
}

TEST_F(SysFrame, ShowsALineForEachStationOfAValidFrame) {
    const auto texts = [&] {
        std::wstring text;
        frame.ToDispString(text, true);
        frame.ToDispString(text, config, false, 0);
        frame.ToCSVString(text, config);
        return text;
    };
    ASSERT_TRUE(FromBytes(Station(3) + Station(1)));
    EXPECT_EQ(texts(), L"1  100 \r\n3  300 \r\n1  100 3  300 1,100,\r\n3,300,\r\n");
    ASSERT_FALSE(FromBytes(Station(1) + Station(5)));
    EXPECT_EQ(texts(), L"");

    frame.Clean();
    frame.Add(4, WithDistortion(2));
    EXPECT_EQ(texts(), L"5   2 \r\n");
}

TEST_F(SysFrame, SavesAsManyStationsAsItCountsAndLoadsThemIntoItsMap) {
    const Bytes saved =
        U32(1) + U64(0x1122334455667788) + U32(2) + Words({0, 1, 0x30020, 100}) + Words({2, 1, 0x30020, 300});
    ASSERT_TRUE(FromBytes(Station(3) + Station(1) + Station(3)));
    frame.Timestamp(0x1122334455667788);
    EXPECT_EQ(Saved(), saved);

    for (std::size_t size = 0; size < saved.size(); ++size) {
        EXPECT_FALSE(Load(CutTo(saved, size))) << size;
        EXPECT_EQ(Saved(), U32(0));
    }
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(std::tuple(frame.StaCount(), frame.StaMap(), frame.IsEmpty()), std::tuple(2, 0b101UL, false));
    EXPECT_EQ(Saved(), saved);
}

TEST_F(SysFrame, LoadsNoStationOutsideItself) {
    const Bytes start = U32(1) + U64(0);
    EXPECT_TRUE(Load(start + Words({1, 15, 1, 0})));
    EXPECT_FALSE(Load(start + Words({1, 16, 1, 0})));
    EXPECT_FALSE(Load(start + Words({1, -1, 1, 0})));
    EXPECT_FALSE(Load(start + Words({0x7FFFFFFF, 0, 1, 0})));
    EXPECT_FALSE(Load(start + U32(-1)));
    EXPECT_TRUE(Load(U32(0)));
}

TEST_F(SysFrame, AddingKeepsCountAndMapInStep) {
    frame.Resize(40);
    for (const int index : {1, 1, 31, 32, 40, -1}) frame.Add(index, WithDistortion(1));
    EXPECT_EQ(std::pair(frame.StaCount(), frame.StaMap()), std::pair(3, 0x80000002UL));
    for (const int index : {1, 2, 31, 32}) frame.Add(index, CZoSensorFrame());
    EXPECT_EQ(std::pair(frame.StaCount(), frame.StaMap()), std::pair(0, 0UL));
    EXPECT_EQ(Saved(), U32(0));

    frame[40].SetStylus(1);
    EXPECT_FALSE(frame[-1].Data() || frame.HaveStylus());
}

TEST_F(SysFrame, SummarisesItsStations) {
    const std::pair<std::vector<int>, int> cases[] = {{{}, 0}, {{1, 0}, 1}, {{1, 3, 0}, 3}, {{2, 5}, 2}};
    for (const auto& [levels, expected] : cases) {
        frame.Resize(static_cast<int>(levels.size()));
        for (int index = 0; index < frame.Size(); ++index) frame.Add(index, WithDistortion(levels[index]));
        EXPECT_EQ(frame.DistLev(), expected);
    }
    frame[0].SetExtSync(0);
    frame[1].SetStylus(4);
    EXPECT_EQ(std::pair(frame.ExtSync(), frame.Stylus()), std::pair(0UL, 0b10UL));
    EXPECT_TRUE(frame.HaveExtSync() && frame.HaveDistLev());
    EXPECT_FALSE(frame.HaveEuler());
}

TEST_F(SysFrame, SizeCountsTheEnabledSensorsThatExistAndFit) {
    config.SetStationMap(0b11101);
    EXPECT_EQ(frame.FrameSize(config), 18U);
    EXPECT_EQ(CZoSysFrame(3).FrameSize(config), 12U);
    EXPECT_EQ(CZoSysFrame(-1).FrameSize(config), 0U);
}

TEST_F(SysFrame, CopiesOwnTheirStations) {
    ASSERT_TRUE(FromBytes(Station(2)));
    const CZoSysFrame constructed(frame);
    CZoSysFrame assigned(1);
    assigned = frame;
    frame.Clean();
    for (const CZoSysFrame* copy : {&constructed, &std::as_const(assigned)}) {
        EXPECT_EQ(std::tuple(copy->Size(), copy->StaMap(), copy->HostFC(), (*copy)[1].FC()),
                  std::tuple(16, 0b10UL, kHostCount, 200UL));
    }
}

}  // namespace
}  // namespace zo::test
