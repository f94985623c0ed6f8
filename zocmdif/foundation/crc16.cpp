#include "zocmdif/foundation/crc16.h"

#include <bit>
#include <cstring>

#include "zocmdif/foundation/zobytes.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zotypebase.h"

namespace {

void TraceHeading(zo::DebugFormat<> title) {
    ZoDebug::ZODOUT0(title);
    ZoDebug::ZODOUT0("Index,Data,lCRC\r\n");
}

}  // namespace

CZoCRC16::CZoCRC16(CZoStreamBuf& buf) {
    buf.SetupG();
    const zo::ByteView bytes = zo::Unread(buf);
    Calculate(bytes.data(), bytes.size());
}

/// Eight steps of the reflected polynomial 0x8005 at once: they depend only on the byte and its parity.
void CZoCRC16::Iterate(const unsigned short& value) {
    constexpr std::uint32_t kOddParityTerm = 0xC001;
    const std::uint32_t byte = (value ^ m_running) & 0xFF;
    m_running = (m_running >> 8) ^ (byte << 6) ^ (byte << 7) ^ (std::popcount(byte) % 2 ? kOddParityTerm : 0);
}

void CZoCRC16::Calculate(const unsigned char* bytes, unsigned long count) {
    TraceHeading("CZoCRC16::Calculate: \r\n");
    for (unsigned long i = 0; i < count; ++i) Feed(i, bytes[i]);
    Seal();
}

int CZoCRC16::Calculate(CZoStreamBuf& buf) {
    Initialize();
    TraceHeading("CZoCRC16::Calculate: \r\n");
    for (unsigned long i = 0; buf.in_avail() > 0; ++i) {
        unsigned char byte = 0;
        m_error = !CZoTypeBase::ExtractValue(byte, buf);
        if (m_error) return m_error;
        Feed(i, byte);
    }
    Seal();
    return m_error;
}

void CZoCRC16::Feed(unsigned long index, unsigned char byte) {
    Iterate(byte);
    ZoDebug::ZODOUT0("%d,%X,%08X\r\n", static_cast<int>(index), byte, m_running);
}

void CZoCRC16::Seal() {
    m_sCrc = Complement();
    ZoDebug::ZODOUT0("m_sCrc = %04X\n", m_sCrc);
}

bool CZoCRC16::HasSeal(const unsigned char* image, unsigned long size, unsigned long sealSize) {
    Initialize();
    if (!image || size < sealSize) return false;
    TraceHeading("CZoCRC16::Verify: \r\n");
    for (unsigned long i = 0; i < size - sealSize; ++i) Feed(i, image[i]);

    std::uint32_t stored = 0;
    std::memcpy(&stored, image + size - sealSize, sealSize);
    return stored == Complement();
}
