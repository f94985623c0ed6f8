// The shortest client that streams: it prints where the simulated sensor is in each of 50 frames.
#include <iostream>

#include "zocmdif/zocmdif.h"

namespace {

int Fail(const CZoError& err) {
    std::wcerr << err.Parse() << '\n';
    return 1;
}

/// A window that shows nothing and only gives the library's messages an address.
HWND MessageWindow() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"poses";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"poses", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

}  // namespace

int main() {
    CZoCmdIF tracker;
    CZoError err;
    tracker.Sim(TRUE);  // Leave this out to use a real tracker.
    if (tracker.FindConnection(TRUE, &err) == ZOCNX_NONE) return Fail(err);
    if (!tracker.CmdStartContPnO(MessageWindow(), &err)) return Fail(err);

    CZoSysFrame frame;
    for (MSG msg; frame.HostFC() < 50 && GetMessageW(&msg, nullptr, 0, 0) > 0;) {
        if (msg.message != WM_ZO_DATA_READY) continue;
        const ZoFrameRef ref = ZoFrameRef::At(msg.lParam);
        if (!frame.Extract(ref.bytes, *ref.size, tracker.DevConfig(), ref.number)) continue;
        const CZoPoint& pos = frame[0].Pos();
        std::wcout << pos.x << ' ' << pos.y << ' ' << pos.z << '\n';
    }
    return tracker.CmdStopContPnO(&err) ? 0 : Fail(err);
}
