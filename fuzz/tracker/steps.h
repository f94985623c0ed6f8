// All that a client can ask of the command interface.
#pragma once

#include "fuzz/input.h"
#include "fuzz/tracker/client.h"

namespace zo::fuzz {

Step ChooseStep(Input& input);

}  // namespace zo::fuzz
