#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "tests/support/bytes.h"

namespace zo::test {

/// Under Wine all processes share the USB driver names, so CTest runs the tests that have "Usb" in their name
/// one at a time. Name a test over both links with `testing::PrintToStringParamName()`.
enum class Link { kSerial, kUsb };

inline std::ostream& operator<<(std::ostream& out, Link link) {
    return out << (link == Link::kSerial ? "Serial" : "Usb");
}

/// Where the host finds a cable.
struct Outlet {
    /// The COM number; 0 takes a free one. Linux only: under Wine the numbers are shared between tests.
    int port = 0;
    /// What the port list says of the port; the friendly name adds " (COMn)". Linux only: Wine lists no
    /// ports.
    std::string description = "Communications Port";
    /// The name of the USB driver device.
    std::string driver = "CRVNUSBDRV";
};

class Endpoint;

/// The device's end of a real endpoint of the operating system. It starts plugged in, and the host may open
/// and close its own end any number of times. Most tests want a Rig, which serves a cable.
///
/// One thread may read while another writes and a third pulls the plug. Throws if the system refuses the
/// endpoint.
class Cable {
public:
    explicit Cable(Link link, Outlet outlet = {});
    ~Cable();

    /// The COM number of a serial cable, never 1 unless the test chose it.
    int Port() const { return m_outlet.port; }

    /// What the host opens: `\\.\COM40` or `\\.\CRVNUSBDRV`.
    std::wstring Path() const;

    /// Waits for bytes from the host. Returns none only when the cable is unplugged.
    Bytes Read();

    /// Sends one transfer, and waits while the host has no room for it; under Wine a USB host has no room
    /// until it reads. False if the transfer is lost: the cable is unplugged, or no USB host has it open.
    bool Write(const Bytes& transfer);

    /// Whether a write can end before the host reads.
    bool HoldsUnreadBytes() const { return m_holdsUnreadBytes; }

    /// Takes the name away and breaks the host's handles for good. Ends Read and Write.
    void Unplug();

    /// Comes back under the same name.
    void Replug();

private:
    const Link m_link;
    Outlet m_outlet;
    const std::shared_ptr<void> m_portClaim;
    std::atomic<bool> m_plugged = false;
    std::atomic<bool> m_holdsUnreadBytes = true;
    std::mutex m_reading;
    std::mutex m_writing;
    std::unique_ptr<Endpoint> m_endpoint;  // Replaced only under both locks.
};

}  // namespace zo::test
