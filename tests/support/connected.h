#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/rig.h"
#include "tests/support/virtual_tracker.h"
#include "zocmdif/cmdif/zocmdif.h"

namespace zo::test {

/// Connects to whatever is on the rig, by its port or as the first USB driver device.
inline int ConnectTo(CZoCmdIF& host, Link link, const Rig& rig, CZoError* err = nullptr, int pull = TRUE,
                     int init = TRUE) {
    if (link == Link::kSerial) host.DevConfig().SerialInfo().SetPortNum(rig.Port());
    return host.Connect(link == Link::kUsb ? ZOCNX_USB : ZOCNX_SERIAL, err, pull, init);
}

/// A virtual tracker on a real cable, and a host that has connected to it and pulled its settings. That takes
/// about 3 s, and 4 s more for a KELMARDON. Throws if it fails.
///
/// `prepare` changes the tracker before the host sees it. What connecting has sent is forgotten.
struct Connected {
    explicit Connected(Link link, Model model = Model::kCorvane, int sensors = 2,
                       const std::function<void(TrackerState&)>& prepare = {})
        : tracker(model, sensors), rig(link, tracker) {
        if (prepare) tracker.With(prepare);
        CZoError err;
        if (!ConnectTo(host, link, rig, &err)) {
            throw std::runtime_error("cannot connect: error " + std::to_string(err.Code()));
        }
        tracker.TakeCommands();
        rig.ClearReceived();
    }

    VirtualTracker tracker;
    Rig rig;
    CZoCmdIF host;
};

}  // namespace zo::test
