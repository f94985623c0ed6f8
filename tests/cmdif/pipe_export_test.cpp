/*
 * Checks what the pipe export delivers and when it ends. The parameterised cases stream over each
 * link in kBothLinks and compare a reader's bytes with the frames the window gets; the PipeSwitch
 * cases drive the opening, closing, writing and resetting of the pipe on a host without a stream.
 * The export has to be set before a reader can open the pipe, and it outlasts a reader that leaves
 * or falls behind.
 */
#include "tests/cmdif/acquisition.h"
#include "tests/cmdif/new_host.h"

namespace zo::test {
namespace {

using PipeExport = testing::TestWithParam<Link>;
INSTANTIATE_TEST_SUITE_P(, PipeExport, kBothLinks, testing::PrintToStringParamName());

TEST_P(PipeExport, AReaderGetsTheSameBytesAndMayLeaveAndComeBack) {
    Bench b(GetParam());
    ASSERT_TRUE(b.host.SetPipeExport(OwnPipeName()));
    b.Start();
    for (int visit = 0; visit < 3; ++visit) {
        b.Step();  // Finds no reader, or that the last one has left.
        PipeReader reader;
        ASSERT_TRUE(reader.IsOpen());
        Bytes delivered = b.Step().bytes;
        delivered += b.Step().bytes;
        // Each visit uses three frames, and the first goes to noticing the change of reader: visit
        // 1 spends frame 3 on that and reads frames 4 and 5.
        EXPECT_EQ(reader.Read(delivered.size()), b.Frame(3 * visit + 1) + b.Frame(3 * visit + 2));
    }
    EXPECT_TRUE(b.host.HavePipeExport());
    EXPECT_EQ(b.host.GetLastResult().Code(), ZOERR_NONE);
}

TEST_P(PipeExport, EmptyFramesAreExportedToo) {
    Bench b(GetParam(), 1);
    ASSERT_TRUE(b.host.SetPipeExport(OwnPipeName()));
    PipeReader reader;
    b.Start();
    b.rig.Send(Record("CV", 1, 'C'));
    b.Step();
    const Bytes frames = Record("CV", 1, 'C') + b.Frame(0);
    EXPECT_EQ(reader.Read(frames.size()), frames);
}

TEST_P(PipeExport, AReaderThatStopsReadingLosesWholeFramesAndHoldsNothingUp) {
    constexpr std::uint32_t kFrames = 1000;  // Half a megabyte, which no pipe holds.
    constexpr int kBurst = 20;
    Bench b(GetParam(), 16);
    ASSERT_TRUE(b.host.SetPipeExport(OwnPipeName()));
    PipeReader reader;
    b.Start();
    for (std::uint32_t n = 0; n < kFrames; ++n) {
        // Twenty frames are released at a time and then drawn from the window one by one while the
        // reader reads nothing; a write that waited for it would stall this loop.
        if (n % kBurst == 0) b.rig.Step(kBurst);
        ASSERT_EQ(b.inbox.Next(WM_ZO_DATA_READY).bytes, b.Frame(n));
    }

    // Closing without a disconnection leaves the reader what is in the pipe.
    ASSERT_TRUE(b.host.CmdStopContPnO());
    ASSERT_TRUE(b.host.HavePipeExport());
    b.host.m_hPipe.Close();
    std::uint32_t kept = 0;
    // Reads one frame's length at a time until the pipe is spent. Comparing with Frame(kept)
    // demands an unbroken run from frame 0, so neither a part of a frame nor a gap passes.
    for (Bytes frame; !(frame = reader.Read(b.Frame(0).size())).empty(); ++kept) {
        ASSERT_EQ(frame, b.Frame(kept));
    }
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, kFrames);
}

TEST(PipeSwitch, OpensAgainUnderItsNameAndClosesWithoutEverHavingHadAReader) {
    CZoError err;
    auto host = NewHost();
    EXPECT_STREQ(host->PipeName(), L"//./pipe/TDXPnOPipe");
    EXPECT_TRUE(host->ClearPipeExport(&err));

    ASSERT_TRUE(host->SetPipeExport(OwnPipeName(), &err));
    EXPECT_TRUE(host->ClearPipeExport(&err));
    EXPECT_FALSE(host->HavePipeExport());
    EXPECT_FALSE(PipeReader().IsOpen());

    ASSERT_TRUE(host->SetPipeExport(nullptr, &err));
    PipeReader first;
    EXPECT_TRUE(first.IsOpen());
    // Setting the export again ends the pipe of the first reader and lets a second one open.
    ASSERT_TRUE(host->SetPipeExport(nullptr, &err));
    EXPECT_EQ(first.Read(1), Bytes());
    PipeReader second;
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(err.Code(), ZOERR_NONE);

    host.reset();
    EXPECT_EQ(second.Read(1), Bytes());
}

TEST(PipeSwitch, ANameThatIsNoPipeIsRefusedWithTheSystemsReason) {
    CZoError err;
    CZoCmdIF host;
    EXPECT_FALSE(host.SetPipeExport(L"", &err));
    EXPECT_EQ(err.Code(), ZOERR_PIPE_CREATE);
    EXPECT_NE(err.SysErr(), 0u);
    EXPECT_FALSE(host.HavePipeExport());
}

TEST(PipeSwitch, AnUnforeseenWriteFailureEndsTheExport) {
    TrustingHost host;
    ASSERT_TRUE(host.SetPipeExport(OwnPipeName()));
    const PipeReader reader;
    const Bytes frame = NumberedFrame(0);
    ASSERT_TRUE(host.WritePipe(frame.data(), frame.size()));
    // Disconnecting from the server's side makes the next write fail in another way than a
    // reader's own leaving does, which the export survives.
    ASSERT_TRUE(DisconnectNamedPipe(host.m_hPipe.Get()));
    EXPECT_FALSE(host.WritePipe(frame.data(), frame.size()));
    EXPECT_FALSE(host.HavePipeExport());
}

TEST(PipeSwitch, AResetOnItsOwnThreadOpensThePipeAndEndsBeforeTheObject) {
    {
        TrustingHost host;
        host.SetPipeName(OwnPipeName());
        host.ResetPipe(TRUE);
        EXPECT_TRUE(Eventually([&] { return host.HavePipeExport(); }));
        // This reset may still be at work when the scope ends, so the destructor has to wait for
        // it; otherwise the thread could open the pipe after the host is gone.
        host.ResetPipe(TRUE);
    }
    EXPECT_FALSE(PipeReader().IsOpen());
}

}  // namespace
}  // namespace zo::test
