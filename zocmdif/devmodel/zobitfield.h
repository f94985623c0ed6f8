#pragma once

#include <cstdint>

namespace zo {

/// Some neighbouring bits, fewer than 32, of a word whose layout the tracker fixes.
///
/// Name fields in a namespace: as static members of an exported class, a client of the DLL cannot link them.
struct BitField {
    int lowestBit;
    int width;

    constexpr std::uint32_t Mask() const { return ((1U << width) - 1) << lowestBit; }
    constexpr std::uint32_t Get(std::uint32_t word) const { return (word & Mask()) >> lowestBit; }

    /// The word with this field replaced by as many low bits of the value as fit.
    constexpr std::uint32_t Put(std::uint32_t word, std::uint32_t value) const {
        return (word & ~Mask()) | (value << lowestBit & Mask());
    }
};

}  // namespace zo
