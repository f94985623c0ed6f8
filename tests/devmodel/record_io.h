// Runs the readers and displays of records on plain bytes and texts.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "tests/support/bytes.h"
#include "tests/support/streams.h"
#include "zocmdif/foundation/zostreambuf.h"

namespace zo::test {

/// The floats first, first + 1, and so on.
inline Bytes Ramp(int first, int count) {
    Bytes bytes;
    for (int i = 0; i < count; ++i) bytes += F32(static_cast<float>(first + i));
    return bytes;
}

inline Bytes CutTo(const Bytes& bytes, std::size_t size) { return {bytes.data(), bytes.data() + size}; }

/// Whether `(record.*reader)(stream, args...)` accepts the bytes. If so, it must have used them all.
template <class Record, class Reader, class... Args>
bool ReadsAll(const Bytes& bytes, Record& record, Reader reader, Args... args) {
    Reading buf(bytes);
    if (!std::invoke(reader, record, buf, args...)) return false;
    EXPECT_EQ(buf.Unread(), 0);
    return true;
}

/// What `(record.*display)(text, args...)` appends.
template <class Record, class Display, class... Args>
std::wstring ShownBy(const Record& record, Display display, Args... args) {
    std::wstring text = L">";
    std::invoke(display, record, text, args...);
    EXPECT_TRUE(text.starts_with(L">"));
    return text.erase(0, 1);
}

template <class Record, class... Args>
std::wstring Shown(const Record& record, Args... args) {
    return ShownBy(record, &Record::ToDispString, args...);
}

template <class Record, class Reader, class... Args>
void ExpectEveryCutFails(const Bytes& bytes, Record record, Reader reader, Args... args) {
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(ReadsAll(CutTo(bytes, size), record, reader, args...)) << "cut to " << size;
    }
}

}  // namespace zo::test
