// What each platform gives to Cable: cable_linux.cpp and cable_wine.cpp.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "tests/support/bytes.h"
#include "tests/support/cable.h"

namespace zo::test {

/// Above the numbers that tests choose, and those that Wine gives to the machine's own ports.
constexpr int kFirstFreePort = 40;

/// How often a waiting endpoint looks at its plug. Bytes end the wait at once.
constexpr int kPlugCheckMs = 20;

constexpr std::size_t kLongestHostTransfer = 65536;

/// A cable from plugging to unplugging: its name exists as long as the object does.
class Endpoint {
public:
    using Plug = std::atomic<bool>;

    Endpoint() = default;
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;
    virtual ~Endpoint() = default;

    /// As in Cable. Both give up when `plugged` turns false.
    virtual Bytes Read(const Plug& plugged) = 0;
    virtual bool Write(const Bytes& transfer, const Plug& plugged) = 0;
    virtual bool HoldsUnreadBytes() const { return true; }
};

/// Settles the outlet's port number, which no other cable gets while the result is kept.
std::shared_ptr<void> ClaimPort(Outlet& outlet);

std::unique_ptr<Endpoint> MakeEndpoint(Link link, const Outlet& outlet);

}  // namespace zo::test
