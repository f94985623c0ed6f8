#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "tests/support/allocations.h"
#include "tests/support/bytes.h"
#include "tests/support/message_window.h"
#include "tests/support/wait.h"
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/transport/zocmmbuffer.h"

namespace zo::test {

constexpr unsigned long kSlotSize = 2560;

/// A slot as it was when the link handed it up.
struct Handed {
    enum Kind { kFrame, kReply, kError };

    Kind kind = kFrame;
    eZoErrCode error = ZOERR_NONE;
    int slot = -1;
    Bytes bytes;
    unsigned long size = 0;
    unsigned char command = 0;
    bool ready = false;
    bool overflow = false;
    unsigned long counter = 0;
};

/// The owner of a link under test. It records what is handed up, and has a window for the rest.
class Owner : public CZoCmdIF {
public:
    Owner() {
        m_hWndCont = window.Handle();
        m_hWndAsync = window.Handle();
    }

    std::vector<Handed> All() const {
        const std::lock_guard lock(m_mutex);
        return m_handed;
    }

    std::size_t Count() const {
        const std::lock_guard lock(m_mutex);
        return m_handed.size();
    }

    /// Waits until so many slots have come, and gives all.
    std::vector<Handed> Await(std::size_t count) const {
        if (!Eventually([&] { return Count() >= count; })) {
            throw std::runtime_error("Too little was handed up");
        }
        return All();
    }

    std::size_t Messages(UINT id) const { return std::ranges::count(m_messages, id); }
    [[nodiscard]] bool AwaitMessage(UINT id, std::size_t count = 1) {
        return window.PumpUntil([&] { return Messages(id) >= count; });
    }

    /// Runs on the worker after each slot is recorded. Set it while no worker runs.
    std::function<void(CZoCommBufferInfo&)> inCallback;

    /// Runs in the window procedure.
    std::function<void(const Message&)> inWindow;

    MessageWindow window{[this](const Message& message) {
        m_messages.push_back(message.id);
        if (inWindow) inWindow(message);
    }};

protected:
    void OnContFrame(CZoCommBufferInfo* slot, long long) override { Note(Handed::kFrame, *slot); }
    void OnAsyncFrame(CZoCommBufferInfo* slot) override { Note(Handed::kReply, *slot); }
    void OnAsyncError(CZoCommBufferInfo* slot, CZoError* err) override {
        Note(Handed::kError, *slot, err->Code());
    }

private:
    void Note(Handed::Kind kind, CZoCommBufferInfo& slot, eZoErrCode error = ZOERR_NONE) {
        const Uncounted ours;
        {
            const std::lock_guard lock(m_mutex);
            const unsigned long size = std::min(slot.m_dwSize, kSlotSize);
            m_handed.push_back({kind, error, slot.m_nIndex, Bytes(slot.m_ucData, slot.m_ucData + size),
                                slot.m_dwSize, slot.m_ucCmd, slot.m_bReady != 0, slot.m_bOverflow != 0,
                                slot.m_dwFrameCounter});
        }
        if (inCallback) inCallback(slot);
    }

    mutable std::mutex m_mutex;
    std::vector<Handed> m_handed;
    std::vector<UINT> m_messages;
};

}  // namespace zo::test
