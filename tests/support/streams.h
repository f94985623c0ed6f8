// Between the tests' bytes and the library's streams.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <utility>

#include "tests/support/bytes.h"
#include "zocmdif/foundation/zostreambuf.h"

namespace zo::test {

/// A stream that holds the bytes, also as a temporary: `record.Extract(Reading(bytes))`.
class Reading {
public:
    explicit Reading(Bytes bytes)
        : m_bytes(std::move(bytes)), m_buf(m_bytes.data(), m_bytes.size(), ZOSTREAM_READ) {}

    operator CZoStreamBuf&() { return m_buf; }
    std::streamsize Unread() { return m_buf.in_avail(); }

private:
    Bytes m_bytes;
    CZoStreamBuf m_buf;
};

/// Everything that was written to the stream.
inline Bytes Written(CZoStreamBuf& buf) {
    buf.SetupG();
    return {buf.GetGPtr(), buf.GetGPtr() + buf.in_avail()};
}

/// What `(record.*writer)(stream, args...)` writes. It must also fail wherever less room than that is left.
template <class Record, class Writer, class... Args>
Bytes WrittenBy(const Record& record, Writer writer, Args... args) {
    CZoStreamBuf buf;
    EXPECT_TRUE(std::invoke(writer, record, buf, args...));
    Bytes written = Written(buf);

    for (std::size_t room = 0; room < written.size(); ++room) {
        Bytes storage(room);
        CZoStreamBuf tight(storage.data(), storage.size(), ZOSTREAM_WRITE);
        EXPECT_FALSE(std::invoke(writer, record, tight, args...)) << "with room for " << room;
    }
    return written;
}

template <class Record>
Bytes Serialized(const Record& record) {
    return WrittenBy(record, &Record::Serialize);
}

}  // namespace zo::test
