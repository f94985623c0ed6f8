#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "zocmdif/platform/win32.h"

namespace zo::test {

struct Message {
    UINT id = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;

    bool operator==(const Message&) const = default;
};

/// A client's message-only window. It belongs to the thread that made it, and gets the messages from WM_USER
/// upward, posted or sent, while that thread pumps.
class MessageWindow {
public:
    using Handler = std::function<void(const Message&)>;

    /// Records the messages.
    MessageWindow();

    /// Hands the messages over instead, from the window procedure, while what they point to is still valid.
    explicit MessageWindow(Handler handler);

    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow();

    HWND Handle() const { return m_window; }

    /// Delivers what is waiting, to all windows of the thread.
    void Pump();

    /// Delivers messages, one at a time, until the condition holds. False if it never did.
    [[nodiscard]] bool PumpUntil(const std::function<bool()>& condition);

    /// Pumps until so many messages with this id are recorded.
    [[nodiscard]] bool WaitFor(UINT id, std::size_t count = 1);

    const std::vector<Message>& Messages() const { return m_messages; }
    std::vector<UINT> Ids() const;
    std::size_t Count(UINT id) const;
    void Clear() { m_messages.clear(); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam);

    Handler m_handler;
    std::vector<Message> m_messages;
    HWND m_window = nullptr;
};

}  // namespace zo::test
