// The markers of a VIREL tracker: those that are installed, and the one that is active on each frequency.
//
// Frequencies and marker numbers count from 1, indexes from 0. An index outside its array throws as that of
// a `DevObjArray` does, so compare it with `Size()` first. A record belongs to one thread at a time.
#pragma once

#include <vector>

#include "zocmdif/devmodel/zodevobjarray.h"
#include "zocmdif/devmodel/zolabel.h"
#include "zocmdif/devmodel/zosenconfig.h"
#include "zocmdif/foundation/zomat3x3.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/export.h"

namespace zo {

inline constexpr int kMarkerFrequencies = 12;

/// The index of a marker that is not there.
inline constexpr int kNoMarker = -1;

}  // namespace zo

/// One installed marker. Markers compare by their frequency alone.
class ZO_API CZoVRInMrkInfo {
public:
    CZoVRInMrkInfo() = default;
    CZoVRInMrkInfo(int frequency, const char* serial) : m_frequency(frequency) { *this = serial; }

    /// Takes at most 15 characters as the serial number.
    CZoVRInMrkInfo& operator=(const char* serial) {
        zo::CopyText(m_serial, serial);
        return *this;
    }
    bool operator==(const CZoVRInMrkInfo& other) const { return m_frequency == other.m_frequency; }
    bool operator<(const CZoVRInMrkInfo& other) const { return m_frequency < other.m_frequency; }

    int& Freq() { return m_frequency; }
    int Freq() const { return m_frequency; }
    const char* SNum() const { return m_serial; }

    /// Whether this is the active marker of its frequency.
    int& Active() { return m_active; }
    int Active() const { return m_active; }

    /// Its position in the reply from which it was read.
    int& Index() { return m_index; }
    int Index() const { return m_index; }

    /// Only the frequency and the serial number travel.
    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_frequency) && ExtractSNum(buf); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_frequency, m_serial); }
    int ExtractSNum(CZoStreamBuf& buf) { return zo::ExtractLabel(m_serial, buf); }

private:
    int m_frequency = 0;
    zo::Label m_serial{};
    int m_active = 0;
    int m_index = 0;
};

/// The installed markers of one frequency.
class ZO_API CZoVRInMrkVec : public std::vector<CZoVRInMrkInfo> {
public:
    int Size() const { return static_cast<int>(size()); }
    CZoVRInMrkInfo& ItemAt(int index) { return data()[zo::CheckedIndex(index, Size())]; }
    const CZoVRInMrkInfo& ItemAt(int index) const { return data()[zo::CheckedIndex(index, Size())]; }
    CZoVRInMrkInfo& operator[](int index) { return ItemAt(index); }
    const CZoVRInMrkInfo& operator[](int index) const { return ItemAt(index); }

    void Append(const CZoVRInMrkInfo& marker) { push_back(marker); }

    /// Does nothing when there is no such marker.
    void Remove(int index);
    void Empty() { clear(); }
    void SetAllInActive();

    /// A count and the markers. Those read before a failure stay.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;
};

/// All installed markers. Element f holds those of frequency f + 1, so `Size()` counts frequencies.
class ZO_API CZoVRInMrkArray : public DevObjArray<CZoVRInMrkVec> {
public:
    explicit CZoVRInMrkArray(int frequencies = zo::kMarkerFrequencies) : DevObjArray(frequencies) {}

    /// The number of markers that the last reply announced.
    int& Count() { return m_count; }
    int Count() const { return m_count; }

    /// The position of the marker among those of the frequency index, or `zo::kNoMarker`.
    int FindFreqSNumIndex(int frequencyIndex, const char* serial) const;

    /// Searches all frequencies, the lowest first. The indexes are written only when the result is TRUE.
    int FindSNumFreqIndex(int& frequencyIndex, int& index, const char* serial) const;

    void SetAllInActive();

    /// Forgets the markers. `Empty` also gives up the frequencies.
    void EmptyVectors();
    void Empty();
    void Resize(unsigned int frequencies);

    /// Reads the tracker's list, in which frequencies come in any order, and fails at one that the array
    /// lacks. Markers read before a failure stay.
    int Extract(CZoStreamBuf& buf);

    /// Writes the count and then each frequency's vector, which is not the form that `Extract` reads.
    int Serialize(CZoStreamBuf& buf) const;

private:
    int m_count = 0;
};

/// How far a marker must move or turn before it is reported again.
class ZO_API CZoVRIncrements {
public:
    CZoVRIncrements() = default;
    CZoVRIncrements(float position, float attitude) : m_position(position), m_attitude(attitude) {}

    float& PosIncrement() { return m_position; }
    float PosIncrement() const { return m_position; }
    float& AttIncrement() { return m_attitude; }
    float AttIncrement() const { return m_attitude; }

private:
    float m_position = 0;
    float m_attitude = 0;
};

/// The settings of the marker that works on one frequency.
class ZO_API CZoVRActvMrkCfg {
public:
    /// The marker as a station, which holds its output list and its boresighted flag.
    CZoSensorCfg& SensorCfg() { return m_station; }
    const CZoSensorCfg& SensorCfg() const { return m_station; }
    CZoOutputList& OutputList() { return *m_station.POutputList(); }
    const CZoOutputList& OutputList() const { return m_station.OutputList(); }

    CZoMat3x3& Charz() { return m_charz; }
    const CZoMat3x3& Charz() const { return m_charz; }
    CZoVRIncrements& Increments() { return m_increments; }
    const CZoVRIncrements& Increments() const { return m_increments; }
    float& PosIncrement() { return m_increments.PosIncrement(); }
    float PosIncrement() const { return m_increments.PosIncrement(); }
    float& AttIncrement() { return m_increments.AttIncrement(); }
    float AttIncrement() const { return m_increments.AttIncrement(); }
    int& Active() { return m_active; }
    int Active() const { return m_active; }

    /// Which of the installed markers of this frequency it is, or `zo::kNoMarker`.
    int& FreqIndex() { return m_freqIndex; }
    int FreqIndex() const { return m_freqIndex; }

    int ExtractCharz(CZoStreamBuf& buf) { return m_charz.Extract(buf); }
    int ExtractIncrements(CZoStreamBuf& buf) { return zo::ExtractAll(buf, PosIncrement(), AttIncrement()); }
    int ExtractPosIncrement(CZoStreamBuf& buf) { return zo::ExtractAll(buf, PosIncrement()); }
    int ExtractAttIncrement(CZoStreamBuf& buf) { return zo::ExtractAll(buf, AttIncrement()); }
    int SerializeIncrements(CZoStreamBuf& buf) const {
        return zo::SerializeAll(buf, PosIncrement(), AttIncrement());
    }
    int SerializePosIncrement(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, PosIncrement()); }
    int SerializeAttIncrement(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, AttIncrement()); }

private:
    CZoSensorCfg m_station;
    CZoMat3x3 m_charz;
    CZoVRIncrements m_increments;
    int m_active = 0;
    int m_freqIndex = zo::kNoMarker;
};

/// All active markers. Element i works on frequency i + 1.
class ZO_API CZoVRActvMrkArray : public DevObjArray<CZoVRActvMrkCfg> {
public:
    explicit CZoVRActvMrkArray(int markers = zo::kMarkerFrequencies) : DevObjArray(markers) {}

    /// Where `SNum` looks serial numbers up. The array is not owned, and copies of this one share it.
    void SetPInMrkArray(CZoVRInMrkArray* installed) { m_installed = installed; }

    /// Null unless the index leads to an installed marker. The text lives in the installed markers.
    const char* SNum(int index) const;
    int& BoreSighted(int index) { return (*this)[index].SensorCfg().BoreSighted(); }
    int BoreSighted(int index) const { return (*this)[index].SensorCfg().BoreSighted(); }

    void Resize(unsigned int markers);

    /// The markers' share of a configuration dump: all position increments, then all attitude increments.
    int ExtractBoardOpData(CZoStreamBuf& buf);
    int SerializeBoardOpData(CZoStreamBuf& buf) const;
    int ExtractOutputListData(CZoStreamBuf& buf);
    int SerializeOutputListData(CZoStreamBuf& buf) const;

private:
    CZoVRInMrkArray* m_installed = nullptr;
};
