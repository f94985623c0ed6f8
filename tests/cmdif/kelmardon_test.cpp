// The binary commands of the KELMARDON.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cmdif/desk.h"
#include "tests/support/tracker_encoding.h"

namespace zo::test {
namespace {

using Host = CZoCmdIF;

constexpr int kAll = 0xFF;
// A control character is its letter less 0x40: F is 0x46, so ^F is 0x06.
constexpr char kCtrlF = 0x06, kCtrlJ = 0x0A, kCtrlN = 0x0E, kCtrlP = 0x10, kCtrlU = 0x15, kCtrlV = 0x16,
               kCtrlY = 0x19, kCtrlZ = 0x1A;

// A request is "**", station, letter, two zero bytes, a two-byte payload length and the payload.
// Without a payload it asks for the value; with one it sets it. Command(2, 'B', U8(1)) is thus 8 +
// 1 bytes long.
Bytes Command(int station, char letter, const Bytes& payload = {}) {
    return Text("**") + U8(station) + U8(letter) + U16(0) + U16(std::ssize(payload)) + payload;
}

struct Kelmardon : testing::Test, Desk {
    Kelmardon() : Desk(Model::kKelmardon) {}

    // The command runs while the arguments are evaluated, so err already holds its outcome when it
    // is compared here.
    bool Fails(int result, eZoErrCode code) const { return !result && err == code; }
    void Echo(int station, char letter, const Bytes& payload) {
        tracker.Answer(BinaryPrefix(station, letter), Record("KD", station, letter, payload));
    }
};

/// A value with a command that sets it and one that reads it. It is nobody's default.
struct Setting {
    // 0 stands for the tracker as a whole.
    int station;
    char letter;
    // The payload, the same in the command that sets the value and in the reply that reports it.
    Bytes value;
    std::function<int(Host&, CZoError*)> set;
    std::function<int(Host&, CZoError*)> read;  ///< Also FALSE if it gives another value.
    // Looks at the host's own copy and sends nothing.
    std::function<bool(Host&)> isStored;
};

std::vector<Setting> Settings() {
    return {
        {0, 'X', U8(3), [](Host& h, CZoError* e) { return h.CmdKDSetFilter(3, e); },
         [](Host& h, CZoError* e) {
             // The readers start from a value other than the expected one, so a read that succeeds
             // without filling the variable is noticed.
             unsigned char filter = 0;
             return h.CmdKDReadFilter(filter, e) && filter == 3;
         },
         [](Host& h) { return h.DevConfig().KDPnoFilter() == 3; }},
        {0, kCtrlN, U8(0), [](Host& h, CZoError* e) { return h.CmdKDSetIncrement(0, e); },
         [](Host& h, CZoError* e) {
             int on = -1;
             return h.CmdKDReadIncrement(on, e) && on == 0;
         },
         [](Host& h) { return h.DevConfig().KDIncrementEn() == 0; }},
        {0, kCtrlF, U8(2), [](Host& h, CZoError* e) { return h.CmdSetSrcFreq(2, e); },
         [](Host& h, CZoError* e) {
             unsigned int set = ~0u;
             return h.CmdReadSrcFreq(set, e) && set == 2;
         },
         [](Host& h) { return h.TwirlInfoArray()[0].FreqSet() == 2; }},
        {0, kCtrlU, U32(1), [](Host& h, CZoError* e) { return h.CmdSetStaEnabled(FALSE, 2, e); },
         [](Host& h, CZoError* e) {
             // Disabling station 2 clears bit 1 of the map and leaves bit 0, which is 1.
             unsigned long map = ~0ul;
             return h.CmdReadStationMap(map, e) && map == 1;
         },
         [](Host& h) { return h.DevConfig().StationMap() == 1; }},
        {2, 'B', U8(1), [](Host& h, CZoError* e) { return h.CmdKDSetStaBoresight(2, TRUE, e); },
         [](Host& h, CZoError* e) {
             int on = -1;
             return h.CmdKDReadStaBoresight(2, on, e) && on == 1;
         },
         [](Host& h) { return h.DevConfig().BoreSighted(2) == 1; }},
        {2, 'I', Floats({1, 2, 3}),
         [](Host& h, CZoError* e) {
             return h.CmdKDSetStaISBoresightRef(2, {1, 2, 3}, e);
         },
         [](Host& h, CZoError* e) {
             CZoOri angles;
             return h.CmdKDReadStaISBoresightRef(2, angles, e) && angles == CZoOri(1, 2, 3);
         },
         [](Host& h) { return h.DevConfig().SensorCfgArray()[1].KDISBoreRefAng() == CZoOri(1, 2, 3); }},
        {2, 'O', U32(0x205),
         [](Host& h, CZoError* e) {
             // In the output word, code 2 is the bit 0x1 and code 7 the bit 0x4; with 0x200, which
             // the plain lists here carry as well, that makes 0x205.
             return h.CmdSetStaOutputDataList(ListOf({2, 7}), 2, e);
         },
         [](Host& h, CZoError* e) {
             CZoOutputList list;
             return h.CmdReadStaOutputDataList(list, 2, e) && list == ListOf({2, 7});
         },
         [](Host& h) {
             return h.DevConfig().OutputList(2) == ListOf({2, 7});
         }},
    };
}

void ForEachSetting(const std::function<void(const Setting&, Desk&, const std::string& prefix)>& check) {
    for (const Setting& setting : Settings()) {
        SCOPED_TRACE(testing::PrintToString(setting.letter));
        Desk desk(Model::kKelmardon);
        // If the value were there from the start, the checks that it is stored, or not stored,
        // would prove nothing.
        ASSERT_FALSE(setting.isStored(desk.host));
        check(setting, desk, BinaryPrefix(setting.station, setting.letter));
    }
}

TEST(KelmardonSettings, AreSentAndComparedWithTheEcho) {
    ForEachSetting([](const Setting& setting, Desk& desk, const std::string& prefix) {
        // An ignored command is still answered, with the value the tracker really has. That
        // differs from the one sent, so the set fails and the host does not note the new value.
        desk.tracker.Ignore(prefix);
        EXPECT_FALSE(setting.set(desk.host, &desk.err));
        EXPECT_EQ(desk.err.Code(), ZOERR_COMMAND_FAILED);
        EXPECT_FALSE(setting.isStored(desk.host));
        desk.SentBytes();

        EXPECT_TRUE(setting.set(desk.host, &desk.err));
        EXPECT_EQ(desk.err.Code(), ZOERR_NONE);
        // One command is enough: the echo confirms the value, so no read follows.
        EXPECT_EQ(desk.SentBytes(), Command(setting.station, setting.letter, setting.value));
        EXPECT_TRUE(setting.isStored(desk.host));
    });
}

TEST(KelmardonSettings, AreReadOnlyFromASoundReply) {
    ForEachSetting([](const Setting& setting, Desk& desk, const std::string& prefix) {
        const int station = setting.station;
        const char letter = setting.letter;
        const Bytes& value = setting.value;
        // Silence, a payload one byte short, text, a device error and a foreign letter. For a
        // one-byte value the short payload is empty.
        std::vector<std::pair<Bytes, eZoErrCode>> cases = {
            {{}, ZOERR_READ_TIMEOUT},
            {Record("KD", station, letter, {value.begin(), value.end() - 1}), ZOERR_PARSE_RESPONSE},
            {Record("KD", station, letter, value, kTextMessage), ZOERR_PARSE_RESPONSE},
            {Record("KD", station, letter, value, 3), ZOERR_DEVICE_REPORTED},
            {Record("KD", station, 'w', value), ZOERR_FRAME},
        };
        // A reply about a station has to come from the station asked, here 2. Station 1 exists but
        // is the wrong one; 200 does not exist, and nothing may be stored for it.
        if (station != 0) {
            for (const int other : {1, 200}) {
                cases.emplace_back(Record("KD", other, letter, value), ZOERR_PARSE_RESPONSE);
            }
        }
        for (const auto& [reply, code] : cases) {
            desk.tracker.Answer(prefix, reply);
            EXPECT_FALSE(setting.read(desk.host, &desk.err));
            EXPECT_EQ(desk.err.Code(), code) << testing::PrintToString(reply);
            EXPECT_FALSE(setting.isStored(desk.host));
        }
        desk.SentBytes();

        desk.tracker.Answer(prefix, Record("KD", station, letter, value));
        EXPECT_TRUE(setting.read(desk.host, &desk.err));
        EXPECT_EQ(desk.SentBytes(), Command(station, letter));
        EXPECT_TRUE(setting.isStored(desk.host));
    });
}

TEST_F(Kelmardon, KeepsAnEchoThatDiffersExceptForAList) {
    // The tracker says 7 where 3 was sent. The set fails, but the host keeps 7, since that is what
    // the tracker now reports.
    Echo(0, 'X', U8(7));
    EXPECT_TRUE(Fails(host.CmdKDSetFilter(3, &err), ZOERR_COMMAND_FAILED));
    EXPECT_EQ(Config().KDPnoFilter(), 7);

    // 0x208 would be the list of code 6 alone. The host does not take it over, and the list stays
    // at codes 2 and 4.
    Echo(1, 'O', U32(0x208));
    EXPECT_TRUE(Fails(host.CmdSetStaOutputDataList(ListOf({7}), 1, &err), ZOERR_COMMAND_FAILED));
    EXPECT_EQ(Config().OutputList(1), ListOf({2, 4}));

    // The argument is the very record that the echo overwrites. If the host compared after
    // storing, 4, 5, 6 could be compared with itself and the set would pass.
    CZoOri& own = Config().SensorCfgArray()[0].KDISBoreRefAng() = CZoOri(1, 2, 3);
    Echo(1, 'I', Floats({4, 5, 6}));
    EXPECT_TRUE(Fails(host.CmdKDSetStaISBoresightRef(1, own, &err), ZOERR_COMMAND_FAILED));
    EXPECT_EQ(own, CZoOri(4, 5, 6));
}

TEST_F(Kelmardon, ComparesSixteenBitsOfTheMapAndKnowsAllOnesAsAllStations) {
    // The echo 0x10001 differs from the 1 sent in bit 16 alone, which is not compared. An echo of
    // all ones is stored as 3, the bits of the two stations.
    Echo(0, kCtrlU, U32(0x10001));
    EXPECT_TRUE(host.CmdSetStationMap(1, 3));
    Echo(0, kCtrlU, U32(-1));
    EXPECT_TRUE(host.CmdSetStationMap(0xFFFFFFFF, 0xFFFFFFFF));
    EXPECT_EQ(Config().StationMap(), 3u);
    EXPECT_EQ(SentBytes(), Command(0, kCtrlU, U32(1)) + Command(0, kCtrlU, U32(-1)));
}

TEST_F(Kelmardon, GivesAllStationsTheListThatTheWordStandsFor) {
    // Code 1 has no bit in the word. Codes 2 and 6 give 0x200 + 0x1 + 0x8 = 0x209, and the host
    // stores the list that this word yields, in its order and without the 1.
    EXPECT_TRUE(host.CmdSetStaOutputDataList(ListOf({6, 2, 1}), -1));
    EXPECT_EQ(SentBytes(), Command(kAll, 'O', U32(0x209)));
    EXPECT_EQ(Config().OutputList(1), ListOf({2, 6}));
    EXPECT_EQ(Config().OutputList(2), ListOf({2, 6}));
    // The list with code 1 passes too, as it is the words that have to agree.
    EXPECT_TRUE(host.CmdSetStaOutputDataList(ListOf({2, 4, 1}), 1));
}

TEST_F(Kelmardon, NotesABoresightOfAllStationsForTheFirst) {
    // Station -1 goes out as 0xFF. The host notes the boresight for station 1 and leaves station 2
    // as it was.
    EXPECT_TRUE(host.CmdKDSetStaBoresight(-1, TRUE));
    EXPECT_TRUE(Config().BoreSighted(1));
    EXPECT_FALSE(Config().BoreSighted(2));
    EXPECT_TRUE(host.CmdSetStaUNBoresight(1));
    EXPECT_FALSE(Config().BoreSighted(1));
    EXPECT_EQ(SentBytes(), Command(kAll, 'B', U8(1)) + Command(1, 'B', U8(0)));
}

TEST_F(Kelmardon, HasItsUthModeInTheOutputWord) {
    // No such mode is active yet, so this succeeds and sends nothing.
    EXPECT_TRUE(host.CmdClearUTHMode());
    EXPECT_TRUE(host.CmdSetStaUTHMode({ZOUTH_RAW, 3, TRUE, TRUE, 0, TRUE}, 2));
    // 3 << 9 is 0x600, and with 0x112 the word is 0x712. Ending the mode takes codes 104 and 101
    // out again and puts 1 back into the bits from 9 up, which gives 0x202 for code 4.
    EXPECT_EQ(SentBytes(), Command(2, 'O', U32(3 << 9 | 0x112)));
    EXPECT_EQ(Config().OutputList(2), ListOf({4, 104, 101}));

    EXPECT_TRUE(host.CmdClearUTHMode());
    EXPECT_EQ(SentBytes(), Command(2, 'O', U32(0x202)) + Command(2, 'O'));
    EXPECT_EQ(Config().OutputList(2), ListOf({4}));
    EXPECT_FALSE(Config().UTHActive());
}

TEST_F(Kelmardon, EndsAUthModeOfTheSourceWithTheFirstStationsList) {
    ASSERT_TRUE(host.CmdSetStaOutputDataList(ListOf({4, 101}), 1));
    SentBytes();
    // Set by hand to name station 0, the source. The host then takes the list of station 1, drops
    // code 101 and sends the remaining 0x202 to station 0. The list of station 1 itself must not
    // change.
    Config().UTHStation() = 0;
    Config().UTHActive() = TRUE;
    for (int reply = 0; reply < 2; ++reply) Echo(0, 'O', U32(0x202));  // To the change and the read-back.

    EXPECT_TRUE(host.CmdClearUTHMode());
    EXPECT_EQ(SentBytes(), Command(0, 'O', U32(0x202)) + Command(0, 'O'));
    EXPECT_FALSE(Config().UTHActive());
    EXPECT_EQ(Config().OutputList(1), ListOf({4, 101}));
}

TEST_F(Kelmardon, IdentifiesItselfAndItsStations) {
    // Waits for the request to 0xFF that CmdReadWhoAmI sends further down; the requests to single
    // stations have other prefixes and pass it by.
    Echo(kAll, kCtrlV, Text("In plain words"));
    EXPECT_TRUE(host.CmdReadStaWhoAmI(0));
    EXPECT_TRUE(host.CmdReadStaWhoAmI(2));
    EXPECT_EQ(host.TwirlInfoArray()[0].DevInfo(), CZoDevInfo(ZODEV_SOURCE, 0x145, "SOURCE"));
    EXPECT_EQ(host.TwirlInfoArray()[2].DevInfo(), CZoDevInfo(ZODEV_SENSOR, 0x152, "SENSOR-2"));

    // The identity that another station sends is its own, though it answers no question.
    const CZoDevInfo asked = host.TwirlInfoArray()[1].DevInfo();
    tracker.Answer(BinaryPrefix(1, kCtrlV), Record("KD", 2, kCtrlV, U32(0x0200'0777) + Field("OTHER", 16)));
    EXPECT_TRUE(Fails(host.CmdReadStaWhoAmI(1, &err), ZOERR_PARSE_RESPONSE));
    EXPECT_EQ(host.TwirlInfoArray()[1].DevInfo(), asked);
    EXPECT_EQ(host.TwirlInfoArray()[2].DevInfo(), CZoDevInfo(ZODEV_SENSOR, 0x777, "OTHER"));
    // There is no record for station 17, so this identity has to be dropped without touching the
    // others.
    tracker.Answer(BinaryPrefix(1, kCtrlV), Record("KD", 17, kCtrlV, U32(0) + Field("NOBODY", 16)));
    EXPECT_TRUE(Fails(host.CmdReadStaWhoAmI(1, &err), ZOERR_PARSE_RESPONSE));
    EXPECT_EQ(host.TwirlInfoArray()[1].DevInfo(), asked);

    EXPECT_TRUE(host.CmdReadWhoAmI());
    EXPECT_STREQ(Config().TrkWhoAmI(), "In plain words");
    EXPECT_EQ(SentBytes(), Command(0, kCtrlV) + Command(2, kCtrlV) + Command(1, kCtrlV) + Command(1, kCtrlV) +
                               Command(kAll, kCtrlV));
}

TEST_F(Kelmardon, ReadsAndWritesItsConfigurationAsOneDump) {
    // One output word for each of the two stations, then further bytes. The second word, 0x204, is
    // the list of code 7. Writing sends back the dump as it was read, those bytes included.
    const Bytes dump = Words({0x201, 0x204}) + Bytes{0, 1, 5};
    Echo(0, kCtrlZ, dump);
    EXPECT_TRUE(host.CmdReadCurrentConfig(nullptr));
    EXPECT_EQ(Config().OutputList(2), ListOf({7}));
    EXPECT_TRUE(host.CmdPushConfig());
    EXPECT_EQ(SentBytes(), Command(0, kCtrlZ) + Command(0, kCtrlZ, dump));

    // A dump that ends after the first word is refused.
    Echo(0, kCtrlZ, U32(0x201));
    EXPECT_TRUE(Fails(host.CmdReadCurrentConfig(&err), ZOERR_PARSE_RESPONSE));
}

TEST_F(Kelmardon, ChangesAMatrixByWritingTheWholeImage) {
    Prom prom = tracker.With([](TrackerState& state) {
        state.proms[2].tipOffset = {7, 8, 9};
        return state.proms[2];
    });
    CZoTwirlInfo& record = host.TwirlInfoArray()[2];
    CZoMat3x3 matrix;
    // The tip offset was changed in the tracker after the desk had read it. One J brings the whole
    // record, so the host learns the offset along with the matrix.
    EXPECT_TRUE(host.CmdReadStaCharz(matrix, 2));
    EXPECT_EQ(SentBytes(), Command(2, 'J'));
    EXPECT_EQ(matrix, CZoMat3x3(1.f, 0, 0, 0, 1, 0, 0, 0, 1));
    EXPECT_EQ(record.TipOffset(), CZoPoint(7, 8, 9));

    matrix.xy() = prom.charz[1] = 0.5f;
    tracker.Ignore(BinaryPrefix(2, 'J'));
    EXPECT_TRUE(Fails(host.CmdSetStaCharz(matrix, 2, &err), ZOERR_COMMAND_FAILED));
    EXPECT_EQ(record.Charz(2).xy(), 0);
    // A change is ^J, which prepares the write, and then the whole image. No read comes in
    // between, so the tip offset 7, 8, 9 in the image is the one the host holds; a stale record
    // would overwrite it.
    EXPECT_EQ(SentBytes(), Command(0, kCtrlJ) + Command(2, 'J', EncodePromImage(prom)));
    EXPECT_TRUE(host.CmdSetStaCharz(matrix, 2));
    EXPECT_EQ(record.Charz(2), matrix);
}

TEST_F(Kelmardon, WritesAWholeRecordOnlyOnceItIsPrepared) {
    ASSERT_TRUE(host.CmdReadStaTwirlInfo(2));
    CZoTwirlInfo info = host.TwirlInfoArray()[2];
    Prom prom = tracker.Snapshot().proms[2];
    info.SetTipOffset({1, 2, 3});
    prom.tipOffset = {1, 2, 3};
    SentBytes();

    // Without an answer to ^J the image must not follow, so the record of sent bytes ends there.
    tracker.StaySilent(BinaryPrefix(0, kCtrlJ));
    EXPECT_TRUE(Fails(host.CmdKDSetStaTwirlInfo(2, info, &err), ZOERR_READ_TIMEOUT));
    EXPECT_EQ(SentBytes(), Command(0, kCtrlJ));

    // Written to 0xFF, the record is noted for station 1, while the copy for station 2 keeps its
    // old offset.
    EXPECT_TRUE(host.CmdKDSetStaTwirlInfo(-1, info));
    EXPECT_EQ(SentBytes(), Command(0, kCtrlJ) + Command(kAll, 'J', EncodePromImage(prom)));
    EXPECT_EQ(host.TwirlInfoArray()[1].TipOffset(), CZoPoint(1, 2, 3));
    EXPECT_EQ(host.TwirlInfoArray()[2].TipOffset(), CZoPoint());

    info.SetTipOffset({4, 5, 6});
    tracker.Ignore(BinaryPrefix(2, 'J'));
    EXPECT_TRUE(Fails(host.CmdKDSetStaTwirlInfo(2, info, &err), ZOERR_COMMAND_FAILED));
}

TEST_F(Kelmardon, BurnsAPromWhateverItAnswersAndThenWaitsForIt) {
    constexpr double kBurnMs = 1000;
    tracker.With([](TrackerState& state) { state.settings.poseFilter = 3; });
    // A stray byte without a header. The burn succeeds all the same, and the byte must not be
    // taken for the start of the filter's reply.
    tracker.Answer(BinaryPrefix(1, kCtrlP), Text("?"));
    EXPECT_TRUE(host.CmdKDBurnStaProm(1));

    // Neither the PROM nor the answer to the burn gets in the way of the next command.
    unsigned char filter = 0;
    EXPECT_TRUE(host.CmdKDReadFilter(filter));
    EXPECT_EQ(filter, 3);
    EXPECT_GE(tracker.GapMs(0, 1), kBurnMs - kClockSlackMs);
    EXPECT_EQ(SentBytes(), Command(1, kCtrlP) + Command(0, 'X'));
}

TEST_F(Kelmardon, RestartsAndIsThenDisconnected) {
    EXPECT_TRUE(host.CmdDevRestart());
    EXPECT_EQ(SentBytes(), Command(0, kCtrlY));
    EXPECT_FALSE(host.IsReady());
}

TEST_F(Kelmardon, IsNotSentWhatTheHostCannotFollow) {
    const auto refused = [&](int result) { return Fails(result, ZOERR_INVALID_ARGUMENT); };
    int flag = 0;
    CZoOri angles;
    // 3 is one past the last sensor, and 255 is the byte that means all stations on the wire,
    // where callers pass -1. 257 would turn into station 1 if it were cut to a byte.
    for (const int station : {-2, 0, 3, 255, 257}) {
        EXPECT_TRUE(refused(host.CmdKDReadStaBoresight(station, flag, &err)));
        EXPECT_TRUE(refused(host.CmdKDSetStaBoresight(station, flag, &err)));
        EXPECT_TRUE(refused(host.CmdKDReadStaISBoresightRef(station, angles, &err)));
        EXPECT_TRUE(refused(host.CmdKDSetStaISBoresightRef(station, angles, &err)));
    }
    EXPECT_TRUE(refused(host.CmdSetStaOutputDataList({}, 3, &err)));
    EXPECT_TRUE(refused(host.CmdSetStaEnabled(TRUE, 0, &err)));
    EXPECT_TRUE(refused(host.CmdKDSetStaTwirlInfo(17, {}, &err)));
    EXPECT_TRUE(refused(host.CmdKDBurnStaProm(17, &err)));
    EXPECT_TRUE(refused(host.CmdKD(ZOCMD_KD_READ_FILTER, &err, nullptr)));

    // Preset, because CmdKD fails on commands that are not its own without touching the error
    // object.
    err = ZOERR_FRAME;
    EXPECT_TRUE(Fails(host.CmdKD(ZOCMD_READ_UNITS, &err), ZOERR_FRAME));
    EXPECT_TRUE(Fails(host.CmdKD(ZOCMD_NONE, &err), ZOERR_FRAME));
    EXPECT_EQ(SentBytes(), Bytes());
}

}  // namespace
}  // namespace zo::test
