// The field in which a label or a serial number is kept and travels.
#pragma once

#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypebase.h"

namespace zo {

/// At most 15 characters and a terminator.
inline constexpr int kLabelSize = 16;
using Label = char[kLabelSize];

/// Reads a whole field and terminates it. A short read does not reach the last byte.
inline bool ExtractLabel(char* label, CZoStreamBuf& buf) {
    if (!CZoTypeBase::ExtractValue(label, buf, kLabelSize)) return false;
    label[kLabelSize - 1] = '\0';
    return true;
}

}  // namespace zo
