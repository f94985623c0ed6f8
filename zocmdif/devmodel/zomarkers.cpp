/*
 * Reads, writes and searches the installed markers, and moves the settings of the active ones.
 * Both readers of installed markers share one loop, which numbers the markers as they arrive and
 * lets the container decide where each goes. An active marker does not hold its serial number: it
 * is found through a position in the installed markers, which the active array only points to.
 * That link must be set before serial numbers can be looked up.
 */
#include "zocmdif/devmodel/zomarkers.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "zocmdif/platform/win32.h"

namespace {

/// Reads `count` markers, numbers them, and hands each to `keep`, which may refuse it.
template <class Keep>
bool ExtractMarkers(CZoStreamBuf& buf, int count, const Keep& keep) {
    // A count of zero or less reads nothing and succeeds.
    for (int index = 0; index < count; ++index) {
        CZoVRInMrkInfo marker;
        marker.Index() = index;
        // A marker that is refused ends the reading, and those after it stay in the buffer.
        if (!marker.Extract(buf) || !keep(marker)) return false;
    }
    return true;
}

}  // namespace

void CZoVRInMrkVec::Remove(int index) {
    if (index >= 0 && index < Size()) erase(begin() + index);
}

void CZoVRInMrkVec::SetAllInActive() {
    for (CZoVRInMrkInfo& marker : *this) marker.Active() = FALSE;
}

int CZoVRInMrkVec::Extract(CZoStreamBuf& buf) {
    Empty();
    int count = 0;
    return zo::ExtractAll(buf, count) && ExtractMarkers(buf, count, [this](const CZoVRInMrkInfo& marker) {
               Append(marker);
               return true;
           });
}

int CZoVRInMrkVec::Serialize(CZoStreamBuf& buf) const {
    return zo::SerializeAll(buf, Size(), std::span(*this));
}

int CZoVRInMrkArray::FindFreqSNumIndex(int frequencyIndex, const char* serial) const {
    // The range is tested here because an index outside the array would throw below.
    if (!serial || frequencyIndex < 0 || frequencyIndex >= Size()) return zo::kNoMarker;
    const CZoVRInMrkVec& markers = (*this)[frequencyIndex];
    for (int index = 0; index < markers.Size(); ++index) {
        // The match is exact and the first one wins. Stored serial numbers have at most 15
        // characters, so a longer one is never found.
        if (std::strcmp(markers[index].SNum(), serial) == 0) return index;
    }
    return zo::kNoMarker;
}

int CZoVRInMrkArray::FindSNumFreqIndex(int& frequencyIndex, int& index, const char* serial) const {
    for (int candidate = 0; candidate < Size(); ++candidate) {
        const int found = FindFreqSNumIndex(candidate, serial);
        if (found == zo::kNoMarker) continue;
        frequencyIndex = candidate;
        index = found;
        return TRUE;
    }
    return FALSE;
}

void CZoVRInMrkArray::SetAllInActive() {
    for (CZoVRInMrkVec& markers : *this) markers.SetAllInActive();
}

void CZoVRInMrkArray::EmptyVectors() {
    for (CZoVRInMrkVec& markers : *this) markers.Empty();
    m_count = 0;
}

void CZoVRInMrkArray::Empty() {
    DevObjArray::Empty();
    m_count = 0;
}

void CZoVRInMrkArray::Resize(unsigned int frequencies) {
    // The base class knows nothing of the announced count, so going down to no frequencies has to
    // reset it through Empty.
    if (frequencies == 0) Empty();
    DevObjArray::Resize(static_cast<int>(frequencies));
}

int CZoVRInMrkArray::Extract(CZoStreamBuf& buf) {
    // Only the vectors are emptied. The number of frequencies must stay, since it decides below
    // which markers are accepted.
    EmptyVectors();
    int total = 0;
    if (!zo::ExtractAll(buf, total)) return FALSE;
    // A negative count is kept as 0, so Count never reports fewer than none after a read.
    m_count = std::max(total, 0);
    return ExtractMarkers(buf, m_count, [this](const CZoVRInMrkInfo& marker) {
        // In an array of twelve, frequency 12 goes to element 11, while 0 and 13 end the reading.
        if (marker.Freq() < 1 || marker.Freq() > Size()) return false;
        (*this)[marker.Freq() - 1].Append(marker);
        return true;
    });
}

int CZoVRInMrkArray::Serialize(CZoStreamBuf& buf) const {
    // Each vector writes its own count as well. Two frequencies with 2 and 1 markers give 3, then
    // 2 and two markers, then 1 and one marker.
    return zo::SerializeAll(buf, m_count) && zo::TransferEach(*this, &CZoVRInMrkVec::Serialize, buf);
}

const char* CZoVRActvMrkArray::SNum(int index) const {
    // The two arrays are sized separately, so the index has to fit both.
    if (!m_installed || index < 0 || index >= std::min(Size(), m_installed->Size())) return nullptr;

    // The installed markers may have been read again since this one became active.
    const CZoVRInMrkVec& markers = (*m_installed)[index];
    const int position = (*this)[index].FreqIndex();
    // The position is kNoMarker when no marker was chosen, and it may lie past the end if the new
    // list is shorter.
    return position >= 0 && position < markers.Size() ? markers[position].SNum() : nullptr;
}

void CZoVRActvMrkArray::Resize(unsigned int markers) {
    if (markers == 0) Empty();
    DevObjArray::Resize(static_cast<int>(markers));
}

int CZoVRActvMrkArray::ExtractBoardOpData(CZoStreamBuf& buf) {
    // If the attitude increments fail, the position increments already read stay in place.
    return zo::TransferEach(*this, &CZoVRActvMrkCfg::ExtractPosIncrement, buf) &&
           zo::TransferEach(*this, &CZoVRActvMrkCfg::ExtractAttIncrement, buf);
}

int CZoVRActvMrkArray::SerializeBoardOpData(CZoStreamBuf& buf) const {
    return zo::TransferEach(*this, &CZoVRActvMrkCfg::SerializePosIncrement, buf) &&
           zo::TransferEach(*this, &CZoVRActvMrkCfg::SerializeAttIncrement, buf);
}

int CZoVRActvMrkArray::ExtractOutputListData(CZoStreamBuf& buf) {
    // Stops at the first list that fails, and succeeds when there are no markers.
    return std::ranges::all_of(*this,
                               [&](auto& marker) { return marker.SensorCfg().ExtractOutputListData(buf); });
}

int CZoVRActvMrkArray::SerializeOutputListData(CZoStreamBuf& buf) const {
    return std::ranges::all_of(*this,
                               [&](auto& marker) { return marker.SensorCfg().SerializeOutputListData(buf); });
}
