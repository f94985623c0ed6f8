// The built-in-test report in words.
#include <algorithm>
#include <memory>

#include "zocmdif/devmodel/zobiterr.h"
#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zoformatcheck.h"

namespace {

constexpr const wchar_t* kNoErrors = L"No Errors";
// Room for one line with its terminator. The longest that the tables here lead to, a sensor
// heading with a two-digit number and eight hex digits, takes 39.
constexpr int kLineSize = 50;

// The fields of a status word.
constexpr int kBoardsPerBlock = 2;
constexpr zo::BitField kBoards[kBoardsPerBlock] = {{0, 7}, {8, 7}};
constexpr zo::BitField kSource{16, zo::kBITSourceBits};

// The bits of a board. Those between the first two stand for its sensors' PROMs.
constexpr int kSensorErrorsBit = 0;
// `ParseSP_C` alone puts this bit and the next into words.
constexpr int kSamplingBit = 5;
constexpr int kAttenuationBit = 6;
constexpr int kSensorsPerBoard = 4;
constexpr int kTalmereSensors = 2;

bool IsSet(unsigned long bits, int bit) { return bits >> bit & 1; }

unsigned long SourceBits(const tagBITERR& report) { return kSource.Get(report.blocks[0].status); }

// Boards count from 1 through both blocks. Board 4 gives (4 - 1) / 2 = 1, the second block, and (4
// - 1) % 2 = 1, the field in bits 8-14.
unsigned long BoardBits(const tagBITERR& report, int board) {
    const unsigned long status = report.blocks[(board - 1) / kBoardsPerBlock].status;
    return kBoards[(board - 1) % kBoardsPerBlock].Get(status);
}

template <class... Args>
void AppendLine(std::wstring& text, zo::FormatOf<wchar_t, Args...> format, Args... args) {
    wchar_t line[kLineSize];
    zo::FormatTo(line, format.Text(), args...);
    text += line;
}

// A null table adds no lines, and a set bit without a name is passed over, so it shows only in the
// hex number of the heading.
void AppendNames(std::wstring& text, unsigned long bits, const wchar_t* const* names, int count) {
    for (int bit = 0; names && bit < count; ++bit) {
        if (IsSet(bits, bit) && names[bit]) AppendLine(text, L"\t%s\r\n", names[bit]);
    }
}

// Sensor numbers run on from board to board in steps of four, whatever `sensors` is. Board 2 with
// bits 0x09 gives the heading with 0x009, "Sensor Errors" for bit 0, and sensor (2 - 1) * 4 + 3 =
// 7 for bit 3.
void AppendBoard(std::wstring& text, unsigned long bits, int board, int sensors) {
    AppendLine(text, L"SP%d BIT Errors: %0#5x\r\n", board, static_cast<unsigned>(bits));
    if (IsSet(bits, kSensorErrorsBit)) text += L"\tSensor Errors\r\n";
    for (int sensor = 1; sensor <= sensors; ++sensor) {
        if (!IsSet(bits, kSensorErrorsBit + sensor)) continue;
        AppendLine(text, L"Error Reading Sensor %d Prom\r\n", (board - 1) * kSensorsPerBoard + sensor);
    }
}

// Runs through the sensor words of both blocks as one list, so `count` must not exceed 16. Index 9
// is `sensors[1]` of the second block and is shown as sensor 10. A zero word gets no heading.
void AppendSensors(std::wstring& text, const tagBITERR& report, int count, const wchar_t* const* names) {
    for (int index = 0; index < count; ++index) {
        const unsigned long word =
            report.blocks[index / zo::kBITSensorsPerBlock].sensors[index % zo::kBITSensorsPerBlock];
        if (word) CZoBITErr::ParseSEN(text, word, index, names);
    }
}

}  // namespace

// clang-format off
const wchar_t* const CZoBITErr::m_szSrcBITErrs_C[] = {
    L"Magnitude X Error", L"Magnitude Y Error",   L"Magnitude Z Error",
    L"Linearity X Error", L"Linearity Y Error",   L"Linearity Z Error",
    L"Source Prom Error", L"Cal Prom Read Error", L"Source BIT Read Error",
};

// Bits 3-5 stand for noise here and for linearity on the CORVANE. Bit 7 has a name, so it is
// printed as "reserved" when set.
const wchar_t* const CZoBITErr::m_szSrcBITErrs_T[] = {
    L"Magnitude X Error", L"Magnitude Y Error", L"Magnitude Z Error",
    L"Noise X Error",     L"Noise Y Error",     L"Noise Z Error",
    L"Source Prom Error", L"reserved",          L"Source BIT Read Error",
};

// Three axes in each of five ranges fill bits 0-14 for the amplifiers, and the same pattern
// repeats 16 bits higher for noise: bit 4 is the Y amplifier at gain 0, bit 20 the Y noise at gain
// 0.
const wchar_t* const CZoBITErr::m_szSenBITErrs_C[] = {
    L"X Amplifier - No Attenuation", L"Y Amplifier - No Attenuation", L"Z Amplifier - No Attenuation",
    L"X Amplifier - Gain 0",         L"Y Amplifier - Gain 0",         L"Z Amplifier - Gain 0",
    L"X Amplifier - Gain 1",         L"Y Amplifier - Gain 1",         L"Z Amplifier - Gain 1",
    L"X Amplifier - Gain 2",         L"Y Amplifier - Gain 2",         L"Z Amplifier - Gain 2",
    L"X Amplifier - Gain 3",         L"Y Amplifier - Gain 3",         L"Z Amplifier - Gain 3",
    L"reserved",
    L"X Noise - No Attenuation",     L"Y Noise - No Attenuation",     L"Z Noise - No Attenuation",
    L"X Noise - Gain 0",             L"Y Noise - Gain 0",             L"Z Noise - Gain 0",
    L"X Noise - Gain 1",             L"Y Noise - Gain 1",             L"Z Noise - Gain 1",
    L"X Noise - Gain 2",             L"Y Noise - Gain 2",             L"Z Noise - Gain 2",
    L"X Noise - Gain 3",             L"Y Noise - Gain 3",             L"Z Noise - Gain 3",
    L"reserved",
};

// The bound of 32 comes from the declaration in the class, so these six names leave 26 null
// entries, which `AppendNames` skips.
const wchar_t* const CZoBITErr::m_szSenBITErrs_T[] = {
    L"Gain 0 Error",  L"Gain 1 Error",  L"Gain 2 Error",
    L"Noise 0 Error", L"Noise 1 Error", L"Noise 2 Error",
};
// clang-format on

void CZoBITErr::Parse(std::wstring& text) const {
    switch (m_trackerType) {
        case ZOTRK_TALMERE: return Parse_T(text);
        case ZOTRK_BRISKEL: return Parse_B(text);
        default: return Parse_C(text);
    }
}

void CZoBITErr::Parse_C(std::wstring& text) const {
    // The status words alone decide this; sensor words are looked at only once one of the two is
    // set.
    if (IsClear()) {
        text += kNoErrors;
        return;
    }
    const auto blockCount = static_cast<int>(std::size(blocks));
    if (const unsigned long bits = SourceBits(*this)) ParseSRC(text, bits, m_szSrcBITErrs_C);
    // All four boards and all sixteen sensors are visited whatever the sensor count. `Extract` has
    // cleared what it did not read, and zero fields print nothing.
    for (int board = 1; board <= blockCount * kBoardsPerBlock; ++board) {
        if (const unsigned long bits = BoardBits(*this, board)) ParseSP_C(text, bits, board);
    }
    AppendSensors(text, *this, blockCount * zo::kBITSensorsPerBlock, m_szSenBITErrs_C);
}

void CZoBITErr::Parse_T(std::wstring& text) const {
    // This layout draws on the first block alone, so the second status word has no say.
    if (blocks[0].status == 0) {
        text += kNoErrors;
        return;
    }
    // Unlike the CORVANE layout, this one shows the source and its one board even when they are clear.
    ParseSRC(text, SourceBits(*this), m_szSrcBITErrs_T);
    ParseSP_T(text, BoardBits(*this, 1), 1);
    // The cap keeps the walk inside the first block when the count is above eight.
    AppendSensors(text, *this, std::min(m_sensorCount, zo::kBITSensorsPerBlock), m_szSenBITErrs_T);
}

void CZoBITErr::Parse_B(std::wstring& text) const {
    // The temporary pointer owns the converted text until the end of the full expression, so the
    // text is still there while `+=` copies it.
    text += m_briskelCode == 0 ? kNoErrors : std::unique_ptr<wchar_t[]>(ZoDebug::MBToWS(m_briskelText)).get();
}

// Bits 0x41 give the heading with 0x041, then the names of bits 0 and 6. The heading appears even
// for zero bits, so a caller that wants silence tests them first.
void CZoBITErr::ParseSRC(std::wstring& text, unsigned long bits, const wchar_t* const* names) {
    AppendLine(text, L"Source BIT Errors: %0#5x\r\n", static_cast<unsigned>(bits));
    AppendNames(text, bits, names, zo::kBITSourceBits);
}

void CZoBITErr::ParseSEN(std::wstring& text, unsigned long word, int index, const wchar_t* const* names) {
    AppendLine(text, L"Sensor %d Channel Errors: %0#5x\r\n", index + 1, static_cast<unsigned>(word));
    AppendNames(text, word, names, zo::kBITSensorBits);
}

void CZoBITErr::ParseSP_C(std::wstring& text, unsigned long bits, int board) {
    AppendBoard(text, bits, board, kSensorsPerBoard);
    if (IsSet(bits, kSamplingBit)) text += L"\tSampling Error\r\n";
    if (IsSet(bits, kAttenuationBit)) text += L"\tCalibration Attenuation Error\r\n";
}

// With two sensors to the board, bits 3-6 show only in the hex number of the heading.
void CZoBITErr::ParseSP_T(std::wstring& text, unsigned long bits, int board) {
    AppendBoard(text, bits, board, kTalmereSensors);
}
