// The output lists that know of the UTH mode: the KELMARDON's word and the list of the mode itself.
#include <algorithm>

#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/devmodel/zooutputlist.h"
#include "zocmdif/devmodel/zouthparams.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr zo::BitField kFrames{9, 8};

struct WordItem {
    eZoKDOutput bit;
    eZoOutputData item;
};

struct Matrix : WordItem {
    eZoUTHData type;
};

/// In the order in which a KELMARDON reports them. A matrix comes after these.
constexpr WordItem kPlainItems[] = {
    {ZOKD_POSITION, ZODATA_POSITION}, {ZOKD_EULER, ZODATA_EULER},     {ZOKD_QUATERNION, ZODATA_QUATERNION},
    {ZOKD_DIRCOS, ZODATA_DIRCOS},     {ZOKD_UTH_SNR, ZODATA_UTH_SNR},
};

/// Of several, the first is the one that is reported.
constexpr Matrix kMatrices[] = {
    {{ZOKD_UTH_RAW, ZODATA_UTH_RAW}, ZOUTH_RAW},
    {{ZOKD_UTH_NORM, ZODATA_UTH_NORM}, ZOUTH_NORMALIZED},
    {{ZOKD_UTH_CAL, ZODATA_UTH_CAL}, ZOUTH_CALIBRATED},
    {{ZOKD_UTH_ADJ, ZODATA_UTH_ADJ}, ZOUTH_ADJUSTED},
};

const Matrix* MatrixOfType(eZoUTHData type) {
    const auto* const found = std::ranges::find(kMatrices, type, &Matrix::type);
    return found == std::end(kMatrices) ? nullptr : found;
}

const Matrix* MatrixInWord(std::uint32_t word) {
    const auto* const found =
        std::ranges::find_if(kMatrices, [word](const Matrix& m) { return word & m.bit; });
    return found == std::end(kMatrices) ? nullptr : found;
}

std::uint32_t BitOf(eZoOutputData item) {
    // An extended item has the bit of its plain twin.
    if (item == ZODATA_POSITION_EXT) return ZOKD_POSITION;
    if (item == ZODATA_EULER_EXT) return ZOKD_EULER;
    for (const WordItem& plain : kPlainItems) {
        if (plain.item == item) return plain.bit;
    }
    for (const Matrix& matrix : kMatrices) {
        if (matrix.item == item) return matrix.bit;
    }
    return 0;
}

std::uint32_t ActiveUTHWord(const CZoDevUTHParams& params) {
    std::uint32_t word = kFrames.Put(0, params.Frames());
    if (params.ShowPno()) word |= ZOKD_EULER;
    if (params.ShowSNR()) word |= ZOKD_UTH_SNR;
    if (const Matrix* const matrix = MatrixOfType(params.DataType())) word |= matrix->bit;
    return word;
}

}  // namespace

CZoKDOutputList::CZoKDOutputList(const CZoKDOutputList& other) : CZoOutputList(other), KD_OUTPUT_DATA(other) {
    ToOutputList();
}

CZoKDOutputList& CZoKDOutputList::operator=(const CZoOutputList& list) {
    CZoOutputList::operator=(list);
    return *this;
}

void CZoKDOutputList::FromOutputList() {
    word = ZOKD_ONE_FRAME;
    for (const eZoOutputData item : *this) word |= BitOf(item);
}

void CZoKDOutputList::ToOutputList() {
    CZoOutputList::Empty();
    for (const auto& [bit, item] : kPlainItems) {
        if (word & bit) Append(item);
    }
    if (const Matrix* const matrix = MatrixInWord(word)) Append(matrix->item);
}

void CZoKDOutputList::SetUTHParams(const CZoDevUTHParams& params) {
    word = params.active ? ActiveUTHWord(params) : kFrames.Put(word & ~ZOKD_UTH_MASK, 1);
    ToOutputList();
}

void CZoKDOutputList::GetUTHParams(CZoDevUTHParams& params) const {
    // Here the calibrated matrix ranks last, as what remains when no other is named.
    const Matrix* const matrix = MatrixInWord(word & ~ZOKD_UTH_CAL);
    params.active = UTHActive();
    params.ShowPno((word & ZOKD_PNO_MASK) != 0);
    params.ShowSNR((word & ZOKD_UTH_SNR) != 0);
    params.Frames(static_cast<int>(kFrames.Get(word)));
    params.DataType(matrix ? matrix->type : ZOUTH_CALIBRATED);
}

void CZoKDOutputList::ClearUTHParams() {
    word &= ~ZOKD_UTH_MASK;
    ToOutputList();
}

void CZoKDOutputList::Empty() {
    CZoOutputList::Empty();
    word = ZOKD_ONE_FRAME;
}

int CZoKDOutputList::Extract(CZoStreamBuf& buf) {
    Empty();
    std::uint32_t received = 0;
    if (!zo::ExtractAll(buf, received)) return FALSE;
    word = received;
    ToOutputList();
    return TRUE;
}

int CZoKDOutputList::Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, word); }

CZoUTHOutputList::CZoUTHOutputList(const CZoDevUTHParams& params) {
    Empty();
    if (params.ShowPno()) {
        Append(ZODATA_POSITION);
        Append(ZODATA_EULER);
    }
    if (params.ShowSNR()) Append(ZODATA_UTH_SNR);
    const Matrix* const matrix = MatrixOfType(params.DataType());
    Append(matrix ? matrix->item : ZODATA_UTH_ADJ);
}
