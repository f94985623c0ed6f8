#pragma once

#include <cstdint>
#include <string>

#include "zocmdif/devmodel/zobinhdr.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

namespace zo {

inline constexpr int kBITSensorsPerBlock = 8;

// How many failures a report can name for the source, and for each sensor.
inline constexpr int kBITSourceBits = 9;
inline constexpr int kBITSensorBits = 32;

}  // namespace zo

/// The words of a built-in-test report, of 32 bits each. A set bit is a failure.
struct tagBITERR {
    /// Eight sensors and their two sensor-processing (SP) boards.
    struct Block {
        /// The boards in bits 0-6 and 8-14. The first block also has the source, in bits 16-24.
        unsigned long status = 0;
        unsigned long sensors[zo::kBITSensorsPerBlock] = {};
    };

    Block blocks[2];
};

/// What a tracker's built-in tests found. It belongs to one thread at a time.
class ZO_API CZoBITErr : public tagBITERR {
public:
    // The names of the bits on a CORVANE and on a TALMERE. A bit without a name has a null entry.
    static const wchar_t* const m_szSrcBITErrs_C[zo::kBITSourceBits];
    static const wchar_t* const m_szSrcBITErrs_T[zo::kBITSourceBits];
    static const wchar_t* const m_szSenBITErrs_C[zo::kBITSensorBits];
    static const wchar_t* const m_szSenBITErrs_T[zo::kBITSensorBits];

    CZoBITErr(unsigned long /*unused*/ = 0, unsigned long /*unused*/ = 0) {}
    virtual ~CZoBITErr() = default;

    /// Forgets the failures; the sensor count and the tracker type stay.
    void Clear();

    // Set these before `Extract` and `Parse`.
    int& SensorCount() { return m_sensorCount; }
    int SensorCount() const { return m_sensorCount; }
    eZoTrackerType& TrkType() { return m_trackerType; }
    eZoTrackerType TrkType() const { return m_trackerType; }

    /// The 18 words in order: each block's status, then its sensors. Any other index gives a spare zero word.
    unsigned long& operator[](int index);

    // These look at the two status words alone.
    int IsClear() const { return blocks[0].status == 0 && blocks[1].status == 0; }
    bool operator==(const CZoBITErr& other) const;

    /// Reads a reply: one block with a word for each sensor, or two whole blocks for more than eight sensors.
    /// FALSE without sensors.
    int Extract(CZoStreamBuf& buf);

    /// `sensors` has room for `count` words.
    static int ExtractBlock(unsigned long& status, int count, unsigned long* sensors, CZoStreamBuf& buf);

    /// Keeps a BRISKEL's error code, and up to 199 characters of the text that the stream holds.
    int ExtractBKBitErr(int code, CZoStreamBuf& buf);

    /// Writes the first block only.
    int Serialize(CZoStreamBuf& buf) const;

    /// Appends the report for people, in the layout of the tracker type.
    void Parse(std::wstring& text) const;

    // The layouts of the CORVANE, which all other types share, the TALMERE and the BRISKEL.
    void Parse_C(std::wstring& text) const;
    void Parse_T(std::wstring& text) const;
    void Parse_B(std::wstring& text) const;

    // Their pieces. `names` is one of the tables above; a sensor's index counts from 0 and a board from 1.
    static void ParseSRC(std::wstring& text, unsigned long bits, const wchar_t* const* names);
    static void ParseSEN(std::wstring& text, unsigned long word, int index, const wchar_t* const* names);
    static void ParseSP_C(std::wstring& text, unsigned long bits, int board);
    static void ParseSP_T(std::wstring& text, unsigned long bits, int board);

private:
    static constexpr int kBriskelTextSize = 200;

    int m_sensorCount = 0;
    eZoTrackerType m_trackerType = ZOTRK_CORVANE;
    std::uint32_t m_briskelCode = 0;
    char m_briskelText[kBriskelTextSize] = {};
    unsigned long m_noWord = 0;
};
