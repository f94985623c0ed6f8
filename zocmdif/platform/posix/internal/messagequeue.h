#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "zocmdif/platform/posix/internal/waitable.h"
#include "zocmdif/platform/posix/messages.h"

namespace zo::posix {

/// A message whose sender waits for `handled`.
struct SentMessage {
    MSG message{};
    LRESULT result = 0;
    Event handled{true};
};

/// Which posted messages a reader wants. A null window and a range of 0 to 0 mean any.
struct MessageFilter {
    HWND window;
    UINT first;
    UINT last;

    bool operator()(const MSG& message) const;
};

/// The windows of one thread and the messages that wait for it. Any thread may post and send; the rest is
/// for the thread itself.
class MessageQueue {
public:
    explicit MessageQueue(Sleeper& reader) : m_reader(reader) {}

    /// Gives a system error.
    DWORD Post(const MSG& message);

    /// False if the thread has ended.
    bool Send(std::shared_ptr<SentMessage> message);

    void PostQuit(int exitCode);
    std::shared_ptr<SentMessage> TakeSent();
    std::optional<MSG> Peek(const MessageFilter& filter, bool remove);

    /// Whether a sent message waits, or one was posted since the last Peek, as far as `kinds` asks for it.
    bool HasNews(UINT kinds);

    void AddWindow(HWND window);

    /// Destroys the window and drops what was posted to it.
    void RemoveWindow(HWND window);

    /// Destroys all windows and lets their senders go.
    void Close();

private:
    void DropTaken();

    Sleeper& m_reader;
    std::vector<HWND> m_windows;

    std::mutex m_mutex;
    std::vector<MSG> m_posted;  ///< The first `m_taken` have been read already.
    std::size_t m_taken = 0;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::optional<int> m_quitCode;
    bool m_newlyPosted = false;
    bool m_closed = false;
};

}  // namespace zo::posix
