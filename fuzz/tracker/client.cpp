/*
 * Plays a program that connects to the host and then takes at most twelve steps chosen by the
 * input. Fresh lies are plotted before the connection and before each step. Settling ends the
 * library's threads first and then pumps the window, which hands its messages to Take. Take
 * decodes the frames they point at, unless a link was deleted since the last pump.
 */
#include "fuzz/tracker/client.h"

#include <algorithm>

#include "fuzz/tracker/steps.h"
#include "zocmdif/devmodel/zoframe.h"

namespace zo::fuzz {
namespace {

constexpr int kMostSteps = 12;
constexpr int kMostTicks = 8;

}  // namespace

void Client::Run() {
    tracker.Plot(input);
    Connect();
    for (int steps = 0; steps < kMostSteps && !input.IsUsedUp(); ++steps) Perform(ChooseStep(input));
    Settle();
}

void Client::Perform(Step step) {
    tracker.Plot(input);
    step(*this);

    if (host.IsListening()) {
        // Until the window takes the news of its start, the worker reads nothing. So more steps can come
        // first, and it then finds their replies among the frames.
        const int ticks = (input.Byte() + 1) % kMostTicks;
        // A byte of 7 gives no ticks and leaves the stream running into the next step. A used-up
        // input reads as 0, which gives one tick and then settles.
        if (ticks == 0) return;
        for (int tick = 0; tick < ticks; ++tick) tracker.Tick();
    }
    Settle();
}

void Client::Connect() {
    const unsigned char choice = input.Byte();
    const bool connected =
        host.Connect(choice & 1 ? ZOCNX_SERIAL : ZOCNX_USB, &m_err, !(choice & 2), !(choice & 4));
    Require(connected || m_err != ZOERR_NONE);
    Settle();
}

void Client::Settle() {
    host.Settle();
    m_window.Pump();
    // The count is taken after the pump, so that during it the old one still tells Take whether a
    // link was deleted in between.
    m_linksAtLastPump = host.LinksDeleted();
}

/// Mostly the numbers that stations and settings have.
int Client::ChooseNumber() {
    constexpr int kFewest = 6;
    const int choice = input.Byte();
    // An odd byte gives -63 to 63, as 0x81 becomes -127 and then -63. An even one gives -1 to 4: 4
    // is halved to 2 and ends as 1.
    return choice % 2 ? static_cast<signed char>(choice) / 2 : choice / 2 % kFewest - 1;
}

CZoOutputList Client::ChooseList() {
    constexpr int kMostItems = 6;
    constexpr int kPoseItems = 8;
    CZoOutputList list;
    list.Empty();
    for (int count = input.Byte() % kMostItems; count > 0; --count) {
        const unsigned char choice = input.Byte();
        list.Append(eZoOutputData{choice % 2 ? choice / 2 : choice / 2 % kPoseItems});
    }
    return list;
}

bool Client::Lacks(int station) {
    const CZoDevConfig& config = host.DevConfig();
    const int sensors = config.SensorCfgArray().Size();
    // A VIREL station needs both a sensor and a marker entry, so with 4 sensors and 2 markers
    // station 3 is lacking.
    const int count = config.VIRELType() ? std::min(sensors, config.VRActvMrkArray().Size()) : sensors;
    return station != kAllStations && (station < 1 || station > count);
}

void Client::Take(const test::Message& message) {
    if (host.LinksDeleted() != m_linksAtLastPump) return;  // What it points at is gone.
    const auto decodeReference = [this](auto reference) {
        const ZoFrameRef frame = ZoFrameRef::At(reference);
        Decode(frame.bytes, *frame.size);
    };
    switch (message.id) {
        case WM_ZO_DATA_READY: return decodeReference(message.lParam);
        case WM_ZO_RAWDATA_READY:
            return Decode(reinterpret_cast<unsigned char*>(message.lParam), message.wParam);
        case WM_ZO_RAWDATA_ERROR: return Require(message.wParam != ZOERR_NONE);
        case WM_ZO_DATA_ERROR:
        case WM_ZO_DATA_OUTOFMAP:
            if (message.wParam) decodeReference(message.wParam);
            [[fallthrough]];
        case WM_ZO_CNX_ERROR:
        case WM_ZO_ALIGN_ENDED: reinterpret_cast<CZoError*>(message.lParam)->Parse(); break;
        default: break;
    }
}

void Client::Decode(const unsigned char* bytes, unsigned long size) {
    Bytes copy(bytes, bytes + size);
    CZoSysFrame frame;
    frame.Extract(copy.data(), copy.size(), host.DevConfig(), 1);
}

}  // namespace zo::fuzz
