/*
 * Runs overlapped reads and writes on one non-blocking descriptor. Start tries a transfer at once
 * and queues it if it would block. InterestOf tells a waiting thread what to poll for, and Advance
 * tries the queue again in order. Transfers that complete, are cancelled or are cut off by closing
 * go through Complete, which publishes the result and wakes those concerned. One mutex guards the
 * queue, the descriptor and the unread bytes.
 */
#include "zocmdif/platform/posix/internal/file.h"

#include <algorithm>

#include "zocmdif/platform/posix/errors.h"
#include "zocmdif/platform/posix/internal/thread.h"

namespace zo::posix {
namespace {

/// More than the largest packet of a socket, whose tail would be lost otherwise.
constexpr std::size_t kInboxSize = 256 * 1024;
constexpr std::size_t kUsualTransfers = 4;

void Record(const Transfer& transfer, DWORD error) {
    transfer.overlapped->Internal = error;
    transfer.overlapped->InternalHigh = transfer.count;
}

}  // namespace

File::File(Descriptor fd) : m_fd(std::move(fd)), m_inbox(std::make_unique_for_overwrite<BYTE[]>(kInboxSize)) {
    m_pending.reserve(kUsualTransfers);
}

Outcome File::Start(Transfer transfer) {
    Thread& self = Thread::Current();
    // Waiting threads do the polling, so this thread has to know the file before a transfer of its
    // own is queued. The File must be owned by a shared_ptr for this.
    self.Watch(shared_from_this());
    transfer.owner = &self;

    const std::lock_guard lock(m_mutex);
    if (m_closed) return {ERROR_INVALID_HANDLE, 0};
    // Resetting must come before the attempt, which may complete the transfer and set the event.
    if (transfer.event) transfer.event->Reset();
    transfer.deadline = DeadlineOf(transfer);

    // A transfer may not overtake an earlier one in the same direction, or bytes would change
    // order. Reads and writes do not hold each other up.
    const bool mustQueue = std::any_of(m_pending.begin(), m_pending.end(), [&](const Transfer& earlier) {
        return earlier.direction == transfer.direction;
    });
    const DWORD error = mustQueue ? ERROR_IO_PENDING : Attempt(transfer);
    if (error == ERROR_SUCCESS) {
        Complete(transfer, error);
        return {error, transfer.count};
    }
    // Result recognises a pending transfer by this record. One that fails at once sets no event
    // and queues no routine.
    Record(transfer, error);
    if (error == ERROR_IO_PENDING) m_pending.push_back(std::move(transfer));
    return {error, 0};
}

Outcome File::Result(const OVERLAPPED& overlapped, bool wait) {
    Thread& self = Thread::Current();
    self.Watch(shared_from_this());

    Outcome outcome{};
    WaitList* const lists[] = {&m_waiters};
    // Marking itself as helper makes InterestOf include the transfer for this thread, so it can
    // drive one that another thread started. The lock keeps the error and the count from being
    // read half updated.
    self.WaitUntil(DeadlineIn(wait ? INFINITE : 0), lists, [&] {
        const std::lock_guard lock(m_mutex);
        for (Transfer& transfer : m_pending) {
            if (transfer.overlapped == &overlapped) transfer.helper = &self;
        }
        outcome = {overlapped.Internal, overlapped.InternalHigh};
        return outcome.error != ERROR_IO_PENDING;
    });
    return outcome;
}

bool File::Cancel(const std::function<bool(const Transfer&)>& chosen) {
    const std::lock_guard lock(m_mutex);
    // Each chosen transfer is completed just before it leaves the queue, all under one lock, so
    // Advance cannot complete it a second time.
    const std::size_t cancelled = std::erase_if(m_pending, [&](const Transfer& transfer) {
        if (!chosen(transfer)) return false;
        Complete(transfer, ERROR_OPERATION_ABORTED);
        return true;
    });
    return cancelled > 0;
}

std::optional<File::Interest> File::InterestOf(const Thread& thread) {
    const std::lock_guard lock(m_mutex);
    // Merges this thread's transfers into one poll entry: a read and a write give POLLIN | POLLOUT
    // and the nearer deadline.
    Interest interest{{m_fd.Get(), 0, 0}, kNever};
    for (const Transfer& transfer : m_pending) {
        if (transfer.owner != &thread && transfer.helper != &thread) continue;
        interest.poll.events |= transfer.direction;
        interest.deadline = std::min(interest.deadline, transfer.deadline);
    }
    if (interest.poll.events == 0) return std::nullopt;
    return interest;
}

void File::Advance() {
    const std::lock_guard lock(m_mutex);
    // Holds the directions that have blocked in this pass. If the first of two reads would block,
    // the second is not attempted, but a write behind them still is.
    int blocked = 0;
    for (auto transfer = m_pending.begin(); transfer != m_pending.end();) {
        DWORD error = blocked & transfer->direction ? ERROR_IO_PENDING : Attempt(*transfer);
        // A passed deadline ends the transfer as a success with the bytes counted so far, which is
        // 0 for a read.
        if (error == ERROR_IO_PENDING && Clock::now() >= transfer->deadline) error = ERROR_SUCCESS;
        if (error == ERROR_IO_PENDING) {
            blocked |= transfer->direction;
            ++transfer;
        } else {
            Complete(*transfer, error);
            transfer = m_pending.erase(transfer);
        }
    }
}

void File::OnClose() {
    const std::lock_guard lock(m_mutex);
    // A call that found the file before its handle was closed may still reach Start, which then
    // refuses.
    m_closed = true;
    m_fd = {};
    for (const Transfer& transfer : m_pending) Complete(transfer, ERROR_OPERATION_ABORTED);
    m_pending.clear();
}

DWORD File::Attempt(Transfer& transfer) {
    return transfer.direction == Transfer::kRead ? AttemptRead(transfer) : AttemptWrite(transfer);
}

/// Taking all that has arrived keeps a long packet whole, and lets one system call serve both the header and
/// the body of a record.
DWORD File::AttemptRead(Transfer& transfer) {
    // A read of size 0 succeeds without touching the descriptor or the unread bytes.
    if (transfer.room.empty()) return ERROR_SUCCESS;
    if (m_unread.empty()) {
        const Outcome received = Receive({m_inbox.get(), kInboxSize});
        if (received.error != ERROR_SUCCESS) return received.error;
        m_unread = {m_inbox.get(), received.count};
    }
    // If 10 bytes arrived and the read has room for 4, the other 6 stay in the inbox for the next
    // one. The inbox is refilled only once they are used up, so they are not overwritten.
    transfer.count = std::min(transfer.room.size(), m_unread.size());
    std::copy_n(m_unread.begin(), transfer.count, transfer.room.begin());
    m_unread = m_unread.subspan(transfer.count);
    return ERROR_SUCCESS;
}

DWORD File::AttemptWrite(Transfer& transfer) {
    Outcome sent{};
    // The count survives between attempts, so a write that blocked halfway continues where it
    // stopped. An empty write still calls Send once.
    do {
        sent = Send(transfer.data.subspan(transfer.count));
        transfer.count += sent.count;
    } while (sent.count > 0 && transfer.count < transfer.data.size());
    return sent.error;
}

void File::Complete(const Transfer& transfer, DWORD error) {
    // The result must be in place before anyone is woken to look at it. Callers hold the lock.
    Record(transfer, error);
    if (transfer.routine) {
        transfer.owner->QueueApc({transfer.routine, error, transfer.count, transfer.overlapped});
    }
    if (transfer.event) transfer.event->Set();
    m_waiters.WakeAll();
    // If the owner is polling, it has to let go of the descriptor.
    transfer.owner->Wake();
}

}  // namespace zo::posix
