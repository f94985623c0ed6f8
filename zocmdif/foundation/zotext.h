// Texts in fields of fixed size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace zo {

/// Stores as much of the text as fits before a terminator, and zeroes the rest of the field.
template <class Char, std::size_t N>
void CopyText(Char (&field)[N], std::type_identity_t<std::basic_string_view<Char>> text) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::char_traits<Char>::move(field, text.data(), length);
    std::fill(field + length, field + N, Char{});
}

/// The same for a terminated text, of which no more is read than fits. Null counts as empty.
template <class Char, std::size_t N>
void CopyText(Char (&field)[N], const std::type_identity_t<Char>* text) {
    std::size_t length = 0;
    while (text && length < N - 1 && text[length]) ++length;
    CopyText(field, std::basic_string_view<Char>(text, length));
}

/// The text of a field that may lack its terminator, as one that came from a device may.
template <class Char, std::size_t N>
std::basic_string_view<Char> TextOf(const Char (&field)[N]) {
    return {field, std::find(field, field + N, Char{})};
}

}  // namespace zo
