#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "zocmdif/foundation/zobytes.h"
#include "zocmdif/foundation/zoerrcodes.h"

/// The tracker models, as the who-am-I record numbers them.
enum eZoTrackerType : std::int32_t {
    ZOTRK_CORVANE = 0,
    ZOTRK_TALMERE = 1,
    ZOTRK_VIREL = 2,
    ZOTRK_KELMARDON = 3,
    ZOTRK_VIREL2 = 4,
    ZOTRK_W6 = 6,
    ZOTRK_BRISKEL = 7,
    ZOTRK_BRISKEL3 = 8,
    ZOTRK_UNDETERMINED = 9,
};

/// The first two characters of a record, the first in the low byte.
enum eZoPreamble : std::uint16_t {
    ZOPREAMBLE_CORVANE = 'C' | 'V' << 8,
    ZOPREAMBLE_TALMERE = 'T' | 'M' << 8,
    ZOPREAMBLE_VIREL = 'V' | 'R' << 8,
    ZOPREAMBLE_VIREL_QV = 'Q' | 'V' << 8,
    ZOPREAMBLE_KELMARDON = 'K' | 'D' << 8,
    ZOPREAMBLE_COMMAND = '*' | '*' << 8,  ///< A binary command to a KELMARDON; never in a reply.
    ZOPREAMBLE_TRUNO = '0' | '1' << 8,    ///< How a TRUNO's replies begin; they have no such header.
};

/// The 8 bytes before every binary reply and before each station's record in a frame.
struct _BIN_HDR_STRUCT {
    eZoPreamble preamble;
    std::uint8_t station;  ///< From 1; 0 when the record concerns no station.
    std::uint8_t cmd;      ///< The letter of the command that the record answers.
    std::uint8_t error;    ///< The device's status character.
    std::uint8_t reserved;
    std::int16_t length;  ///< Payload bytes after the header. It comes from outside and may be negative.
};

namespace zo {

inline constexpr std::size_t kHeaderSize = 8;
static_assert(sizeof(_BIN_HDR_STRUCT) == kHeaderSize);

// Command letters of frames.
inline constexpr unsigned char kSingleFrame = 'P';
inline constexpr unsigned char kContinuousFrame = 'C';

// Delivery takes these further letters for frames too.
constexpr bool IsSingleFrameLetter(unsigned char letter) {
    return letter == kSingleFrame || letter == 'p' || letter == 'u';
}
constexpr bool IsContinuousFrameLetter(unsigned char letter) {
    return letter == kContinuousFrame || letter == 'c';
}

/// The preambles of the records that the library reads.
inline constexpr eZoPreamble kTrackerPreambles[] = {
    ZOPREAMBLE_CORVANE, ZOPREAMBLE_TALMERE, ZOPREAMBLE_VIREL, ZOPREAMBLE_KELMARDON, ZOPREAMBLE_VIREL_QV,
};

constexpr bool IsTrackerPreamble(eZoPreamble preamble) {
    return std::ranges::find(kTrackerPreambles, preamble) != std::end(kTrackerPreambles);
}

/// Whether the byte could begin a record.
constexpr bool BeginsPreamble(unsigned char byte) {
    return std::ranges::any_of(kTrackerPreambles, [byte](eZoPreamble p) { return (p & 0xFF) == byte; });
}

/// The same, or the reply of a TRUNO.
constexpr bool BeginsHeaderPattern(unsigned char byte) {
    return BeginsPreamble(byte) || byte == (ZOPREAMBLE_TRUNO & 0xFF);
}

constexpr bool HasDeviceError(const _BIN_HDR_STRUCT& header) {
    return header.error != kStatusOk && header.error != 0;
}

/// A record that stands for no station and carries nothing. Frame readers pass over it.
constexpr bool IsEmptyRecord(const _BIN_HDR_STRUCT& header) {
    return header.station == 0 && header.length == 0;
}

/// The header at the start of the bytes, unchecked; nothing when there are fewer than 8.
inline std::optional<_BIN_HDR_STRUCT> ReadHeader(ByteView bytes) { return ReadAt<_BIN_HDR_STRUCT>(bytes); }

}  // namespace zo
