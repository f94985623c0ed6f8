#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace zo {

/// Bytes that came from the device before anyone asked for them. It belongs to whoever may read the device.
class LookAhead {
public:
    bool IsEmpty() const { return m_next == m_end; }
    void Discard() { m_next = m_end = 0; }

    /// Where new bytes go once the old ones are taken. `Filled` then says how many came.
    std::span<unsigned char> Room() { return m_bytes; }
    void Filled(std::size_t count) {
        m_next = 0;
        m_end = std::min(count, m_bytes.size());
    }

    /// Moves as many bytes as there are, or as fit, and returns their number.
    std::size_t Take(std::span<unsigned char> out) {
        const std::size_t count = std::min(out.size(), m_end - m_next);
        std::copy_n(m_bytes.data() + m_next, count, out.data());
        m_next += count;
        return count;
    }

private:
    std::array<unsigned char, 4096> m_bytes = {};
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};

}  // namespace zo
