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
    void Discard() { m_next = m_end = kCapacity; }

    /// Where new bytes go once the old ones are taken. `Filled` then says how many came.
    std::span<unsigned char> Room() { return std::span(m_bytes).last(kCapacity); }
    void Filled(std::size_t count) {
        m_next = kCapacity;
        m_end = kCapacity + std::min(count, kCapacity);
    }

    /// Moves as many bytes as there are, or as fit, and returns their number.
    std::size_t Take(std::span<unsigned char> out) {
        const std::size_t count = std::min(out.size(), m_end - m_next);
        std::copy_n(m_bytes.data() + m_next, count, out.data());
        m_next += count;
        return count;
    }

    /// Returns the record that was taken last, so that it comes next.
    void PutBack(std::span<const unsigned char> record) {
        m_next -= record.size();
        std::ranges::copy(record, m_bytes.data() + m_next);
    }

private:
    static constexpr std::size_t kCapacity = 4096;

    std::array<unsigned char, 2 * kCapacity> m_bytes = {};  ///< The first half is for what is put back.
    std::size_t m_next = kCapacity;
    std::size_t m_end = kCapacity;
};

}  // namespace zo
