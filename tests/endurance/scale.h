#pragma once

#include <cstdlib>

namespace zo::test {

/// Each endurance test has a short form, and a long one that runs when ZO_ENDURANCE is set.
inline int Scaled(int shortForm, int longForm) { return std::getenv("ZO_ENDURANCE") ? longForm : shortForm; }

}  // namespace zo::test
