#pragma once

#include <cstdint>

namespace zo {

/// Some neighbouring bits, fewer than 32, of a word whose layout the tracker fixes.
///
/// Like every constant that a client may name, a field belongs in a namespace. The DLL does not export the
/// `static constexpr` members of its classes, so a client that takes the address of one fails to link.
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
