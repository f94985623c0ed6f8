#pragma once

#include <cstdint>

#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

/// The checksum that seals PROM images. The running value is CRC-16/ARC; the seal is its complement, which
/// is CRC-16/MAXIM-DOW. It belongs to one thread at a time.
class ZO_API CZoCRC16 {
public:
    CZoCRC16() = default;

    /// The seal of everything written to the stream, which is left readable from its first byte.
    explicit CZoCRC16(CZoStreamBuf& buf);

    void Initialize() { *this = CZoCRC16(); }

    /// Feeds the low byte without sealing.
    void Iterate(const unsigned short& value);

    /// Feeds the bytes after those fed before, and seals.
    void Calculate(const unsigned char* bytes, unsigned long count);

    /// Starts afresh, consumes what is readable, and seals. Returns `Error()`, so 0 is success.
    int Calculate(CZoStreamBuf& buf);

    /// Whether the last 4 bytes (2 for `Verify16`) are the little-endian seal of those before them.
    /// Both start afresh, and leave `CurrentCRC` at 0.
    bool Verify(const unsigned char* image, unsigned long size) { return HasSeal(image, size, 4); }
    bool Verify16(const unsigned char* image, unsigned long size) { return HasSeal(image, size, 2); }

    unsigned short CurrentCRC() const { return m_sCrc; }
    unsigned int CurrentCRC32() const { return m_sCrc; }
    operator unsigned short() const { return CurrentCRC(); }
    operator unsigned int() const { return CurrentCRC32(); }
    int Error() const { return m_error; }

private:
    void Feed(unsigned long index, unsigned char byte);
    void Seal();
    unsigned short Complement() const { return static_cast<unsigned short>(~m_running); }
    bool HasSeal(const unsigned char* image, unsigned long size, unsigned long sealSize);

    unsigned short m_sCrc = 0;
    std::uint32_t m_running = 0;
    int m_error = 0;
};
