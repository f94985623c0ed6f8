#pragma once

#include <sstream>

#include "zocmdif/platform/export.h"

/// What a stream buffer over the caller's memory starts with.
enum eZoStreamMode : unsigned {
    ZOSTREAM_READ = 1,   ///< All of the memory is readable.
    ZOSTREAM_WRITE = 2,  ///< Nothing is readable until `SetupG`.
};

namespace zo {

/// A string buffer whose read area changes only when asked to. It belongs to one thread at a time.
///
/// One round is `SetupP`, any writes, `SetupG`, any reads. The storage is kept from round to round.
class ZO_API StreamBuffer : public std::stringbuf {
public:
    /// Lets the next write start at the first byte again. What is readable stays readable.
    void SetupP();

    /// Makes the bytes from the first one up to the write position readable, from the first one.
    void SetupG();

    /// The first unread byte; `in_avail()` bytes lie there. A write may move them.
    char* GetGPtr() const { return gptr(); }
    char* GetBasePtr() const { return pbase(); }

    /// Moves the read position, though never out of the read area.
    void BumpGPtr(int count);

protected:
    StreamBuffer() = default;
    StreamBuffer(unsigned char* begin, unsigned char* end, unsigned mode);

    int_type overflow(int_type byte) override;
    int_type underflow() override;
    std::streamsize showmanyc() override { return 0; }

private:
    bool m_borrowsMemory = false;
};

}  // namespace zo

/// The byte stream through which every command, reply, frame and record passes.
class ZO_API CZoStreamBuf : public zo::StreamBuffer {
public:
    /// Owns its storage, which grows as it is written.
    CZoStreamBuf() = default;

    /// Works on the caller's memory and never allocates. A write that reaches the end comes short.
    /// `mode` is an `eZoStreamMode`.
    CZoStreamBuf(unsigned char* begin, unsigned char* end, unsigned mode) : StreamBuffer(begin, end, mode) {}
    CZoStreamBuf(unsigned char* buffer, unsigned long length, unsigned mode)
        : StreamBuffer(buffer, buffer + length, mode) {}
};

/// A stream buffer for clients whose memory is both readable and writable from the start.
class ZO_API CZoStreamBufB : public zo::StreamBuffer {
public:
    explicit CZoStreamBufB(int /*unused*/ = 0) {}
    CZoStreamBufB(unsigned char* buffer, unsigned long length)
        : StreamBuffer(buffer, buffer + length, ZOSTREAM_READ) {}

    /// An offer of memory that is declined: the buffer keeps the storage it was constructed with.
    void SetBuf(unsigned char* buffer, unsigned long length) {
        pubsetbuf(reinterpret_cast<char*>(buffer), length);
    }

protected:
    std::streambuf* setbuf(char*, std::streamsize) override { return this; }
};
