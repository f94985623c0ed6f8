#include "zocmdif/platform/posix/internal/utf8.h"

#include <bit>

namespace zo::posix {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kBitsPerTrailByte = 6;
constexpr unsigned kTrailMark = 0x80;
constexpr unsigned kTrailBits = 0x3F;

bool IsCharacter(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

int TrailBytes(char32_t c) { return (c >= 0x80) + (c >= 0x800) + (c >= 0x10000); }

void Append(std::string& out, char32_t c) {
    constexpr unsigned kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    int trail = TrailBytes(c);
    out += static_cast<char>(kLeadMarks[trail] | c >> (trail * kBitsPerTrailByte));
    while (trail-- > 0) {
        out += static_cast<char>(kTrailMark | (c >> (trail * kBitsPerTrailByte) & kTrailBits));
    }
}

char32_t TakeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return kReplacement;

    char32_t c = lead & (0xFFu >> length);
    for (int i = 1; i < length; ++i) {
        if (text.empty() || (static_cast<unsigned char>(text.front()) & ~kTrailBits) != kTrailMark) {
            return kReplacement;
        }
        c = c << kBitsPerTrailByte | (text.front() & kTrailBits);
        text.remove_prefix(1);
    }
    return IsCharacter(c) && TrailBytes(c) == length - 1 ? c : kReplacement;
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    for (const char32_t c : text) Append(out, IsCharacter(c) ? c : kReplacement);
    return out;
}

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    while (!text.empty()) out += static_cast<wchar_t>(TakeCharacter(text));
    return out;
}

}  // namespace zo::posix
