#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "zocmdif/foundation/zostreambuf.h"

namespace zo {

// The ints that an index into a `DevObjArray` throws.
inline constexpr int kThrownArrayEmpty = 1;
inline constexpr int kThrownIndexOutOfRange = 2;

/// The index itself, provided that an array of this size has it.
inline int CheckedIndex(int index, int size) {
    if (size == 0) throw int{kThrownArrayEmpty};
    if (index < 0 || index >= size) throw int{kThrownIndexOutOfRange};
    return index;
}

/// Runs a reader or writer of the records on each of them in turn, and stops at the first that fails.
template <class Records, class Transfer>
bool TransferEach(Records& records, Transfer transfer, CZoStreamBuf& buf) {
    return std::ranges::all_of(records,
                               [&](auto& record) { return std::invoke(transfer, record, buf) != 0; });
}

}  // namespace zo

/// An array of records that checks its indexes. Resizing and assignment may move the elements.
///
/// As with a pointer, `const` fixes the array and not its elements.
template <class T>
class DevObjArray {
public:
    explicit DevObjArray(int count = 1) : m_elements(std::max(count, 0)) {}

    int Size() const { return static_cast<int>(m_elements.size()); }

    /// Keeps the elements that fit and adds default ones. A count below 1 is ignored.
    void Resize(int count) {
        if (count > 0) m_elements.resize(count);
    }
    void Empty() { m_elements = std::vector<T>(); }

    /// Null when there are no elements.
    T* Array() const { return m_elements.empty() ? nullptr : m_elements.data(); }

    /// Throws `zo::kThrownArrayEmpty` or `zo::kThrownIndexOutOfRange` when there is no such element.
    T& operator[](int index) const { return m_elements[zo::CheckedIndex(index, Size())]; }

    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

private:
    mutable std::vector<T> m_elements;
};
