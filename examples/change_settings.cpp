// Reads two settings, changes them, and shows them again. With --find it uses a real tracker, which keeps
// the new settings until it restarts.
#include <iostream>
#include <string_view>

#include "zocmdif/zocmdif.h"

namespace {

constexpr int kStation = 1;

int Fail(const CZoError& err) {
    std::wcerr << err.Parse() << '\n';
    return 1;
}

bool Show(CZoCmdIF& tracker, const wchar_t* title, CZoError& err) {
    int metric = FALSE;
    CZoOutputList list;
    if (!tracker.CmdReadUnits(metric, &err) || !tracker.CmdReadStaOutputDataList(list, kStation, &err)) {
        return false;
    }

    // The host's copy has what was just read, and in simulation, where nothing answers, what was last set.
    const CZoDevConfig& config = tracker.DevConfig();
    std::wcout << title << (config.Metric() ? L": centimetres" : L": inches") << L", output items";
    for (const eZoOutputData item : config.OutputList(kStation)) std::wcout << ' ' << item;
    std::wcout << '\n';
    return true;
}

bool Change(CZoCmdIF& tracker, CZoError& err) {
    CZoOutputList list;
    list.Empty();
    list.Append(ZODATA_POSITION);
    list.Append(ZODATA_QUATERNION);
    return tracker.CmdSetUnits(TRUE, &err) && tracker.CmdSetStaOutputDataList(list, kStation, &err);
}

}  // namespace

int main(int argc, char** argv) {
    const bool find = argc == 2 && std::string_view(argv[1]) == "--find";
    if (argc > 1 && !find) {
        std::wcerr << L"usage: change_settings [--find]\n";
        return 2;
    }

    CZoCmdIF tracker;
    CZoError err;
    tracker.Sim(!find);
    if (tracker.FindConnection(TRUE, &err) == ZOCNX_NONE) return Fail(err);
    return Show(tracker, L"before", err) && Change(tracker, err) && Show(tracker, L"after", err) ? 0
                                                                                                 : Fail(err);
}
