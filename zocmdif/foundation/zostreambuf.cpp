/*
 * Keeps the read and write areas of a string buffer apart, so that writing never extends what can
 * be read; SetupG does that by ending the read area at the write position. Over borrowed memory a
 * write past the end fails. Owned storage grows through std::stringbuf, and the read area is then
 * laid out again from saved offsets, because the bytes may have moved.
 */
#include "zocmdif/foundation/zostreambuf.h"

#include <algorithm>

namespace zo {

StreamBuffer::StreamBuffer(unsigned char* begin, unsigned char* end, unsigned mode) : m_borrowsMemory(true) {
    char* const first = reinterpret_cast<char*>(begin);
    char* const last = reinterpret_cast<char*>(end);
    setp(first, last);
    setg(first, first, mode == ZOSTREAM_READ ? last : first);
}

void StreamBuffer::SetupP() { setp(pbase(), epptr()); }

void StreamBuffer::SetupG() { setg(pbase(), pbase(), pptr()); }

void StreamBuffer::BumpGPtr(int count) {
    gbump(static_cast<int>(std::clamp<std::ptrdiff_t>(count, eback() - gptr(), egptr() - gptr())));
}

StreamBuffer::int_type StreamBuffer::overflow(int_type byte) {
    if (m_borrowsMemory) return traits_type::eof();

    // Growing would also make the new bytes readable, which is left to SetupG.
    const std::ptrdiff_t readPosition = gptr() - eback();
    const std::ptrdiff_t readEnd = egptr() - eback();
    const int_type result = std::stringbuf::overflow(byte);
    setg(pbase(), pbase() + readPosition, pbase() + readEnd);
    return result;
}

// The version in std::stringbuf would stretch the read area to everything written so far.
StreamBuffer::int_type StreamBuffer::underflow() {
    return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

}  // namespace zo
