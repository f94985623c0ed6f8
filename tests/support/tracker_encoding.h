// The virtual tracker's records as they travel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/tracker_state.h"

namespace zo::test {

constexpr std::size_t kLabelSize = 16;  ///< Of labels and serials, with the terminator.
constexpr std::size_t kOutputListSlots = 20;

inline Bytes Encode(int value) { return U32(value); }
inline Bytes Encode(std::uint32_t value) { return U32(value); }
inline Bytes Encode(float value) { return F32(value); }
inline Bytes Encode(const std::string& label) { return Field(label, kLabelSize); }
Bytes Encode(const std::vector<int>& outputList);

template <typename T, std::size_t N>
Bytes Encode(const std::array<T, N>& values) {
    Bytes bytes;
    for (const T& value : values) bytes += Encode(value);
    return bytes;
}

template <typename... Values>
Bytes EncodeAll(const Values&... values) {
    return (Encode(values) + ...);
}

/// The inverse of `Encode`. Throws `std::out_of_range` at the end of the bytes.
class Decoder {
public:
    explicit Decoder(Bytes bytes) : m_bytes(std::move(bytes)) {}

    std::uint32_t Unsigned(int width);
    void Skip(std::size_t count) { m_position += count; }
    bool AtEnd() const { return m_position == m_bytes.size(); }

    template <typename... Values>
    void Read(Values&... values) {
        (ReadOne(values), ...);
    }

private:
    void ReadOne(int& value) { value = static_cast<int>(Unsigned(4)); }
    void ReadOne(std::uint32_t& value) { value = Unsigned(4); }
    void ReadOne(float& value);
    void ReadOne(std::string& label);

    template <std::size_t N>
    void ReadOne(std::array<float, N>& values) {
        for (float& value : values) ReadOne(value);
    }

    Bytes m_bytes;
    std::size_t m_position = 0;
};

/// One reply: a binary record, or a line of text while the tracker's output is ASCII.
Bytes EncodeReply(const TrackerState& state, int station, char letter, const Bytes& payload, int error = ' ');

/// Encodes the next frame and counts it. With no station active it is one empty record.
Bytes TakeFrame(TrackerState& state, char letter);

Bytes EncodeWhoAmI(const TrackerState& state);
/// The configuration dump in the layout of the tracker's model.
Bytes EncodeDump(const TrackerState& state);

/// The word in which a KELMARDON keeps a station's output list.
std::uint32_t OutputWordOf(const StationSettings& station);
void SetOutputWord(StationSettings& station, std::uint32_t word);

Bytes EncodePromImage(const Prom& prom);
/// Nothing unless encoding the result gives the same image, so the seals must be right.
std::optional<Prom> DecodePromImage(const Bytes& image);

}  // namespace zo::test
