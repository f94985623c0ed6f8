#pragma once

#include <cstdint>
#include <string>

#include "zocmdif/devmodel/zooutputlist.h"
#include "zocmdif/devmodel/zostationvalues.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

class CZoSensorCfg;

/// What one station reported in one frame. It belongs to one thread at a time.
///
/// An accessor gives its value whether or not the station reported it; the `Have` tests tell which it did.
/// The frame remembers the output list of its last read, without owning it, and displays itself by that list:
/// call `ClearPOutList` on a frame or copy that is to outlive the list.
class ZO_API CZoSensorFrame {
public:
    virtual ~CZoSensorFrame() = default;

    void Clean() { *this = CZoSensorFrame(); }
    void ClearPOutList() { m_list = nullptr; }

    /// The bytes of a payload with these items, without the record header; 0 for a null list.
    static unsigned long FrameSize(const CZoOutputList* list);
    static unsigned long FrameSize(const CZoSensorCfg& config);

    /// Reads a payload. Too few bytes, a wrong separator or a null list leave `Data` 0, with the values that
    /// came before.
    int Extract(CZoStreamBuf& buf, const CZoOutputList* list);
    int Extract(const unsigned char* bytes, unsigned long count, const CZoOutputList* list);

    /// Saves the frame when `writing`, else loads it over the values held. The saved form keeps the presence
    /// of the trigger word, the status, the host's count and the BRISKEL values, but not the values.
    int Serialize(CZoStreamBuf& buf, int writing);

    /// Appends the values by the remembered list or, without one, all that are present.
    /// A frame without data appends nothing, in every form.
    virtual void ToDispString(std::wstring& text, int newline, int showStatus);
    virtual void ToDispString(std::wstring& text, CZoOutputList& list, int newline, wchar_t separator,
                              int showStatus, int unused);
    virtual void ToDispString(std::wstring& text, const CZoSensorCfg& config, int newline, int showStatus,
                              int unused);

    /// Appends the eight 3-bit fields of the trigger word, the lowest first, each as an int in the format.
    virtual void TrigPkToDispString(std::wstring& text, const wchar_t* format, wchar_t separator);

    /// Whether the frame holds valid data.
    int Data() const { return m_data; }

    const CZoPoint& Pos() const { return m_values.pos; }
    const CZoOri& Euler() const { return m_values.euler; }
    const CZoDirCos& DirCos() const { return m_values.dirCos; }
    const CZoQtrn& Qtrn() const { return m_values.qtrn; }
    void PNO(CZoPNO& pose) const { pose = CZoPNO(Pos(), Euler()); }
    unsigned long FC() const { return m_values.frameCount; }
    int Stylus() const { return m_values.stylus; }
    int ExtSync() const { return m_values.extSync; }
    int DistLev() const { return m_values.distortion; }
    unsigned long TrigPk() const { return m_values.trigger; }

    /// The status character of the station's record.
    unsigned char Status() const { return m_status; }
    unsigned long HostFC() const { return m_hostFC; }

    /// The station was out of the mapped area. Only the system frame's readers of bytes set it.
    int RangeErr() const { return m_rangeErr; }

    const CZoMat3x3& CalData() const { return m_values.cal; }
    const CZoMat3x3& Raw() const { return m_values.raw; }
    const CZoMat3x3& Norm() const { return m_values.norm; }
    const CZoMat3x3& Adj() const { return m_values.adj; }
    float SNR() const { return m_values.snr; }

    float BK4CCurr() const { return m_values.bk4CCurrent; }
    const CZo3Vector& BKSrcCurr() const { return m_values.bkSourceCurrent; }
    const CZo3Vector& BK4CResp() const { return m_values.bk4CResponse; }
    int BKGainState() const { return m_values.bkGainState; }
    void BKCalData(float& current, CZo3Vector& sourceCurrent, CZo3Vector& response, CZo3Vector& unused,
                   int& gainState) const;

    int HavePos() const { return Have(ZOBIT_POSITION); }
    int HaveEuler() const { return Have(ZOBIT_EULER); }
    int HaveDirCos() const { return Have(ZOBIT_DIRCOS); }
    int HaveQtrn() const { return Have(ZOBIT_QUATERNION); }
    int HaveFC() const { return Have(ZOBIT_FRAME_COUNT); }
    int HaveStylus() const { return Have(ZOBIT_STYLUS); }
    int HaveExtSync() const { return Have(ZOBIT_EXT_SYNC); }
    int HaveTrigPk() const { return Have(ZOBIT_TRIGGER); }
    int HaveDistLev() const { return Have(ZOBIT_DISTORTION); }
    int HaveStatus() const { return Have(ZOBIT_STATUS); }
    int HaveHostFC() const { return Have(ZOBIT_HOST_FRAME_COUNT); }
    int HaveUTH() const { return m_data && m_uth; }

    // These also mark the value as present and the frame as holding data.
    void SetPos(const CZoPoint& pos) { Set(m_values.pos, pos, ZOBIT_POSITION); }
    void SetEuler(const CZoOri& angles) { Set(m_values.euler, angles, ZOBIT_EULER); }
    void SetDirCos(const CZoDirCos& matrix) { Set(m_values.dirCos, matrix, ZOBIT_DIRCOS); }
    void SetQtrn(const CZoQtrn& q) { Set(m_values.qtrn, q, ZOBIT_QUATERNION); }
    void SetFC(const unsigned long& count) { Set(m_values.frameCount, count, ZOBIT_FRAME_COUNT); }
    void SetStylus(const int& state) { Set(m_values.stylus, state, ZOBIT_STYLUS); }
    void SetExtSync(const int& state) { Set(m_values.extSync, state, ZOBIT_EXT_SYNC); }
    void SetTrigPk(const unsigned long& word) { Set(m_values.trigger, word, ZOBIT_TRIGGER); }
    void SetCalData(const CZoMat3x3& matrix) { Set(m_values.cal, matrix, ZOBIT_UTH_CAL); }
    void SetRaw(const CZoMat3x3& matrix) { Set(m_values.raw, matrix, ZOBIT_UTH_RAW); }
    void SetNorm(const CZoMat3x3& matrix) { Set(m_values.norm, matrix, ZOBIT_UTH_NORM); }
    void SetAdj(const CZoMat3x3& matrix) { Set(m_values.adj, matrix, ZOBIT_UTH_ADJ); }
    void SetSNR(const float& ratio) { Set(m_values.snr, ratio, ZOBIT_UTH_SNR); }
    void SetDistLev(const int& level) { Set(m_values.distortion, level, ZOBIT_DISTORTION); }
    void SetHostFC(const unsigned long& count) { Set(m_hostFC, count, ZOBIT_HOST_FRAME_COUNT); }

    /// A status of 0 is stored and marks nothing.
    void SetStatus(const unsigned char& status) {
        m_status = status;
        if (status != 0) Mark(ZOBIT_STATUS);
    }

    // These mark nothing.
    void SetBK4CCurr(const float& current) { m_values.bk4CCurrent = current; }
    void SetBKSrcCurr(const CZo3Vector& current) { m_values.bkSourceCurrent = current; }
    void SetBK4CResp(const CZo3Vector& response) { m_values.bk4CResponse = response; }
    void SetBKGainState(const int& state) { m_values.bkGainState = state; }

protected:
    const CZoOutputList* m_list = nullptr;
    zo::StationValues m_values;
    std::int32_t m_data = 0;
    std::uint32_t m_dataMap = 0;  ///< Bits of `eZoDataBit`.
    std::uint32_t m_hostFC = 0;
    unsigned char m_status = 0;
    bool m_uth = false;
    bool m_rangeErr = false;

private:
    friend class CZoSysFrame;

    bool Have(eZoDataBit bit) const { return m_data && (m_dataMap & bit); }

    void Mark(eZoDataBit bit) {
        m_dataMap |= bit;
        m_data = 1;
    }

    template <class Field, class Value>
    void Set(Field& field, const Value& value, eZoDataBit bit) {
        field = static_cast<Field>(value);
        Mark(bit);
    }

    template <class Read>
    bool ReadPayload(const CZoOutputList* list, const Read& read);
    bool TransferValues(CZoStreamBuf& buf, bool writing);
    void DisplayPresentValues(std::wstring& text, bool showStatus) const;
};
