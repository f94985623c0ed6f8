// Turns a command and its values into the bytes to send.
#include <cstring>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoformat.h"

namespace {

constexpr unsigned char kReturn = '\r';

// The two links of an escape chain that are no positions.
constexpr unsigned char kEndOfChain = 0xAB;
constexpr unsigned char kPositionOfReturn = 0xAA;  ///< Stands for position 13, which would end the command.

bool FitsInChain(unsigned long position) {
    return position <= 0xFF && position != kEndOfChain && position != kPositionOfReturn;
}

}  // namespace

int CZoCmdIF::WriteCommand(zo::ByteView bytes) {
    const int whole = CZoTypeBase::SerializeValue(bytes.data(), m_cmdbuf, static_cast<int>(bytes.size()));
    m_cmdbuf.SetupG();
    return whole;
}

/// Formats the command behind the prefix that `m_szCmd` holds already.
int CZoCmdIF::BuildText(eZoCommand id, std::size_t prefixLength, va_list args) {
    const char* const format = zo::RowOf(m_pszCmdFmt, id);
    const std::size_t length =
        prefixLength + zo::VFormatTo(std::span(m_szCmd).subspan(prefixLength), format, args);
    if (!format || length >= kMaxCommandSize) {
        m_szCmd[0] = 0;
        return FALSE;
    }
    m_cmdbuf.SetupP();
    return WriteCommand(zo::BytesOf({m_szCmd, length}));
}

int CZoCmdIF::BuildCmd(eZoCommand id, ...) {
    va_list args;
    // Clang warns that an enumeration is promoted. This one is an int already.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvarargs"
    va_start(args, id);
#pragma GCC diagnostic pop
    const int built = BuildText(id, 0, args);
    va_end(args);
    return built;
}

int CZoCmdIF::BuildStaCmd(eZoCommand id, int station, ...) {
    const char* const letters = zo::RowOf(m_pszCmdLetters, id);
    zo::FormatTo(m_szCmd, station == zo::kAllStations ? "%s*" : "%s%d", letters ? letters : "", station);

    va_list args;
    va_start(args, station);
    const int built = BuildText(id, std::strlen(m_szCmd), args);
    va_end(args);
    return built;
}

int CZoCmdIF::BuildBinCmd(eZoCommand id, unsigned char* block, unsigned long size, ...) {
    va_list args;
    va_start(args, size);
    const int built = BuildText(id, 0, args);
    va_end(args);

    unsigned char marker = 0;
    return built && ReplaceBinCR(block, size, marker) && WriteCommand({&marker, 1}) &&
           WriteCommand({block, size}) && WriteCommand({&kReturn, 1});
}

int CZoCmdIF::BuildPureBinCmd(eZoCommand id, unsigned char station, const unsigned char* payload,
                              unsigned short size, ...) {
    m_szCmd[0] = 0;
    const char* const format = zo::RowOf(m_pszCmdFmt, id);
    if (!format || (size > 0 && !payload)) return FALSE;

    const _BIN_HDR_STRUCT header = {ZOPREAMBLE_COMMAND,
                                    station,
                                    static_cast<std::uint8_t>(format[0]),
                                    0,
                                    0,
                                    static_cast<std::int16_t>(size)};
    m_cmdbuf.SetupP();
    return CZoTypeBase::SerializeValue(&header, m_cmdbuf, sizeof header) && WriteCommand({payload, size});
}

int CZoCmdIF::ReplaceBinCR(unsigned char* block, unsigned long size, unsigned char& marker) {
    if (!block || size == 0) return FALSE;
    for (unsigned long position = 0; position < size; ++position) {
        if (block[position] == kReturn && !FitsInChain(position)) return FALSE;
    }

    marker = kEndOfChain;
    for (unsigned long position = size; position-- > 0;) {
        if (block[position] != kReturn) continue;
        block[position] = marker;
        marker = position == kReturn ? kPositionOfReturn : static_cast<unsigned char>(position);
    }
    return TRUE;
}
