/*
 * Checks the ownership of handles, and events, threads and critical sections as several threads
 * use them. StartThread runs a local lambda on a new thread, so each test waits for that thread
 * before the lambda goes out of scope. Where something must not happen, a test waits kGlanceMs and
 * then looks; where it must happen, Await puts a limit on the wait.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

#include "tests/platform/helpers.h"

namespace zo::test {
namespace {

DWORD ExitCode(const Handle& thread) {
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread.Get(), &code));
    return code;
}

TEST(Handle, ClosesWhatItOwnsAndNothingElse) {
    // INVALID_HANDLE_VALUE is what a failed CreateFileW returns, so it has to count as empty.
    EXPECT_FALSE(Handle(INVALID_HANDLE_VALUE));
    Handle first = NewEvent();
    Handle second = NewEvent();
    HANDLE moved = first.Get();
    HANDLE replaced = second.Get();

    second = std::move(first);
    // The assignment must close the event that `second` held before, and leave the moved one open.
    EXPECT_EQ(ErrorOf(SetEvent(replaced)), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(SetEvent(moved));

    // Closed behind the owner's back, so its first Close reports a failure. The owner is empty
    // after that, and a second Close has nothing to do.
    ASSERT_TRUE(CloseHandle(moved));
    EXPECT_FALSE(second.Close());
    EXPECT_TRUE(second.Close());
}

TEST(Handle, AClosedOrWrongOneIsRefused) {
    // The temporary closes its event at the end of this statement and leaves a stale value. No new
    // handle is made until the last check, since it might get the same value.
    HANDLE closed = NewEvent().Get();
    DWORD count = 0;
    char byte = 0;
    EXPECT_EQ(ErrorOf(CloseHandle(closed)), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(ResetEvent(closed)), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(WaitForSingleObject(closed, 0) != WAIT_FAILED), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(ReadFile(closed, &byte, 1, &count, nullptr)), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(CancelIo(closed)), ERROR_INVALID_HANDLE);
    // This handle is open but belongs to an event, not a thread.
    EXPECT_EQ(ErrorOf(GetExitCodeThread(NewEvent().Get(), &count)), ERROR_INVALID_HANDLE);
}

TEST(Event, OnlyAnAutoResetOneIsUsedUpByAWait) {
    const Handle manual = NewEvent(TRUE);
    const Handle automatic = NewEvent(FALSE);
    const HANDLE both[] = {automatic.Get(), manual.Get()};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kGlanceMs), WAIT_TIMEOUT);

    SetEvent(manual.Get());
    // Waiting for both fails while one is unset.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(automatic.Get());
    // Both are set, and the lower index wins. That wait resets the automatic event, so the next
    // one reports index 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_TRUE(IsSignaled(manual));

    ResetEvent(manual.Get());
    EXPECT_FALSE(IsSignaled(manual));
}

TEST(Event, WakesEveryWaiter) {
    const Handle event = NewEvent();
    auto wait = [&] { WaitForSingleObject(event.Get(), INFINITE); };
    const Handle threads[] = {StartThread(wait), StartThread(wait), StartThread(wait)};
    // Gives the threads time to start waiting, so that a single SetEvent has to wake all three.
    Sleep(kGlanceMs);
    SetEvent(event.Get());
    for (const Handle& thread : threads) EXPECT_TRUE(Await(thread));
}

TEST(Event, LosesNoWakeUpAndCarriesData) {
    constexpr int kRounds = 2000;
    const Handle ping = NewEvent(FALSE);
    const Handle pong = NewEvent(FALSE);
    // A plain int, since the two events hand it back and forth and the threads do not touch it at
    // the same time. A lost wake-up would leave both waiting forever.
    int ball = 0;
    const std::jthread partner([&] {
        for (int i = 0; i < kRounds; ++i) {
            WaitForSingleObject(ping.Get(), INFINITE);
            ++ball;
            SetEvent(pong.Get());
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        SetEvent(ping.Get());
        WaitForSingleObject(pong.Get(), INFINITE);
        EXPECT_EQ(ball, i + 1);
    }
}

TEST(Thread, ASuspendedOneRunsOnlyWhenResumed) {
    std::atomic<DWORD> ownId = 0;
    auto body = [&] {
        ownId = GetCurrentThreadId();
        EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
        // The last error belongs to each thread, so this must not show in the main thread, which
        // checks for 0 below.
        SetLastError(ERROR_NO_DATA);
    };
    DWORD id = 0;
    const Handle thread = StartThread(body, CREATE_SUSPENDED, &id);
    EXPECT_EQ(WaitForSingleObject(thread.Get(), kGlanceMs), WAIT_TIMEOUT);
    EXPECT_EQ(ExitCode(thread), STILL_ACTIVE);
    EXPECT_EQ(ownId, 0u);

    SetLastError(ERROR_SUCCESS);
    // ResumeThread returns the suspend count from before the call; 1 means that the thread now
    // runs.
    EXPECT_EQ(ResumeThread(thread.Get()), 1u);
    ASSERT_TRUE(Await(thread));
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(ExitCode(thread), 7u);
    EXPECT_EQ(ownId, id);
    EXPECT_NE(id, GetCurrentThreadId());
}

TEST(Thread, ATerminatedOneNeverRunsAgain) {
    const Handle started = NewEvent();
    const Handle gate = NewEvent();
    std::atomic<bool> wentOn = false;
    auto body = [&] {
        SetEvent(started.Get());
        WaitForSingleObject(gate.Get(), INFINITE);
        wentOn = true;
    };
    const Handle thread = StartThread(body);
    ASSERT_TRUE(Await(started));

    ASSERT_TRUE(TerminateThread(thread.Get(), 3));
    ASSERT_TRUE(Await(thread));
    // Opened after the thread has ended: had it survived, it would now go on and set wentOn.
    SetEvent(gate.Get());
    Sleep(kGlanceMs);
    EXPECT_EQ(ExitCode(thread), 3u);
    EXPECT_FALSE(wentOn);
}

TEST(CriticalSection, IsHeldUntilLeftAsOftenAsEntered) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    auto enter = [&] {
        EnterCriticalSection(&section);
        LeaveCriticalSection(&section);
    };
    const Handle rival = StartThread(enter);

    // Entered twice, so one leave must keep the rival out, and the second lets it in.
    LeaveCriticalSection(&section);
    EXPECT_EQ(WaitForSingleObject(rival.Get(), kGlanceMs), WAIT_TIMEOUT);
    LeaveCriticalSection(&section);
    // The rival must be done with the section before it is deleted.
    ASSERT_TRUE(Await(rival));
    DeleteCriticalSection(&section);
}

}  // namespace
}  // namespace zo::test
