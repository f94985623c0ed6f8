// The one header that a client includes. Start reading at CZoCmdIF.
#pragma once

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifdll.h"
#include "zocmdif/devmodel/zoframe.h"
#include "zocmdif/devmodel/zoframesim.h"
#include "zocmdif/foundation/crc16.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/transport/zocmmser.h"
#include "zocmdif/transport/zocmmusb.h"
