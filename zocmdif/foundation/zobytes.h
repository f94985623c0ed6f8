// Views of bytes that someone else owns.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "zocmdif/foundation/zostreambuf.h"

namespace zo {

using ByteView = std::span<const unsigned char>;

inline ByteView BytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

/// What can still be read from the stream. A write may move it.
inline ByteView Unread(CZoStreamBuf& buf) {
    return BytesOf({buf.GetGPtr(), static_cast<std::size_t>(buf.in_avail())});
}

/// The plain value that lies at the offset, or nothing when the bytes end before it does.
template <class T>
std::optional<T> ReadAt(ByteView bytes, std::size_t offset = 0) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

}  // namespace zo
