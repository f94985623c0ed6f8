#pragma once

#include <utility>

#include "zocmdif/platform/win32.h"

namespace zo {

/// Owns a HANDLE and closes it. Null and INVALID_HANDLE_VALUE both mean none, and are held as null.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(Handle&& other) noexcept : m_handle(other.Release()) {}
    Handle& operator=(Handle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~Handle() { Close(); }

    explicit operator bool() const { return m_handle != nullptr; }
    HANDLE Get() const { return m_handle; }

    /// Gives the handle up without closing it.
    HANDLE Release() { return std::exchange(m_handle, nullptr); }

    /// Closes what is held and takes `handle` in its place.
    void Reset(HANDLE handle = nullptr) {
        Close();
        if (handle != INVALID_HANDLE_VALUE) m_handle = handle;
    }

    /// False if there was a handle and CloseHandle refused it. Either way none is held afterwards.
    bool Close() { return !m_handle || CloseHandle(Release()); }

private:
    HANDLE m_handle = nullptr;
};

/// An event that is not set.
inline Handle NewEvent(BOOL manualReset = TRUE) {
    return Handle(CreateEventW(nullptr, manualReset, FALSE, nullptr));
}

}  // namespace zo
