#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/bytes.h"
#include "tests/support/wait.h"
#include "zocmdif/platform/handle.h"

namespace zo::test {

/// Long enough for what must not happen to show itself.
constexpr DWORD kGlanceMs = 30;

/// The error of a call that has just returned `result`, or ERROR_SUCCESS if it did not fail.
inline int ErrorOf(bool result) { return static_cast<int>(result ? ERROR_SUCCESS : GetLastError()); }

inline bool IsSignaled(const Handle& handle) { return WaitForSingleObject(handle.Get(), 0) == WAIT_OBJECT_0; }

[[nodiscard]] inline bool Await(const Handle& handle) {
    return WaitForSingleObject(handle.Get(), kPatienceMs) == WAIT_OBJECT_0;
}

/// Runs `body`, which must outlive the thread. The exit code is 7.
template <class Body>
Handle StartThread(Body& body, DWORD flags = 0, DWORD* id = nullptr) {
    const LPTHREAD_START_ROUTINE run = [](void* argument) -> DWORD {
        (*static_cast<Body*>(argument))();
        return 7;
    };
    return Handle(CreateThread(nullptr, 0, run, &body, flags, id));
}

inline Handle OpenDevice(const std::wstring& path) {
    return Handle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr));
}

/// One overlapped read, started at once.
class PendingRead {
public:
    PendingRead(const Handle& file, DWORD size) : m_file(file.Get()), m_bytes(size) {
        m_overlapped.hEvent = m_event.Get();
        m_startError = ErrorOf(ReadFile(m_file, m_bytes.data(), size, nullptr, &m_overlapped));
    }

    const Handle& Event() const { return m_event; }
    OVERLAPPED* Overlapped() { return &m_overlapped; }
    bool WasPending() const { return m_startError == ERROR_IO_PENDING; }

    /// Waits for the end of the read, and gives its error.
    int Finish() {
        if (m_startError != ERROR_SUCCESS && !WasPending()) return m_startError;
        EXPECT_TRUE(Await(m_event));
        return ErrorOf(GetOverlappedResult(m_file, &m_overlapped, &m_count, FALSE));
    }

    /// Waits for the end of the read, which must succeed.
    Bytes Result() {
        EXPECT_EQ(Finish(), ERROR_SUCCESS);
        return {m_bytes.begin(), m_bytes.begin() + m_count};
    }

private:
    HANDLE m_file;
    Bytes m_bytes;
    Handle m_event = NewEvent();
    OVERLAPPED m_overlapped{};
    DWORD m_count = 0;
    int m_startError;
};

/// Writes, waits for the end of the write, and gives its error.
inline int Write(const Handle& file, const Bytes& bytes) {
    const Handle event = NewEvent();
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.Get();
    const int error = ErrorOf(WriteFile(file.Get(), bytes.data(), bytes.size(), nullptr, &overlapped));
    DWORD count = 0;
    return error == ERROR_IO_PENDING ? ErrorOf(GetOverlappedResult(file.Get(), &overlapped, &count, TRUE))
                                     : error;
}

}  // namespace zo::test
