#include "zocmdif/devmodel/zow6srccal.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <random>
#include <span>

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/platform/win32.h"

void CW6SrcCal::SetCharz(const CZoMat3x3& charz) { std::copy_n(charz[0], m_charz.size(), m_charz.begin()); }

void CW6SrcCal::Encrypt() {
    // Not rand: seeding it would disturb the client's own sequence.
    m_random = std::bit_cast<decltype(m_random)>(std::random_device()());
    XORCharz();
}

void CW6SrcCal::XORCharz() {
    const auto key = static_cast<std::byte>(m_random[0] ^ m_random[1] ^ m_random[2] ^ m_random[3]);
    for (std::byte& byte : std::as_writable_bytes(std::span(m_charz))) byte ^= key;
}

int CW6SrcCal::Extract(CZoStreamBuf& buf) {
    CW6SrcCal block;
    if (!CZoTypeBase::ExtractValue(&block, buf, sizeof block)) return FALSE;
    std::span(block.m_serial).back() = '\0';
    block.m_unused = {};
    *this = block;
    return TRUE;
}

void CW6SrcCal::ToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) const {
    // An identity word has zero bytes, which would end the text for whoever prints it.
    for (const wchar_t byte : std::bit_cast<std::array<std::uint8_t, 4>>(m_header)) {
        text += byte ? byte : L' ';
    }
    text += zo::Format(L" %hs Freq %c\r\n", m_serial, 'A' + m_frequency);
    CZoMat3x3(PCharz()).ToDispString(text, format, separator, L" ");
}
