// Between the tests' bytes and the library's streams.
#pragma once

#include <gtest/gtest.h>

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

/// What the record's `Serialize` writes, which is expected to succeed.
template <class Record>
Bytes Serialized(const Record& record) {
    CZoStreamBuf buf;
    EXPECT_TRUE(record.Serialize(buf));
    return Written(buf);
}

}  // namespace zo::test
