#include "tests/support/resources.h"

#include <ctime>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "zocmdif/platform/win32.h"

namespace zo::test {
namespace {

namespace fs = std::filesystem;

int Threads() { return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/task"), {})); }

/// Without the eventfd that a thread gets when it first has to wait for a device, and keeps to its end.
int Descriptors() {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code closedMeanwhile;
        if (fs::read_symlink(entry, closedMeanwhile) != "anon_inode:[eventfd]") ++count;
    }
    return count;
}

int Handles() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return static_cast<int>(count);
}

}  // namespace

Resources HeldResources() { return {Threads(), Descriptors() + Handles()}; }

std::chrono::nanoseconds ProcessorTime() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

}  // namespace zo::test
