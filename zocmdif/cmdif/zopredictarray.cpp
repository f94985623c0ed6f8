/*
 * Owns an optional predictor for each station entry; an index outside the current size changes
 * nothing.
 */
#include "zocmdif/cmdif/zopredictarray.h"

#include <algorithm>

#include "zopredict/zopredict.h"

CZoPredictArray::CZoPredictArray(int count) { Resize(count); }

CZoPredictArray::~CZoPredictArray() = default;

void CZoPredictArray::Set(int index, float frames) {
    if (!Has(index)) return;
    m_predictors[index] = std::make_unique<CZoPredict>();
    m_predictors[index]->Init(frames);
}

void CZoPredictArray::Remove(int index) {
    if (Has(index)) m_predictors[index].reset();
}

void CZoPredictArray::RemoveAll() {
    for (auto& predictor : m_predictors) predictor.reset();
}

// The clamp to 0-32 keeps each index a valid bit of `Mask`; shrinking destroys the predictors
// beyond the new end.
void CZoPredictArray::Resize(int count) { m_predictors.resize(std::clamp(count, 0, kMaskBits)); }

unsigned long CZoPredictArray::Mask() const {
    unsigned long mask = 0;
    // Predictors in entries 0 and 2 give 1 | 4 = 5.
    for (int index = 0; Has(index); ++index) {
        if (m_predictors[index]) mask |= 1UL << index;
    }
    return mask;
}
