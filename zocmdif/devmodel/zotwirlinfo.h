#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "zocmdif/devmodel/zocharzparts.h"
#include "zocmdif/devmodel/zodevinfo.h"
#include "zocmdif/devmodel/zodevobjarray.h"
#include "zocmdif/devmodel/zow6srccal.h"
#include "zocmdif/foundation/zomat3x3.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/foundation/zotypes.h"
#include "zocmdif/platform/export.h"

// Codes that a device receives when it is made. The library carries them and gives them no meaning.
enum eZoSrcType : std::uint8_t {};
enum eZoSensType : std::uint8_t {};
enum eZoPROMTrackerType : std::uint32_t {};

namespace zo {

/// A BRISKEL device has a matrix and fourth-coil coefficients for each of its frequencies.
inline constexpr int kBKFrequencies = 4;

/// The index of the one matrix that every device has.
inline constexpr int kMainCharz = 2;

}  // namespace zo

/// The characterization of one source, sensor or stylus, which the device keeps in its PROM. It belongs to
/// one thread at a time.
///
/// Readers and writers give FALSE at the first field that is not whole; the fields before it stay read.
/// With a frequency index outside 0 to 3 they give FALSE at once, setters do nothing, and accessors throw as
/// a `DevObjArray` does.
class ZO_API CZoTwirlInfo {
public:
    virtual ~CZoTwirlInfo() = default;

    /// Compares the identity, the main matrix, the non-concentricity, and what a PROM holds of a source or
    /// of a sensor, though not its tracker type and calibration model.
    bool operator==(const CZoTwirlInfo& other) const;

    // Every device.
    CZoDevInfo& DevInfo() { return m_devInfo; }
    const CZoDevInfo& DevInfo() const { return m_devInfo; }
    void SetDevInfo(const CZoDevInfo& devInfo) { m_devInfo = devInfo; }
    eZoDevType DevType() const { return m_devInfo.DevType(); }
    const char* DevSerNo() const { return m_devInfo.SerNo(); }
    int DevProd() const { return m_bk ? CZoBKDevInfo(m_devInfo).ProdID() : m_devInfo.ProdID(); }

    CZoMat3x3& Charz(int index) { return m_charz[Checked(index)]; }
    const CZoMat3x3& Charz(int index) const { return m_charz[Checked(index)]; }
    void SetCharz(const CZoMat3x3& charz, int index);
    void SetVIRELMarkerDefault();
    CZoMat3x3& NonConcety() { return m_nonConcety; }
    const CZoMat3x3& NonConcety() const { return m_nonConcety; }
    void SetNonConcety(const CZoMat3x3& nonConcety) { m_nonConcety = nonConcety; }

    /// When the device was characterized, in seconds since 1970; 0 when unknown.
    long long& TwirlTime() { return m_time; }
    long long TwirlTime() const { return m_time; }

    /// At most 127 characters are kept. Null changes nothing.
    const wchar_t* Notes() const { return m_notes; }
    void SetNotes(const wchar_t* notes);

    /// A flag for the client that no form of the record carries.
    int TN() const { return m_tn; }
    void SetTN(int tn) { m_tn = tn; }

    // A source. Its frequency set and its type share the byte `FreqSetMap`.
    CZoFSData& FSData() { return m_fsData; }
    const CZoFSData& FSData() const { return m_fsData; }
    void SetFSData(const CZoFSData& fsData) { m_fsData = fsData; }
    unsigned char FreqSetMap() const { return m_freqSetMap; }
    unsigned char FreqSet() const;
    void SetFreqSet(const unsigned char& freqSet);
    eZoSrcType SrcType() const;
    void SetSrcType(const unsigned char& type);
    void SetSrcType(eZoSrcType type);
    unsigned char CurrLev() const { return m_currLev; }
    void SetCurrLev(const unsigned char& level) { m_currLev = level; }

    // A sensor or stylus. Its cable length, its type and whether it is extended share the word `CabLenMap`.
    CZoPoint& TipOffset() { return m_tipOffset; }
    const CZoPoint& TipOffset() const { return m_tipOffset; }
    void SetTipOffset(const CZoPoint& offset) { m_tipOffset = offset; }
    unsigned int CabLenMap() const { return m_cableWord; }
    void SetCabLenMap(const unsigned int& word) { m_cableWord = word; }
    eZoSensType SensorType() const;
    void SetSensorType(eZoSensType type);
    int SensExtended() const;
    void SetSensExtended(int extended);

    /// Setting it also sets the length in `CableChx`.
    unsigned char CableLen() const;
    void SetCableLen(const unsigned char& length);

    // An extended sensor.
    unsigned int PromTrkType() const { return m_promTrkType; }
    void SetPromTrkType(const unsigned int& type) { m_promTrkType = type; }
    void SetPromTrkType(eZoPROMTrackerType type) { m_promTrkType = type; }
    unsigned int CalModel() const { return m_calModel; }
    void SetCalModel(const unsigned int& model) { m_calModel = model; }
    CZoExtSensChx& ExtSensChx() { return m_extSensChx; }
    const CZoExtSensChx& ExtSensChx() const { return m_extSensChx; }
    void SetExtSensChx(const CZoExtSensChx& chx) { m_extSensChx = chx; }
    CZoWindingChx& WindingChx() { return m_extSensChx.WindingChx(); }
    const CZoWindingChx& WindingChx() const { return m_extSensChx.WindingChx(); }
    void SetWindingChx(const CZoWindingChx& chx) { WindingChx() = chx; }
    CZoCableChx& CableChx() { return m_extSensChx.CableChx(); }
    const CZoCableChx& CableChx() const { return m_extSensChx.CableChx(); }
    void SetCableChx(const CZoCableChx& chx) { CableChx() = chx; }

    // A BRISKEL device.
    int BK() const { return m_bk; }
    void SetBK(int bk) { m_bk = bk; }
    CZo3Vector* BK4thCoilCoefs() { return m_coil4.data(); }
    const CZo3Vector* BK4thCoilCoefs() const { return m_coil4.data(); }
    CZo3Vector& BK4thCoilCoefs(int index) { return m_coil4[Checked(index)]; }
    const CZo3Vector& BK4thCoilCoefs(int index) const { return m_coil4[Checked(index)]; }
    void SetBK4thCoilCoefs(const CZo3Vector& coefs, int index);

    /// The frequency index of the last BRISKEL line, or the number that a refused line began with.
    int BKFreq() const { return m_bkFreq; }
    void SetBKFreq(int index) { m_bkFreq = index; }

    /// The stored form. Revisions 1 to 8 are read, and fields that an old one lacks keep their values.
    /// Revision 1 is known by the end of the stream. Revision 8 is written.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

    /// The revision that was read last.
    int StructRev() const { return m_structRev; }

    // All that follows the revision number in a stored form of that revision.
    int ExtractRev2(CZoStreamBuf& buf) { return ExtractCableLenMap(buf); }
    int ExtractRev3(CZoStreamBuf& buf) { return ExtractRev2(buf) && ExtractCurrLev(buf); }
    int ExtractRev4(CZoStreamBuf& buf) { return ExtractRev3(buf) && ExtractTwirlTime(buf); }
    int ExtractRev5(CZoStreamBuf& buf) { return ExtractRev4(buf) && ExtractNotes(buf); }
    int ExtractRev6(CZoStreamBuf& buf) { return ExtractRev5(buf) && ExtractBKData(buf); }
    int ExtractRev7(CZoStreamBuf& buf) { return ExtractRev6(buf) && ExtractExtSensor(buf, false); }
    int ExtractRev8(CZoStreamBuf& buf);

    // Single fields, as the stored form and the tracker's replies have them.
    int ExtractDevInfo(CZoStreamBuf& buf) { return m_devInfo.Extract(buf); }
    int SerializeDevInfo(CZoStreamBuf& buf) const { return m_devInfo.Serialize(buf); }
    int ExtractCharz(CZoStreamBuf& buf, int index);
    int SerializeCharz(CZoStreamBuf& buf, int index) const;
    int ExtractNonConcety(CZoStreamBuf& buf) { return m_nonConcety.Extract(buf); }
    int SerializeNonConcety(CZoStreamBuf& buf) const { return m_nonConcety.Serialize(buf); }
    int ExtractFSData(CZoStreamBuf& buf) { return m_fsData.Extract(buf); }
    int SerializeFSData(CZoStreamBuf& buf) const { return m_fsData.Serialize(buf); }
    int ExtractFreqSetMap(CZoStreamBuf& buf);
    int SerializeFreqSetMap(CZoStreamBuf& buf) const;
    int ExtractCurrLev(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_currLev); }
    int SerializeCurrLev(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_currLev); }
    int ExtractTipOffset(CZoStreamBuf& buf) { return m_tipOffset.Extract(buf); }
    int SerializeTipOffset(CZoStreamBuf& buf) const { return m_tipOffset.Serialize(buf); }
    int ExtractCableLenMap(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_cableWord); }
    int SerializeCableLenMap(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_cableWord); }
    int ExtractStructRev(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_structRev); }
    int SerializeStructRev(CZoStreamBuf& buf) const;
    int ExtractBKData(CZoStreamBuf& buf);
    int SerializeBKData(CZoStreamBuf& buf) const;
    int ExtractBK4thCC(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_coil4); }
    int SerializeBK4thCC(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_coil4); }
    int ExtractBK4thCC(CZoStreamBuf& buf, int index);
    int SerializeBK4thCC(CZoStreamBuf& buf, int index) const;
    int ExtractExtSensor(CZoStreamBuf& buf, int lengthAsFloat);
    int SerializeExtSensor(CZoStreamBuf& buf) const;
    int ExtractExtSensChx(CZoStreamBuf& buf, int lengthAsFloat) {
        return m_extSensChx.Extract(buf, lengthAsFloat);
    }
    int SerializeExtSensChx(CZoStreamBuf& buf) const { return m_extSensChx.Serialize(buf); }

    /// 32 bits are read unless the last revision read was 8. 64 bits are always written.
    int ExtractTwirlTime(CZoStreamBuf& buf);
    int SerializeTwirlTime(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_time); }

    /// 128 bytes of 8-bit text. Reading them never fails: what is missing counts as zeros.
    int ExtractNotes(CZoStreamBuf& buf);
    int SerializeNotes(CZoStreamBuf& buf) const;

    /// The PROM image of a source or a sensor, by the device type. The CRC of an image covers everything in
    /// the stream, so write each to a stream of its own. Readers do not check it.
    virtual int SerializeForPROM(CZoStreamBuf& buf) const;
    int ExtractByType(CZoStreamBuf& buf);

    /// The PROM image of a BRISKEL device for one frequency. It does not tell a source from a sensor, so its
    /// last six values are read both as the aperture and as the coefficients and the tip offset.
    int SerializeBKForPROM(CZoStreamBuf& buf, int index) const;
    int ExtractBKByType(CZoStreamBuf& buf, int index);

    /// The block that installs a VIREL marker.
    int SerializeForVIRELMrk(CZoStreamBuf& buf) const;

    // Parts of PROM images. Reserved space is written in bytes, but skipped in words of 4 bytes.
    int SerializeReserve(int bytes, CZoStreamBuf& buf) const;
    int ExtractReserve(int words, CZoStreamBuf& buf);
    int Serialize32bitCRC(CZoStreamBuf& buf) const;
    int Extract32bitCRC(CZoStreamBuf& buf);
    int Serialize16bitCRC(CZoStreamBuf& buf) const;
    int Extract16bitCRC(CZoStreamBuf& buf);

    // Numbers separated by white space.
    int ExtractNonConcety(const char* text) { return m_nonConcety.Extract(text); }
    int ExtractFSData(const char* text) { return m_fsData.Extract(text); }
    int ExtractTFSData(const wchar_t* text) { return m_fsData.ExtractT(text); }

    // BRISKEL lines: a frequency from 1 to 4, one separator, and the numbers.
    int ExtractBKCharz(const char* text);
    int ExtractTBKCharz(const wchar_t* text);
    int ExtractBK4thCC(const char* text);

    /// Reads a BRISKEL text identity. The identity is replaced even when that fails.
    int ExtractBKDevInfo(CZoStreamBuf& buf);

    /// Exchanges the identity, the main matrix and the frequency set. Unscramble a block before taking it.
    void ToW6S(CW6SrcCal& block) const;
    void FromW6S(const CW6SrcCal& block);

    /// Both append lines for people. The second leaves out the time and the notes, which no PROM holds.
    void ToDispString(std::wstring& text) const;
    void ToPROMDispString(std::wstring& text) const;

private:
    static constexpr int kNotesSize = 128;

    static constexpr bool IsFrequencyIndex(int index) { return index >= 0 && index < zo::kBKFrequencies; }
    static int Checked(int index) { return zo::CheckedIndex(index, zo::kBKFrequencies); }
    bool IsSource() const { return DevType() == ZODEV_SOURCE; }
    bool ExtractRevision(CZoStreamBuf& buf);

    template <class Value>
    bool ExtractBKLine(const char* text, std::array<Value, zo::kBKFrequencies>& values);

    CZoDevInfo m_devInfo;
    std::array<CZoMat3x3, zo::kBKFrequencies> m_charz;
    CZoMat3x3 m_nonConcety;
    CZoFSData m_fsData;
    std::uint8_t m_freqSetMap = 0;
    std::uint8_t m_currLev = 0;
    CZoPoint m_tipOffset;
    std::uint32_t m_cableWord = 0;
    std::uint32_t m_promTrkType = 0;
    std::uint32_t m_calModel = 0;
    CZoExtSensChx m_extSensChx;
    int m_bk = 0;
    std::array<CZo3Vector, zo::kBKFrequencies> m_coil4;
    int m_bkFreq = 0;
    int m_tn = 0;
    int m_structRev = 0;
    bool m_timeIs32Bits = true;
    long long m_time = 0;
    wchar_t m_notes[kNotesSize]{};
};

/// The characterizations of a tracker's devices. Element 0 is the source and element n is station n.
class ZO_API CZoTwirlInfoArray : public DevObjArray<CZoTwirlInfo> {
public:
    using DevObjArray::DevObjArray;

    /// An index of -1 means every record. Any other that the array lacks changes nothing.
    void SetTipOffset(const CZoPoint& offset, const int& index);
    void SetBK(int bk, int index);
    void SetTN(int tn);

    /// The stored form of each record in turn.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;
};
