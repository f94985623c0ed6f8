// Frames from a client's file.
#include "fuzz/frames.h"

using namespace zo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    CZoSysFrame frame(input.Byte() % kMostStations);
    Bytes bytes = input.Rest();

    CZoStreamBuf in = Reading(bytes);
    if (frame.Serialize(in, false)) {
        CZoDevConfig config(4);
        Display(frame, config);
        RequireSavesFaithfully(frame);
    }

    // The first read has moved its own stream forward, so the single station gets a new one that
    // starts at the first byte.
    CZoStreamBuf again = Reading(bytes);
    CZoSensorFrame station;
    if (station.Serialize(again, false)) {
        std::wstring text;
        station.ToDispString(text, true, true);
        CZoStreamBuf out;
        Require(station.Serialize(out, true));
        // Only the bytes that were read are compared: of 100 with 30 left over, the first 70 must
        // come out again.
        Require(Written(out) == Bytes(bytes.begin(), bytes.end() - again.in_avail()));
    }
    return 0;
}
