#include "zocmdif/devmodel/zooutputlist.h"

#include <algorithm>

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr eZoOutputData kEndMark{-1};
constexpr eZoOutputData kUnusedSlot{0};
constexpr std::uint32_t kUnusedCodeSize = 4;

std::uint32_t SizeOf(eZoOutputData item) {
    return item >= 0 && item < ZODATA_NONE ? CZoOutputList::m_dwDataSize[item] : 0;
}

}  // namespace

constinit const std::array<std::uint32_t, ZODATA_NONE> CZoOutputList::m_dwDataSize = [] {
    std::array<std::uint32_t, ZODATA_NONE> sizes{};
    std::fill_n(sizes.begin(), int{ZODATA_UTH_CAL}, kUnusedCodeSize);
    for (const zo::OutputItem& item : zo::kOutputItems) sizes[item.code] = item.size;
    return sizes;
}();

CZoOutputList::CZoOutputList() : vector{ZODATA_POSITION, ZODATA_EULER, ZODATA_CRLF} { UpdateIndices(); }

void CZoOutputList::Append(eZoOutputData item) {
    push_back(item);
    if (IsPosData(item)) PosIndex = static_cast<int>(FrameSize);
    if (IsAttData(item)) {
        AttIndex = static_cast<int>(FrameSize);
        AttType = item;
    }
    FrameSize += SizeOf(item);
}

void CZoOutputList::Insert(eZoOutputData item, int position) {
    if (position < 0 || position > std::ssize(*this)) return;
    insert(begin() + position, item);
    UpdateIndices();
}

void CZoOutputList::Remove(int position) {
    if (position < 0 || position >= std::ssize(*this)) return;
    erase(begin() + position);
    UpdateIndices();
}

eZoOutputData CZoOutputList::ItemAt(int position) const {
    return position >= 0 && position < std::ssize(*this) ? (*this)[position] : ZODATA_NONE;
}

int CZoOutputList::FindItem(eZoOutputData item) const {
    const auto found = std::ranges::find(*this, item);
    return found == end() ? -1 : static_cast<int>(found - begin());
}

void CZoOutputList::Empty() {
    clear();
    ResetIndices();
}

void CZoOutputList::UpdateIndices() {
    ResetIndices();
    for (const eZoOutputData item : *this) {
        if (IsPosData(item) && PosIndex < 0) PosIndex = static_cast<int>(FrameSize);
        if (IsAttData(item) && AttIndex < 0) {
            AttIndex = static_cast<int>(FrameSize);
            AttType = item;
        }
        FrameSize += SizeOf(item);
    }
}

void CZoOutputList::ResetIndices() {
    PosIndex = -1;
    AttIndex = -1;
    AttType = ZODATA_NONE;
    FrameSize = 0;
}

int CZoOutputList::Extract(CZoStreamBuf& buf) {
    Empty();
    bool ended = false;
    for (int slot = 0; slot < zo::kMaxOutputItems; ++slot) {
        eZoOutputData item{};
        if (!zo::ExtractAll(buf, item)) return FALSE;
        ended = ended || item == kEndMark;
        if (!ended) Append(item);
    }
    return TRUE;
}

int CZoOutputList::Serialize(CZoStreamBuf& buf) const {
    if (size() > zo::kMaxOutputItems) return FALSE;
    std::array<eZoOutputData, zo::kMaxOutputItems> slots;
    slots.fill(kUnusedSlot);
    std::ranges::copy(*this, slots.begin());
    if (size() < zo::kMaxOutputItems) slots[size()] = kEndMark;
    return zo::SerializeAll(buf, slots);
}

void CZoOutputList::ToCmdString(std::string& text) const {
    text.clear();
    for (const eZoOutputData item : *this) text += zo::Format("%d,", item);
    if (!text.empty()) text.pop_back();
}
