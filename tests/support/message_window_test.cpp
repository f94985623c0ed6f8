/*
 * Checks the order and the thread of delivery, with one window that records and one that hands
 * over.
 */
#include "tests/support/message_window.h"

#include <gmock/gmock.h>

#include <thread>

namespace zo::test {
namespace {

TEST(MessageWindow, GetsSentAndPostedMessagesOnItsOwnThread) {
    MessageWindow recording;
    std::thread::id handledOn;
    MessageWindow handling([&](const Message&) { handledOn = std::this_thread::get_id(); });

    std::jthread sender([&] {
        SendMessageW(recording.Handle(), WM_USER, 1, 2);
        PostMessageW(handling.Handle(), WM_USER, 0, 0);
        PostMessageW(recording.Handle(), WM_USER + 1, 3, -4);
    });

    // SendMessageW blocks until this thread pumps, which fixes the order. The last post follows
    // the one to the other window, so both are handled by then.
    ASSERT_TRUE(recording.WaitFor(WM_USER + 1));
    EXPECT_THAT(recording.Messages(),
                testing::ElementsAre(Message{WM_USER, 1, 2}, Message{WM_USER + 1, 3, -4}));
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace zo::test
