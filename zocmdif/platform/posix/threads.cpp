#include "zocmdif/platform/posix/threads.h"
#include "zocmdif/platform/posix/waits.h"

#include <unistd.h>

#include <chrono>
#include <thread>

DWORD GetCurrentThreadId() { return gettid(); }

void Sleep(DWORD ms) {
    if (ms == 0) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
