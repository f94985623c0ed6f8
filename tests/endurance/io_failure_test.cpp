// One failing read or write after another, through a whole session: connect, pull, stream and stop.
#include <gtest/gtest.h>

#include <iostream>
#include <tuple>
#include <vector>

#include "tests/endurance/scale.h"
#include "tests/endurance/system_calls.h"
#include "tests/support/connected.h"
#include "tests/support/message_window.h"

namespace zo::test {
namespace {

constexpr int kStations = 2;
constexpr int kFrames = 4;

/// A session is mostly waiting, so that many tests share the transfers between them.
constexpr int kShares = 4;

/// A client and its tracker.
class Session {
public:
    // The failure is fixed before the host exists, so transfers made while connecting count
    // towards nth as well.
    Session(Link link, Failure failure, int nth) : m_link(link), m_device(failure, nth) {}

    FailingDevice& Device() { return m_device; }

    /// Gives the error that the client was told of. If there is none, everything must have worked.
    eZoErrCode Run() {
        // Run is called twice on the same object, so what the first session left behind is cleared
        // here. The tracker isn't reset, and its frame numbers carry on into the second run.
        CZoError err;
        m_reported = ZOERR_NONE;
        m_started = false;
        m_frames.clear();
        if (ConnectTo(m_host, m_link, m_rig, &err, FALSE) && m_host.CmdPullConfig(&err) && Stream(&err)) {
            return m_reported;
        }
        // A call that gives up must also say why. Returning false with ZOERR_NONE would be a
        // silent failure.
        EXPECT_NE(err.Code(), ZOERR_NONE);
        return err.Code();
    }

private:
    bool Stream(CZoError* err) {
        EXPECT_EQ(m_host.FrameSize(), NumberedFrame(0, kStations).size());
        if (!m_host.CmdStartContPnORaw(m_window.Handle(), err)) return false;
        // An error ends the wait as well as a start does. The conditions use m_reported as a truth
        // value, which relies on ZOERR_NONE being zero.
        EXPECT_TRUE(m_window.PumpUntil([&] { return m_started || m_reported; }));

        std::vector<Bytes> sent;
        while (std::ssize(sent) < kFrames && !m_reported) {
            // The expected frame is built before the step, while nextFrame still names the one
            // about to be sent.
            sent.push_back(NumberedFrame(m_tracker.Snapshot().nextFrame, kStations));
            m_rig.Step();
            const auto isHeardOf = [&] { return m_frames.size() == sent.size() || m_reported; };
            // Running out of time isn't judged yet, since the stop and the last pump may still
            // bring the error. If they don't, sent is longer than m_frames and the comparison
            // below fails.
            if (!m_window.PumpUntil(isHeardOf)) break;
        }
        if (!m_host.CmdStopContPnO(err)) return false;
        // Messages that are still queued have to be taken before m_reported and m_frames are
        // judged.
        m_window.Pump();
        if (m_reported) return true;

        EXPECT_EQ(m_frames, sent) << "frames were lost without a word";
        EXPECT_FALSE(m_tracker.Snapshot().streaming) << "the stop was lost without a word";
        return true;
    }

    // Runs inside the pumping calls, so the fields it sets change only while Stream pumps. A raw
    // frame comes as an address in lParam and a length in wParam.
    void Take(const Message& message) {
        if (message.id == WM_ZO_DATA_STARTED) m_started = true;
        if (message.id == WM_ZO_RAWDATA_READY) {
            const auto* const bytes = reinterpret_cast<const unsigned char*>(message.lParam);
            m_frames.emplace_back(bytes, bytes + message.wParam);
        }
        if (message.id == WM_ZO_RAWDATA_ERROR) {
            m_reported = static_cast<eZoErrCode>(message.wParam);
            EXPECT_NE(m_reported, ZOERR_NONE);
        }
    }

    // The order of the members matters. The rig is built from the link and the tracker, and the
    // host comes last so that it is destroyed first, while the device, rig and window it uses
    // still exist.
    const Link m_link;
    bool m_started = false;
    eZoErrCode m_reported = ZOERR_NONE;
    std::vector<Bytes> m_frames;
    MessageWindow m_window{[this](const Message& message) { Take(message); }};
    VirtualTracker m_tracker{Model::kCorvane, kStations};
    Rig m_rig{m_link, m_tracker};
    const PromptReplies m_promptReplies{m_rig};
    FailingDevice m_device;
    CZoCmdIF m_host;
};

using IoFailure = testing::TestWithParam<std::tuple<Link, Failure, int>>;

TEST_P(IoFailure, IsHarmlessOrReportedAndTheSameObjectWorksAgain) {
    const auto [link, failure, share] = GetParam();
    const int stride = Scaled(7, 1);
    int runs = 0;
    int reported = 0;
    // Each share takes every fourth position. With the short stride of 7, share 0 fails transfers
    // 1, 29, 57 and share 1 fails 8, 36, 64; with a stride of 1 the four shares together cover
    // every number.
    for (int nth = 1 + share * stride; !HasFailure(); nth += kShares * stride, ++runs) {
        SCOPED_TRACE(nth);
        Session session(link, failure, nth);
        const eZoErrCode outcome = session.Run();
        // The session ended before its nth transfer, so nothing was made to fail and there are no
        // later positions to try.
        if (!session.Device().HasFailed()) {
            EXPECT_EQ(outcome, ZOERR_NONE);
            break;
        }
        // An outcome of ZOERR_NONE is allowed here, because Run has then checked that no frame and
        // no stop was lost.
        reported += outcome != ZOERR_NONE;
        session.Device().Repair();
        EXPECT_EQ(session.Run(), ZOERR_NONE);
    }
    // Without this the test would pass even if the calls of the library were never counted.
    EXPECT_GT(runs, 0);
    std::cout << "figure: " << runs << " failed transfers, " << reported << " of them ended in an error\n";
}

INSTANTIATE_TEST_SUITE_P(Links, IoFailure,
                         testing::Combine(testing::Values(Link::kSerial, Link::kUsb),
                                          testing::Values(Failure::kRefused, Failure::kBroken,
                                                          Failure::kGone),
                                          testing::Range(0, kShares)),
                         [](const auto& test) {
                             return testing::PrintToString(std::get<Link>(test.param)) +
                                    testing::PrintToString(std::get<Failure>(test.param)) +
                                    std::to_string(std::get<int>(test.param));
                         });

}  // namespace
}  // namespace zo::test
