#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "zocmdif/platform/posix/files.h"
#include "zocmdif/platform/posix/internal/descriptor.h"
#include "zocmdif/platform/posix/internal/waitable.h"

namespace zo::posix {

class Thread;

/// One read or write.
struct Transfer {
    enum Direction : short { kRead = POLLIN, kWrite = POLLOUT };

    Direction direction = kRead;
    std::span<BYTE> room{};        ///< Of a read.
    std::span<const BYTE> data{};  ///< Of a write.
    OVERLAPPED* overlapped = nullptr;
    std::shared_ptr<Event> event{};
    LPOVERLAPPED_COMPLETION_ROUTINE routine = nullptr;

    std::size_t count = 0;
    Deadline deadline = kNever;
    Thread* owner = nullptr;         ///< Started it, and cancels it before it ends.
    const Thread* helper = nullptr;  ///< Asked for its result last.
};

/// How a transfer stands: ERROR_IO_PENDING, or what it ended with.
struct Outcome {
    DWORD error;
    std::size_t count;
};

/// Overlapped input and output on a non-blocking descriptor, for any thread. It has no thread of its own:
/// those that have a transfer here poll the descriptor whenever they wait.
class File : public Object, public std::enable_shared_from_this<File> {
public:
    /// What a thread must wait for on behalf of its transfers.
    struct Interest {
        pollfd poll;
        Deadline deadline;
    };

    explicit File(Descriptor fd);

    Outcome Start(Transfer transfer);
    Outcome Result(const OVERLAPPED& overlapped, bool wait);

    /// Whether any transfer was `chosen`.
    bool Cancel(const std::function<bool(const Transfer&)>& chosen);

    std::optional<Interest> InterestOf(const Thread& thread);

    /// Completes the transfers that can be completed now.
    void Advance();

    void OnClose() override;

protected:
    // These three are called with the lock held, and do not block.
    virtual Outcome Receive(std::span<BYTE> room) = 0;
    virtual Outcome Send(std::span<const BYTE> data) = 0;
    virtual Deadline DeadlineOf(const Transfer&) const { return kNever; }

    std::mutex m_mutex;
    Descriptor m_fd;
    std::span<const BYTE> m_unread;  ///< Received, but not yet given to a read.

private:
    DWORD Attempt(Transfer& transfer);
    DWORD AttemptRead(Transfer& transfer);
    DWORD AttemptWrite(Transfer& transfer);
    void Complete(const Transfer& transfer, DWORD error);

    const std::unique_ptr<BYTE[]> m_inbox;
    std::vector<Transfer> m_pending;
    WaitList m_waiters;
    bool m_closed = false;
};

}  // namespace zo::posix
