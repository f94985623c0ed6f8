// A hostile tracker against the whole command interface: recognition, every command, and delivery.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "fuzz/tracker/client.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A search must not list the user's own ports.
    return setenv("ZO_DEVICE_DIR", "/dev/null", 1);
}

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// Any bytes are a valid script, and those at the end are a further step. By itself libFuzzer would take hours
// to allow inputs of the length that a few steps need.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    constexpr std::size_t kLongestInput = 512;
    constexpr std::size_t kLongestStep = 16;
    const std::size_t limit = std::min(maxSize, std::max(size, kLongestInput));
    std::minstd_rand random(seed);
    if (random() % 4 != 0 || size >= limit) return LLVMFuzzerMutate(data, size, limit);

    const std::size_t longer = std::min(size + 1 + random() % kLongestStep, limit);
    std::generate(data + size, data + longer, random);
    return longer;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zo::fuzz::Input input(data, size);
    zo::fuzz::Client(input).Run();
    return 0;
}
