/*
 * Ends the workers of a link by a stop, by closing or by destruction, on a silent, streaming or
 * unplugged line, and checks that no thread or handle stays behind and that the link streams
 * again. Further tests stop or close from the window procedure or the data callback, where waiting
 * for the worker to finish would wait for the caller itself. HeldLink keeps a worker inside a
 * half-received block, and DrainedLink replays fixed answers to count the reads that a stop makes.
 */
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "tests/support/resources.h"
#include "tests/transport/harness.h"

namespace zo::test {
namespace {

enum class Line { kSilent, kStreaming, kUnplugged };

std::ostream& operator<<(std::ostream& out, Line line) {
    return out << (line == Line::kSilent ? "Silent" : line == Line::kStreaming ? "Streaming" : "Unplugged");
}

class Ending : public testing::TestWithParam<std::tuple<Link, Line>>, public Harness {
protected:
    Ending() : Harness(std::get<Link>(GetParam())) {}

    /// Ends each kind of work in the given way, and sees that the link then streams as before.
    void EndEveryWorker(const std::function<void(bool continuous)>& end) {
        // The first entry alone starts continuous output. Its position matters, since the address
        // of an entry later tells the ending which kind of worker it has to deal with.
        const std::function<int()> starts[] = {
            [&] { return Start(); },
            [&] { return Ask("X", 100); },
            [&] { return Restart(); },
            [&] { return link->CmdWaitForCnx(&err); },
        };
        const auto round = [&](const std::function<int()>& start) {
            // The pointer difference gives the index of the entry for the trace. It is valid only
            // for an element of starts itself, so round must not be handed a copy.
            SCOPED_TRACE(&start - starts);
            ASSERT_TRUE(link->Open(&err));
            ASSERT_TRUE(start());
            Disturb();
            end(&start == starts);
            EXPECT_EQ(Workers(), 0);
            // After a stop the link is still open. After the other two endings this closes a link
            // that is already closed or new, which must succeed as well.
            ASSERT_TRUE(link->Close(&err));
            Mend();
            ExpectFrames();
        };

        // GoogleTest, the runtimes and the debugger's channel keep some of what they make on first use.
        OutputDebugStringW(L"\n");
        round(starts[1]);
        const Resources before = HeldResources();
        for (const auto& start : starts) round(start);
        const auto isAsBefore = [&] {
            const Resources now = HeldResources();
            // Fewer threads or handles than before are fine, more are a leak. The check is
            // repeated because the system may need a moment to let go of them.
            return now.threads <= before.threads && now.handles <= before.handles;
        };
        EXPECT_TRUE(Eventually(isAsBefore)) << HeldResources() << " after " << before;
    }

private:
    void Disturb() {
        switch (std::get<Line>(GetParam())) {
            case Line::kSilent: rig.FallSilent(); break;
            case Line::kStreaming: rig.Babble(Frame(0)); break;
            case Line::kUnplugged: rig.Unplug(); break;
        }
        // Lets the worker meet the changed line for some 20 ms. The window is pumped meanwhile,
        // because a worker that sends it a message waits until the message has been handled.
        for (int i = 0; i < 20; ++i) {
            owner.window.Pump();
            Sleep(1);
        }
    }

    // The same three steps undo each kind of disturbance, so the rig may already be unplugged at
    // the first. The link has to be closed by now, and ExpectFrames opens it anew.
    void Mend() {
        rig.Unplug();
        rig.Recover();
        rig.Replug();
    }

    void ExpectFrames() {
        ASSERT_TRUE(link->Open(&err));
        Stream();
        // The owner keeps what earlier rounds delivered, so the test waits for one result more
        // than it already has.
        const std::size_t before = owner.Count();
        rig.Step();
        EXPECT_EQ(owner.Await(before + 1).back().kind, Handed::kFrame);
        ASSERT_TRUE(Stop());
        ASSERT_TRUE(link->Close(&err));
    }
};

INSTANTIATE_TEST_SUITE_P(, Ending,
                         testing::Combine(testing::Values(Link::kSerial, Link::kUsb),
                                          testing::Values(Line::kSilent, Line::kStreaming, Line::kUnplugged)),
                         [](const auto& test) {
                             return testing::PrintToString(std::get<Link>(test.param)) +
                                    testing::PrintToString(std::get<Line>(test.param));
                         });

TEST_P(Ending, ByAStop) {
    EndEveryWorker([&](bool continuous) {
        // Stop ends continuous output only and is refused while an asynchronous worker runs, so
        // the other workers need StopAsyncCmd.
        EXPECT_TRUE(continuous ? Stop() : link->StopAsyncCmd(&err));
        EXPECT_EQ(State(), ZOCOMM_READY);
    });
}

TEST_P(Ending, ByClosing) {
    EndEveryWorker([&](bool) {
        EXPECT_TRUE(link->Close(&err));
        EXPECT_FALSE(link->Connected() || Inside::InUse(*link));
    });
}

TEST_P(Ending, ByDestruction) {
    // The new link is made first. Assigning it then destroys the old one while its worker is still
    // running.
    EndEveryWorker([&](bool) { link = NewLink(); });
}

using Stopping = OnBothLinks;
ZO_TEST_BOTH_LINKS(Stopping);

TEST_P(Stopping, RightAfterTheStartLetsTheStartMessageThrough) {
    for (std::size_t round = 1; round <= 5; ++round) {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Stop());
        // The messages add up over the rounds: after round 3 there must be three. A stop that
        // follows at once must not swallow the start message.
        EXPECT_EQ(owner.Messages(WM_ZO_DATA_STARTED), round);
    }
    EXPECT_TRUE(rig.WaitFor(Text("C\rP"), 5));
}

TEST_P(Stopping, WorksFromTheWindowProcedureThatTheWorkerWaitsFor) {
    owner.inWindow = [&](const Message& message) {
        if (message.id != WM_ZO_DATA_STARTED) return;
        // The worker is blocked until this procedure returns, so a stop that merely waited for the
        // worker's end would hang here.
        EXPECT_TRUE(Stop());
        EXPECT_EQ(State(), ZOCOMM_READY);
    };
    ASSERT_TRUE(Start());
    EXPECT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    EXPECT_TRUE(rig.WaitFor(Text("C\rP")));
}

TEST_P(Stopping, SurvivesAWindowProcedureThatStopsAndClosesMeanwhile) {
    owner.inWindow = [&](const Message& message) {
        if (message.id != WM_ZO_DATA_STARTED) return;
        CZoError own;
        // The outer Stop is already under way and handles this message while it waits, so a second
        // stop is refused, whereas closing is accepted. The worker still waits for this procedure,
        // which is why the link remains in use after the close. The separate error object keeps
        // the refusal out of the one that the outer call is using.
        EXPECT_FALSE(Stop(&own));
        EXPECT_TRUE(link->Close(&own));
        EXPECT_TRUE(Inside::InUse(*link));
    };
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Stop());
    // The close made from the procedure wins: the outer Stop succeeds but must not set the link
    // back to ready.
    EXPECT_EQ(State(), ZOCOMM_IDLE);
    EXPECT_FALSE(Inside::InUse(*link));
}

TEST_P(Stopping, FromACallbackEndsTheWorkerAfterIt) {
    owner.inCallback = [&](CZoCommBufferInfo&) {
        CZoError own;
        EXPECT_TRUE(Stop(&own));
    };
    Stream();
    rig.Step(3);
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    // The rig is told to send three frames, but the callback of the first one stops the output, so
    // the other two must not be handed up.
    EXPECT_EQ(owner.Count(), 1U);
    EXPECT_EQ(rig.Received(), Text("C\rP"));
    EXPECT_EQ(State(), ZOCOMM_READY);
}

TEST_P(Stopping, ACallbackMayCloseTheLink) {
    std::atomic<bool> first = true;
    owner.inCallback = [&](CZoCommBufferInfo&) {
        // Only the first frame closes the link. The one that comes after reopening passes through
        // untouched.
        if (!first.exchange(false)) return;
        EXPECT_TRUE(link->Close(nullptr));
        EXPECT_TRUE(Inside::InUse(*link));
    };
    Stream();
    rig.Step();
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    EXPECT_EQ(State(), ZOCOMM_IDLE);

    ASSERT_TRUE(link->Open(&err));
    Stream();
    rig.Step();
    EXPECT_EQ(owner.Await(2)[1].bytes, Frame(1));
    EXPECT_TRUE(Stop());
}

TEST_P(Stopping, ACallbackMayCloseTheLinkWhoseStopCommandFailed) {
    std::atomic<bool> closed = false;
    owner.inCallback = [&](CZoCommBufferInfo&) {
        // Other errors may be reported first, as reading from an unplugged device fails too. The
        // callback closes only on the failed write, which here is that of the stop command.
        if (owner.All().back().error == ZOERR_WRITE) closed = link->Close(nullptr);
    };
    Stream();
    rig.Unplug();
    EXPECT_TRUE(Stop());
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    EXPECT_TRUE(closed);
}

TEST_P(Stopping, EverythingEndsACallbackThatKeepsMakingRequests) {
    std::atomic<bool> returned = false;
    owner.inCallback = [&](CZoCommBufferInfo&) {
        CZoError own;
        // In silence a read with a count of zero succeeds, so the loop below runs until the link
        // refuses a request. From then on writing and asking have to be refused as well.
        unsigned long count = 0;
        while (link->ReadSync(nullptr, count, &own)) count = 0;
        EXPECT_FALSE(link->Write(&count, 1, &own) || Ask("V", 1, &own));
        returned = true;
    };
    for (const bool close : {false, true}) {
        returned = false;
        ASSERT_TRUE(Ask("V"));
        // Waits until the callback is inside a read, so that the ending interrupts a request in
        // progress.
        ASSERT_TRUE(Eventually([&] { return State() == ZOCOMM_READING; }));
        EXPECT_TRUE(close ? link->Close(&err) : Inside::StopAll(*link));
        // The flag is already set when the call returns, which shows that the call waited for the
        // callback.
        EXPECT_TRUE(returned);
        EXPECT_EQ(State(), close ? ZOCOMM_IDLE : ZOCOMM_READY);
    }
}

TEST_P(Stopping, AWorkerThatOutlivesTheCallStillSendsTheRightCommand) {
    HoldWorkers();
    Stream();
    rig.Step();
    ASSERT_TRUE(gate.AwaitWorker());
    char command = 'P';
    // The held worker cannot finish, so the call gives up waiting and reports that. The link still
    // counts as streaming until the worker really ends.
    EXPECT_FALSE(link->StopCont(&command, 1, &err));
    EXPECT_EQ(err.Code(), ZOERR_THREAD_STATUS);
    EXPECT_EQ(State(), ZOCOMM_READY_CONT);

    // The caller's buffer changes before the worker sends the stop command. That the rig still
    // receives P shows that the link does not read the buffer after the call has returned.
    command = '#';
    gate.Open();
    ASSERT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    EXPECT_TRUE(rig.WaitFor(Text("C\rP")));
    EXPECT_EQ(State(), ZOCOMM_READY);
}

TEST_P(Stopping, ClosingTerminatesOnlyAWorkerThatNeverReturns) {
    std::atomic<bool> first = true;
    owner.inCallback = [&](CZoCommBufferInfo&) {
        if (first.exchange(false)) Sleep(INFINITE);
    };
    Stream();
    rig.Step();
    ASSERT_TRUE(Eventually([&] { return !first; }));
    // The callback sleeps for good, so the worker can only be ended by force. The second run then
    // shows that this leaves nothing behind that blocks a new worker.
    ASSERT_TRUE(link->Close(&err));
    EXPECT_EQ(Workers(), 0);

    ASSERT_TRUE(link->Open(&err));
    Stream();
    rig.Step();
    EXPECT_EQ(owner.Await(2)[1].bytes, Frame(1));
    EXPECT_TRUE(Stop());
}

/// Holds its worker at the first header of a block until the link is closed, which fails the worker's writes.
class HeldLink : public ZoCommSer {
public:
    using ZoCommSer::ZoCommSer;
    // The workers have to end while this class still exists, because they call its override and
    // use isHeld.
    ~HeldLink() override { StopAllThreads(nullptr); }

    std::atomic<bool> isHeld = false;

protected:
    using ZoCommSer::ParseBinaryHeader;
    int ParseBinaryHeader(unsigned char* header, unsigned long* available, unsigned long& bodySize,
                          unsigned char& command, CZoError* err, int unused) override {
        // The flag has to be set before the wait: the test closes the link only after seeing it,
        // and that close is what makes the empty write fail and ends the wait.
        isHeld = true;
        EXPECT_TRUE(Eventually([this] { return !WriteCmd(nullptr, 0, nullptr); }));
        return ZoCommBase::ParseBinaryHeader(header, available, bodySize, command, err, unused);
    }
};

using SerialStopping = OnLink<Link::kSerial>;

TEST_F(SerialStopping, ClosingSaysThatOutputStoppedAndHandsUpNoHalfBlock) {
    auto held = std::make_unique<HeldLink>(&owner, rig.Port(), 115200, 0);
    // Taken before the pointer moves into link, which does not know the member. It refers into the
    // link and is valid only as long as that lives.
    const std::atomic<bool>& isHeld = held->isHeld;
    link = std::move(held);
    ASSERT_TRUE(link->Open(&err));
    // A block now needs three records and only one is sent, so the worker is held with a block it
    // can never complete.
    stations = 3;
    Stream();
    rig.Send(Record("CV", 1, 'C'));
    ASSERT_TRUE(Eventually([&] { return isHeld.load(); }));

    ASSERT_TRUE(link->Close(&err));
    EXPECT_TRUE(owner.AwaitMessage(WM_ZO_DATA_STOPPED));
    EXPECT_EQ(owner.Count(), 0U);
    // The stop command is missing because the port was closed before the worker could write it.
    // The owner is told of the stop all the same.
    EXPECT_EQ(rig.Received(), Text("C\r"));
}

/// A link without a device. Each read of its drain ends on the next of these command letters, and then comes
/// silence.
class DrainedLink : public ZoCommSer {
public:
    explicit DrainedLink(std::string letters) : ZoCommSer(nullptr), m_letters(std::move(letters)) {}

    // Runs the drain on the calling thread, with the stop command put where StopContCmd looks for
    // it. The pointer refers to a local variable, so it is cleared before returning. The result is
    // the number of reads, including one that failed.
    int Drain(CZoError& err) {
        char command = 'P';
        m_pStopCmd = &command;
        m_dwStopCmdLen = 1;
        StopContCmd(&err);
        m_pStopCmd = nullptr;
        return m_reads;
    }

protected:
    int WriteCmd(void*, unsigned long, CZoError*) override { return TRUE; }
    int ReadCmd(CZoStreamBuf*, unsigned long&, CZoError* err, unsigned long) override {
        if (m_reads++ == std::ssize(m_letters)) {
            CZoError::Set(err, ZOERR_READ_TIMEOUT);
            return FALSE;
        }
        // The counter has already moved on, hence the index minus one. The record goes straight
        // into the response buffer, as the stream argument is not used.
        std::ranges::copy(Frame(0, 1, m_letters[m_reads - 1]), m_ucRspBuf);
        return TRUE;
    }

private:
    const std::string m_letters;
    int m_reads = 0;
};

TEST(Drain, EndsOnTheAnswerOnSilenceOrAfterTwentyAttempts) {
    // Each case gives the letters, the expected reads and the error. "CCPC" ends at its third
    // read, because P answers the stop command, and the last C stays unread. "CC" uses up two
    // letters and times out on the third read. Thirty times C is given up after 20 reads without
    // an error.
    const std::tuple<std::string, int, eZoErrCode> cases[] = {
        {"CCPC", 3, ZOERR_NONE},
        {"", 1, ZOERR_READ_TIMEOUT},
        {"CC", 3, ZOERR_READ_TIMEOUT},
        {std::string(30, 'C'), 20, ZOERR_NONE},
    };
    for (const auto& [letters, reads, code] : cases) {
        SCOPED_TRACE(letters);
        CZoError err;
        EXPECT_EQ(DrainedLink(letters).Drain(err), reads);
        EXPECT_EQ(err.Code(), code);
    }
}

}  // namespace
}  // namespace zo::test
