#include "tests/support/resources.h"

#include <ctime>
#include <filesystem>
#include <iterator>

namespace zo::test {
namespace {

int Entries(const char* folder) {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace

Resources HeldResources() { return {Entries("/proc/self/task"), Entries("/proc/self/fd")}; }

std::chrono::nanoseconds ProcessorTime() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

}  // namespace zo::test
