// The tests' own encoder. It shares nothing with the library's writers, so it can judge them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace zo::test {

using Bytes = std::vector<unsigned char>;

inline Bytes& operator+=(Bytes& bytes, const Bytes& more) {
    for (const unsigned char byte : more) bytes.push_back(byte);
    return bytes;
}

inline Bytes operator+(Bytes bytes, const Bytes& more) {
    bytes += more;
    return bytes;
}

/// The low `width` bytes of the value, least significant first.
inline Bytes LittleEndian(std::int64_t value, int width) {
    Bytes bytes;
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return bytes;
}

inline Bytes U8(std::int64_t value) { return LittleEndian(value, 1); }
inline Bytes U16(std::int64_t value) { return LittleEndian(value, 2); }
inline Bytes U32(std::int64_t value) { return LittleEndian(value, 4); }
inline Bytes U64(std::int64_t value) { return LittleEndian(value, 8); }
inline Bytes F32(float value) { return U32(std::bit_cast<std::uint32_t>(value)); }

inline Bytes Words(std::initializer_list<std::int64_t> values) {
    Bytes bytes;
    for (const std::int64_t value : values) bytes += U32(value);
    return bytes;
}

inline Bytes Floats(std::initializer_list<float> values) {
    Bytes bytes;
    for (const float value : values) bytes += F32(value);
    return bytes;
}

inline Bytes Zeros(std::size_t count) { return Bytes(count); }

/// The characters alone, without a terminator.
inline Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

/// A text in a field of fixed width, padded with zeros.
inline Bytes Field(std::string_view text, std::size_t width) {
    Bytes bytes = Text(text);
    bytes.resize(width);
    return bytes;
}

/// The error byte of a record whose payload is a message for people.
constexpr int kTextMessage = 0x14;

/// The size of a record's header, which ends in the payload's size as a U16.
constexpr std::size_t kHeaderSize = 8;

/// One binary record of a tracker: the header and the payload.
inline Bytes Record(std::string_view preamble, int station, int command, const Bytes& payload = {},
                    int error = ' ') {
    return Text(preamble) + U8(station) + U8(command) + U8(error) + U8(0) + U16(std::ssize(payload)) +
           payload;
}

}  // namespace zo::test
