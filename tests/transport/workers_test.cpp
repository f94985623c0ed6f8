/*
 * Tests the workers that carry out a request in the background: asking for a reply, probing a
 * restarting tracker and waiting for it to say anything. Results reach the owner through the data
 * callback or a window message, and the link then accepts the next request. While such a worker
 * runs it owns the device, and other requests are refused until it ends or is stopped. The
 * Simulation tests make similar calls with Sim switched on and check that the rig receives
 * nothing.
 */
#include <stdexcept>
#include <string>

#include "tests/transport/harness.h"

namespace zo::test {
namespace {

using AsyncWorker = OnBothLinks;
ZO_TEST_BOTH_LINKS(AsyncWorker);

TEST_P(AsyncWorker, HandsUpAReplyOfSeveralRecords) {
    device.On(Text("F"), Frame(5, 3, 'P'));
    rig.Split(24);
    // The second argument says how many records make up the reply. All three have to arrive
    // together in one slot, although the rig sends them in pieces.
    ASSERT_TRUE(Ask("F", 3));
    const Handed reply = owner.Await(1)[0];
    EXPECT_EQ(reply.kind, Handed::kReply);
    EXPECT_EQ(reply.bytes, Frame(5, 3, 'P'));
    // The letter is taken from the reply, not from the command F that asked for it.
    EXPECT_EQ(reply.command, 'P');
    EXPECT_EQ(State(), ZOCOMM_READY);
    EXPECT_EQ(Workers(), 0);
}

TEST_P(AsyncWorker, ReportsSilenceWithAnEmptySlot) {
    ASSERT_TRUE(Ask("X"));
    const Handed error = owner.Await(1)[0];
    EXPECT_EQ(error.error, ZOERR_READ_TIMEOUT);
    EXPECT_EQ(error.size, 0U);
    // With no reply to take a letter from, the error carries that of the command.
    EXPECT_EQ(error.command, 'X');
}

TEST_P(AsyncWorker, RefusesRecordsThatTogetherExceedASlot) {
    const Bytes large = Record("CV", 1, 'P', Zeros(1500));
    device.On(Text("F"), large + large);
    // Cuts the reply between the two records, so the second comes when the first already fills
    // part of the slot.
    rig.Split(large.size());
    ASSERT_TRUE(Ask("F", 2));
    const Handed error = owner.Await(1)[0];
    EXPECT_EQ(error.error, ZOERR_FRAME);
    EXPECT_LE(error.size, kSlotSize);
}

TEST_P(AsyncWorker, TakesNoCommandLongerThanAPacket) {
    // The limit is 100 bytes: 101 are refused, while exactly 100 reach the device in full.
    EXPECT_FALSE(Ask(std::string(101, 'x')));
    EXPECT_EQ(err.Code(), ZOERR_INVALID_ARGUMENT);
    EXPECT_TRUE(Ask(std::string(100, 'x')));
    EXPECT_TRUE(rig.WaitFor(Bytes(100, 'x')));
}

TEST_P(AsyncWorker, OwnsTheDeviceUntilItIsStopped) {
    // Without an answer the worker keeps trying, so it is still running during all the checks
    // below.
    rig.FallSilent();
    ASSERT_TRUE(Restart());
    unsigned long count = 0;
    const std::function<int()> requests[] = {
        [&] { return Write("V"); },
        [&] { return link->ReadSync(nullptr, count, &err); },
        [&] { return link->ReadSyncExact(nullptr, count, &err); },
        [&] { return Ask("V"); },
        [&] { return Restart(); },
        [&] { return Start(); },
    };
    for (const auto& request : requests) {
        err.Clear();
        EXPECT_FALSE(request());
        EXPECT_EQ(err.Code(), ZOERR_TOO_MANY_ASYNC);
    }
    EXPECT_FALSE(Stop());
    // Stop is meant for continuous output and is refused with a different code than the requests
    // above.
    EXPECT_EQ(err.Code(), ZOERR_INVALID_STATE);

    EXPECT_TRUE(link->StopAsyncCmd(&err));
    EXPECT_EQ(State(), ZOCOMM_READY);
    EXPECT_EQ(Workers(), 0);
    // Handles messages that may still be queued, so that one sent in spite of the stop would be
    // counted.
    owner.window.Pump();
    EXPECT_EQ(owner.Messages(WM_ZO_CNX_READY) + owner.Messages(WM_ZO_CNX_ERROR), 0U);
}

TEST_P(AsyncWorker, StartedInACallbackWaitsForItAndHandsUpNothingOnceStopped) {
    owner.inCallback = [this](CZoCommBufferInfo& slot) {
        const unsigned long size = slot.m_dwSize;
        CZoError own;
        EXPECT_TRUE(Ask("X", 1, &own));
        EXPECT_TRUE(link->StopAsyncCmd(&own));
        // Gives a worker that wrongly did not wait the time to write into the slot. The unchanged
        // size shows that the slot belongs to the callback until it returns.
        Sleep(50);
        EXPECT_EQ(slot.m_dwSize, size);
    };
    ASSERT_TRUE(Ask("V"));
    ASSERT_TRUE(rig.WaitFor(Text("X")));
    ASSERT_TRUE(Eventually([&] { return !Inside::InUse(*link); }));
    // The second command reaches the device, but its request was stopped, so only the first result
    // is handed up.
    EXPECT_EQ(owner.Count(), 1U);
    EXPECT_EQ(State(), ZOCOMM_READY);
}

TEST_P(AsyncWorker, CanBeStartedAsSoonAsThePreviousResultIsOut) {
    HoldWorkers();
    ASSERT_TRUE(Ask("V"));
    ASSERT_TRUE(gate.AwaitWorker());
    // The gate still holds the first worker, so the link must accept a request before that thread
    // has ended.
    EXPECT_TRUE(Ask("V"));
    gate.Open();
    EXPECT_EQ(owner.Await(2)[1].bytes, kVersion);
    EXPECT_TRUE(link->Close(&err));
}

TEST_P(AsyncWorker, SurvivesACallbackThatThrows) {
    owner.inCallback = [](CZoCommBufferInfo&) { throw std::runtime_error("from the client"); };
    for (const std::size_t results : {1, 2}) {
        ASSERT_TRUE(Ask("V"));
        // The second pass shows that the exception of the first neither ended the program nor left
        // the link busy.
        EXPECT_EQ(owner.Await(results).back().bytes, kVersion);
    }
}

TEST_P(AsyncWorker, ProbesARestartingTrackerUntilItAnswers) {
    const Bytes probe = Text(GetParam() == Link::kUsb ? "p\r" : "\r\r");
    ASSERT_TRUE(Restart("R"));
    ASSERT_TRUE(rig.WaitFor(Text("R")));
    if (GetParam() == Link::kSerial) rig.Send(Text("ready"));
    ASSERT_TRUE(rig.WaitFor(probe));
    // The probe has had no answer yet, so the worker must still be at work. Only the reply
    // registered next lets it finish.
    EXPECT_EQ(State(), ZOCOMM_READY_ASYNC);

    device.On(probe, kVersion);
    if (GetParam() == Link::kSerial) rig.Send(Text("ready"));

    // The owner hears of it and, having no link of its own, cannot read the configuration.
    EXPECT_TRUE(owner.AwaitMessage(WM_ZO_CNX_ERROR));
    EXPECT_EQ(State(), ZOCOMM_READY);
    EXPECT_EQ(Workers(), 0);
}

TEST_P(AsyncWorker, WaitsForTheTrackerToSayAnything) {
    Bytes heard;
    owner.inWindow = [&](const Message& message) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(message.wParam);
        // The message carries the address of the bytes and their number. They are copied while it
        // is being handled, so nothing here relies on the address afterwards.
        heard.assign(bytes, bytes + message.lParam);
    };
    ASSERT_TRUE(link->CmdWaitForCnx(&err));
    rig.Send(Text("hello"));
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_FREEFORM_READY));
    EXPECT_EQ(heard, Text("hello"));
    EXPECT_EQ(State(), ZOCOMM_READY);
}

class Simulation : public OnBothLinks {
protected:
    Simulation() {
        // Takes a new link, so that Sim is on before its first request.
        link = NewLink();
        link->Sim(TRUE);
    }
};
ZO_TEST_BOTH_LINKS(Simulation);

TEST_P(Simulation, AnswersEveryRequestWithoutTouchingTheDevice) {
    unsigned long count = 5;
    EXPECT_TRUE(link->Open(&err) && Write("V") && link->ReadSync(nullptr, count, &err));
    // The link is ready for requests although no device is connected, and both have to hold at
    // once.
    EXPECT_TRUE(link->Ready() && !link->Connected());

    ASSERT_TRUE(Ask("V"));
    EXPECT_EQ(owner.Await(1)[0].command, 'V');
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(Eventually([&] { return !Inside::InUse(*link); }));
    owner.window.Pump();
    // Either message will do, but exactly one has to come.
    EXPECT_EQ(owner.Messages(WM_ZO_CNX_READY) + owner.Messages(WM_ZO_CNX_ERROR), 1U);
    EXPECT_EQ(State(), ZOCOMM_IDLE);
    EXPECT_TRUE(link->Close(&err));
    EXPECT_EQ(rig.Received(), Bytes());
}

TEST_P(Simulation, GoesRoundTheRingUntilStopped) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STARTED));
    const auto frames = owner.Await(70);
    ASSERT_TRUE(Stop());
    for (int i = 0; i < 70; ++i) {
        // The slots are used in turn: frame 63 is in slot 63, frame 64 in slot 0 again and frame
        // 69 in slot 5. The counter is compared with that of the first frame, so it may start
        // anywhere but must not skip.
        EXPECT_EQ(frames[i].slot, i % 64);
        EXPECT_EQ(frames[i].counter, frames[0].counter + i);
    }
    EXPECT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    EXPECT_EQ(State(), ZOCOMM_IDLE);
}

}  // namespace
}  // namespace zo::test
