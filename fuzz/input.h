// What the fuzz targets share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "zocmdif/foundation/zostreambuf.h"

namespace zo::fuzz {

using Bytes = std::vector<unsigned char>;

/// One input, handed out from the front: first the choices of a target, then the bytes for its reader.
/// Every piece is an allocation of its own exact size, so that the sanitizer sees a read past its end.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_rest(data, size) {}

    /// Zero once the input is used up.
    unsigned char Byte() {
        const Bytes bytes = Take(1);
        return bytes.empty() ? 0 : bytes.front();
    }

    /// Fewer bytes when the input ends first.
    Bytes Take(std::size_t count) {
        const auto piece = m_rest.first(std::min(count, m_rest.size()));
        m_rest = m_rest.subspan(piece.size());
        return {piece.begin(), piece.end()};
    }

    Bytes Rest() { return Take(m_rest.size()); }
    bool IsUsedUp() const { return m_rest.empty(); }

private:
    std::span<const std::uint8_t> m_rest;
};

/// A stream that reads the bytes, which must outlive it.
inline CZoStreamBuf Reading(Bytes& bytes) { return {bytes.data(), bytes.size(), ZOSTREAM_READ}; }

/// Everything that was written to the stream.
inline Bytes Written(CZoStreamBuf& buf) {
    buf.SetupG();
    return {buf.GetGPtr(), buf.GetGPtr() + buf.in_avail()};
}

/// Makes a broken property a finding.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace zo::fuzz
