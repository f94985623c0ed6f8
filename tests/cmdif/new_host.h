#pragma once

#include <memory>

#include "zocmdif/cmdif/zocmdif.h"

namespace zo::test {

/// A host whose end the test chooses. It is a member, as compilers warn of deleting it by itself: it has
/// virtual functions and no virtual destructor.
inline std::shared_ptr<CZoCmdIF> NewHost() {
    struct Owner {
        CZoCmdIF host;
    };
    const auto owner = std::make_shared<Owner>();
    return {owner, &owner->host};
}

}  // namespace zo::test
