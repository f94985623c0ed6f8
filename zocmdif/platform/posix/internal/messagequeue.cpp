/*
 * Keeps the messages posted and sent to one thread, along with its windows. Post and Send add a
 * message under the lock and then wake the reader, which fetches them with Peek and TakeSent.
 * Posted messages that were read stay at the front of the vector, counted by m_taken, until
 * DropTaken erases them in one go.
 */
#include "zocmdif/platform/posix/internal/messagequeue.h"

#include <algorithm>

#include "zocmdif/platform/posix/errors.h"

namespace zo::posix {
namespace {

constexpr std::size_t kMaxPosted = 10000;

}  // namespace

bool MessageFilter::operator()(const MSG& message) const {
    const bool inRange = (first == 0 && last == 0) || (message.message >= first && message.message <= last);
    return inRange && (!window || message.hwnd == window);
}

DWORD MessageQueue::Post(const MSG& message) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_closed) return ERROR_INVALID_WINDOW_HANDLE;
        if (m_posted.size() - m_taken >= kMaxPosted) return ERROR_NOT_ENOUGH_QUOTA;
        // Erasing is put off until nothing unread has to move or 10000 entries have been taken. At
        // most 9999 taken and 9999 unread messages precede the new one, which fits the reserved
        // 20000.
        if (m_taken >= kMaxPosted || m_taken == m_posted.size()) DropTaken();
        m_posted.push_back(message);
        m_newlyPosted = true;
    }
    m_reader.Wake();
    return ERROR_SUCCESS;
}

bool MessageQueue::Send(std::shared_ptr<SentMessage> message) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_closed) return false;
        m_sent.push_back(std::move(message));
    }
    m_reader.Wake();
    return true;
}

void MessageQueue::PostQuit(int exitCode) {
    const std::lock_guard lock(m_mutex);
    // The quit code is kept apart from the posted messages, so Peek gives it only when none of
    // them matches. A second call replaces the first code.
    m_quitCode = exitCode;
    m_newlyPosted = true;
}

std::shared_ptr<SentMessage> MessageQueue::TakeSent() {
    const std::lock_guard lock(m_mutex);
    if (m_sent.empty()) return nullptr;
    std::shared_ptr<SentMessage> message = std::move(m_sent.front());
    m_sent.pop_front();
    return message;
}

std::optional<MSG> MessageQueue::Peek(const MessageFilter& filter, bool remove) {
    const std::lock_guard lock(m_mutex);
    // Cleared even if nothing matches the filter, so messages left behind are no news until
    // another is posted.
    m_newlyPosted = false;

    const auto oldest = m_posted.begin() + m_taken;
    if (const auto found = std::find_if(oldest, m_posted.end(), filter); found != m_posted.end()) {
        const MSG message = *found;
        if (remove) {
            // Moves the skipped messages up one place, so that the free slot joins the taken ones.
            // With A, B, C unread, taking B leaves A, C in order behind one taken slot.
            std::move_backward(oldest, found, found + 1);
            ++m_taken;
        }
        return message;
    }

    if (!m_quitCode) return std::nullopt;
    const MSG quit{nullptr, WM_QUIT, static_cast<WPARAM>(*m_quitCode), 0};
    if (remove) m_quitCode.reset();
    return quit;
}

bool MessageQueue::HasNews(UINT kinds) {
    const std::lock_guard lock(m_mutex);
    return ((kinds & QS_SENDMESSAGE) && !m_sent.empty()) || ((kinds & QS_POSTMESSAGE) && m_newlyPosted);
}

void MessageQueue::AddWindow(HWND window) {
    m_windows.push_back(window);

    // Room for a full queue behind as many taken messages, so that posting never allocates.
    const std::lock_guard lock(m_mutex);
    m_posted.reserve(2 * kMaxPosted);
}

void MessageQueue::RemoveWindow(HWND window) {
    Windows().Close(window);
    std::erase(m_windows, window);

    const std::lock_guard lock(m_mutex);
    // Erasing from the taken part would make m_taken wrong, so that part has to go first.
    DropTaken();
    std::erase_if(m_posted, MessageFilter{window, 0, 0});
}

void MessageQueue::Close() {
    while (!m_windows.empty()) RemoveWindow(m_windows.back());
    {
        const std::lock_guard lock(m_mutex);
        // Must precede the draining below, or a message sent after it would leave its sender
        // waiting for ever.
        m_closed = true;
    }
    while (const std::shared_ptr<SentMessage> message = TakeSent()) message->handled.Set();
}

void MessageQueue::DropTaken() {
    m_posted.erase(m_posted.begin(), m_posted.begin() + m_taken);
    m_taken = 0;
}

}  // namespace zo::posix
