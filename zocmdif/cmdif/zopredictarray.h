#pragma once

#include <memory>
#include <vector>

#include "zocmdif/platform/export.h"

class CZoPredict;

/// The predictors of a tracker's stations; entry i is that of station i + 1. It has no lock.
///
/// An index outside the array, or beyond the 32 bits of the mask, has no predictor and cannot be given one.
class ZO_API CZoPredictArray {
public:
    explicit CZoPredictArray(int count);
    CZoPredictArray(const CZoPredictArray&) = delete;
    CZoPredictArray& operator=(const CZoPredictArray&) = delete;
    ~CZoPredictArray();

    /// Gives the entry a new predictor, which looks so many frames ahead and has learnt nothing yet.
    void Set(int index, float frames);
    void Remove(int index);
    void RemoveAll();

    /// Keeps the entries that fit.
    void Resize(int count);

    CZoPredict* At(int index) const { return Has(index) ? m_predictors[index].get() : nullptr; }

    /// Bit i is set when entry i has a predictor.
    unsigned long Mask() const;

    static constexpr int kMaskBits = 32;

private:
    bool Has(int index) const { return index >= 0 && index < std::ssize(m_predictors); }

    std::vector<std::unique_ptr<CZoPredict>> m_predictors;
};
