#pragma once

#include <vector>

#include "tests/support/bytes.h"

namespace zo::test {

/// What sits at the far end of a cable: bytes in, bytes out, no threads and no clock of its own.
/// The cable's thread calls it while the test may be looking at it, so it does its own locking.
class Device {
public:
    virtual ~Device() = default;

    /// Takes bytes from the host, cut anywhere, and returns the transfers that answer them.
    virtual std::vector<Bytes> Receive(const Bytes& bytes) = 0;

    /// One frame period has passed. Returns what the device sends unasked, if anything.
    virtual Bytes Tick() { return {}; }
};

}  // namespace zo::test
