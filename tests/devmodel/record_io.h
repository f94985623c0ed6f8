// Runs the readers and writers of records on plain bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "tests/support/bytes.h"
#include "tests/support/streams.h"
#include "zocmdif/foundation/zostreambuf.h"

namespace zo::test {

/// Whether `(record.*reader)(stream, args...)` accepts the bytes. If so, it must have used them all.
template <class Record, class Reader, class... Args>
bool ReadsAll(const Bytes& bytes, Record& record, Reader reader, Args... args) {
    Reading buf(bytes);
    if (!std::invoke(reader, record, buf, args...)) return false;
    EXPECT_EQ(buf.Unread(), 0);
    return true;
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

inline Bytes CutTo(const Bytes& bytes, std::size_t size) { return {bytes.data(), bytes.data() + size}; }

template <class Record, class Reader, class... Args>
void ExpectEveryCutFails(const Bytes& bytes, Record record, Reader reader, Args... args) {
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(ReadsAll(CutTo(bytes, size), record, reader, args...)) << "cut to " << size;
    }
}

}  // namespace zo::test
