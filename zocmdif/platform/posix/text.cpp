#include "zocmdif/platform/posix/text.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/utf8.h"

using namespace zo::posix;

namespace {

// Code page 1252 is Latin-1 but for the 32 bytes from 0x80.
constexpr unsigned kFirstSpecial = 0x80;
constexpr std::wstring_view kSpecials =
    L"\u20AC\x81\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\x8D\u017D\x8F"
    L"\x90\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\x9D\u017E\u0178";

wchar_t From1252(unsigned char byte) {
    const unsigned index = byte - kFirstSpecial;
    return index < kSpecials.size() ? kSpecials[index] : byte;
}

std::optional<char> To1252(wchar_t c) {
    if (From1252(static_cast<unsigned char>(c)) == c) return static_cast<char>(c);
    const size_t index = kSpecials.find(c);
    if (index == std::wstring_view::npos) return std::nullopt;
    return static_cast<char>(kFirstSpecial + index);
}

bool AreValid(UINT codePage, const void* text, int length, const void* out, int size) {
    return (codePage == CP_ACP || codePage == CP_UTF8) && text && length != 0 && size >= 0 && (out || !size);
}

template <class Char>
std::basic_string_view<Char> View(const Char* text, int length) {
    return {text, length < 0 ? std::char_traits<Char>::length(text) + 1 : length};
}

template <class Text, class Char, class Convert = std::identity>
int Deliver(const Text& text, Char* out, int size, Convert convert = {}) {
    const auto needed = static_cast<int>(text.size());
    std::transform(text.begin(), text.begin() + std::min(needed, size), out, convert);
    return size == 0 || needed <= size ? needed : Fail(ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* text, int length, LPWSTR out, int size) {
    if (!AreValid(codePage, text, length, out, size)) return Fail(ERROR_INVALID_PARAMETER);
    if (codePage == CP_UTF8) return Deliver(FromUtf8(View(text, length)), out, size);
    return Deliver(View(text, length), out, size, From1252);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int length, char* out, int size,
                        const char* substitute, BOOL* substituted) {
    if (!AreValid(codePage, text, length, out, size)) return Fail(ERROR_INVALID_PARAMETER);
    const std::wstring_view wide = View(text, length);
    if (codePage == CP_UTF8) return Deliver(ToUtf8(wide), out, size);
    if (substituted) *substituted = std::ranges::any_of(wide, [](wchar_t c) { return !To1252(c); });
    return Deliver(wide, out, size,
                   [&](wchar_t c) { return To1252(c).value_or(substitute ? *substitute : '?'); });
}
