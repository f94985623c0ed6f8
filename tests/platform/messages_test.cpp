/*
 * Checks how posted and sent messages travel between threads and windows. Posted ones wait in the
 * queue of the window's thread until it fetches them; sent ones run the window's procedure while
 * the sender waits. The tests read a MessageWindow's record of what it handled, and use a second
 * thread where a sender has to block. Events tell the main thread when the other thread's window
 * exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/platform/helpers.h"
#include "tests/support/message_window.h"

namespace zo::test {
namespace {

using testing::ElementsAre;

constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;

TEST(Messages, AFilterLeavesTheOthersInOrderAndQuitComesLast) {
    const MessageWindow window;
    // Posted first, but WM_QUIT is held back until no posted message is left.
    PostQuitMessage(5);
    // The lParam of -1 shows whether the sign survives the queue.
    for (const WPARAM n : {1, 2, 3}) PostMessageW(window.Handle(), n == 2 ? kSecond : kFirst, n, -1);

    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, kSecond, kSecond, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2u);
    // Looks without taking, so message 1 must still reach the loop below.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    // GetMessageW returns 0 for WM_QUIT, which ends the loop and leaves the exit code 5 in wParam.
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_THAT(window.Messages(), ElementsAre(Message{kFirst, 1, -1}, Message{kFirst, 3, -1}));
}

TEST(Messages, AStandingBacklogKeepsItsOrder) {
    constexpr WPARAM kBacklog = 100;
    const MessageWindow window;
    for (WPARAM n = 0; n < 25000; ++n) {
        ASSERT_TRUE(PostMessageW(window.Handle(), kFirst, n, 0));
        // The first 100 posts build the backlog; from then on each post is followed by one
        // removal. At n = 100 message 0 comes out, and 100 stay queued.
        if (n < kBacklog) continue;
        MSG message{};
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        ASSERT_EQ(message.wParam, n - kBacklog);
    }
}

TEST(Messages, AWaitForAWorkerLetsSentMessagesThroughAndLeavesPostedOnes) {
    MessageWindow window;
    auto body = [&] {
        PostMessageW(window.Handle(), kFirst, 0, 0);
        SendMessageW(window.Handle(), kSecond, 0, 0);
    };
    const Handle worker = StartThread(body);
    HANDLE handle = worker.Get();

    // QS_SENDMESSAGE ignores the posted message. With one handle, WAIT_OBJECT_0 + 1 means that a
    // message, not the worker, ended the wait.
    ASSERT_EQ(MsgWaitForMultipleObjects(1, &handle, FALSE, kPatienceMs, QS_SENDMESSAGE), WAIT_OBJECT_0 + 1);
    EXPECT_FALSE(IsSignaled(worker));
    MSG message{};
    // Runs the window procedure for the sent message, which frees the worker, but returns FALSE
    // because no posted message was fetched.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_SENDMESSAGE));
    ASSERT_EQ(MsgWaitForMultipleObjects(1, &handle, FALSE, kPatienceMs, QS_SENDMESSAGE), WAIT_OBJECT_0);
    EXPECT_THAT(window.Ids(), ElementsAre(kSecond));

    window.Pump();
    EXPECT_THAT(window.Ids(), ElementsAre(kSecond, kFirst));
}

TEST(Messages, OnlyANewMessageEndsAWait) {
    const MessageWindow window;
    PostMessageW(window.Handle(), kFirst, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, kPatienceMs, QS_ALLINPUT), WAIT_OBJECT_0);
    MSG message{};
    // A look is enough to make the message an old one: it stays queued, yet no longer ends the
    // next wait.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, kGlanceMs, QS_ALLINPUT), WAIT_TIMEOUT);
}

TEST(Messages, ASenderHandlesWhatIsSentBackToIt) {
    const MessageWindow home;
    const Handle ready = NewEvent();
    HWND away = nullptr;
    auto body = [&] {
        const MessageWindow window([&](const Message&) {
            // The main thread is blocked in its own SendMessageW at this point, and must handle
            // this message there, or both would wait for each other.
            SendMessageW(home.Handle(), kSecond, 0, 0);
            // A null window posts to the calling thread itself, which ends the GetMessageW below
            // and with it the thread.
            PostMessageW(nullptr, kFirst, 0, 0);
        });
        away = window.Handle();
        // Set after `away` is written, so the main thread reads a finished value.
        SetEvent(ready.Get());
        MSG message{};
        GetMessageW(&message, nullptr, kFirst, kFirst);
    };
    const Handle thread = StartThread(body);
    ASSERT_TRUE(Await(ready));
    SendMessageW(away, kFirst, 0, 0);
    EXPECT_THAT(home.Ids(), ElementsAre(kSecond));
    EXPECT_TRUE(Await(thread));
}

TEST(Messages, ADestroyedWindowTakesItsMessagesAlong) {
    // The optional allows the window to be destroyed in the middle of the test, with a message
    // still queued for it.
    std::optional<MessageWindow> window(std::in_place);
    HWND handle = window->Handle();
    PostMessageW(handle, kFirst, 0, 0);
    window.reset();

    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, kFirst, kFirst, PM_REMOVE));
    EXPECT_EQ(ErrorOf(PostMessageW(handle, kFirst, 0, 0)), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(SendMessageW(handle, kFirst, 0, 0), 0);
}

TEST(Messages, TheEndOfAThreadDestroysItsWindowsAndFreesTheirSenders) {
    const Handle ready = NewEvent();
    HWND window = nullptr;
    auto body = [&] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"Orphan";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, L"Orphan", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetEvent(ready.Get());
        // Wakes when a message is sent, but does not handle it. The thread then ends with its
        // sender still waiting, and that end has to free the sender with a result of 0.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPatienceMs, QS_SENDMESSAGE);
    };
    const Handle thread = StartThread(body);
    ASSERT_TRUE(Await(ready));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageW(window, kFirst, 0, 0), 0);
    ASSERT_TRUE(Await(thread));
    EXPECT_EQ(ErrorOf(PostMessageW(window, kFirst, 0, 0)), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
}  // namespace zo::test
