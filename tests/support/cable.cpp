/*
 * Guards one endpoint with a lock for each direction, so that a read and a write can run side by
 * side while a change of endpoint needs both. The plugged flag is what makes a waiting call return
 * and give up its lock.
 */
#include "tests/support/cable.h"

#include <utility>

#include "tests/support/endpoint.h"

namespace zo::test {

Cable::Cable(Link link, Outlet outlet)
    : m_link(link),
      m_outlet(std::move(outlet)),
      m_portClaim(link == Link::kSerial ? ClaimPort(m_outlet) : nullptr) {
    Replug();
}

Cable::~Cable() = default;

std::wstring Cable::Path() const {
    const std::string name = m_link == Link::kSerial ? "COM" + std::to_string(Port()) : m_outlet.driver;
    return LR"(\\.\)" + std::wstring(name.begin(), name.end());
}

Bytes Cable::Read() {
    const std::lock_guard lock(m_reading);
    return m_plugged ? m_endpoint->Read(m_plugged) : Bytes();
}

bool Cable::Write(const Bytes& transfer) {
    const std::lock_guard lock(m_writing);
    return m_plugged && m_endpoint->Write(transfer, m_plugged);
}

void Cable::Unplug() {
    // Cleared before locking: a waiting Read or Write holds its lock until it sees this, so the
    // reverse order could block for good.
    m_plugged = false;
    const std::scoped_lock lock(m_reading, m_writing);
    m_endpoint.reset();
}

void Cable::Replug() {
    if (m_plugged) return;
    const std::scoped_lock lock(m_reading, m_writing);
    m_endpoint = MakeEndpoint(m_link, m_outlet);
    m_holdsUnreadBytes = m_endpoint->HoldsUnreadBytes();
    m_plugged = true;
}

}  // namespace zo::test
