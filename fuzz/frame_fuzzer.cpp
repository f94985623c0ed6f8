// A tracker's frames, through all four readers, under a configuration that the input chooses.
#include "fuzz/frames.h"
#include "zocmdif/devmodel/zoframesim.h"

using namespace zo::fuzz;

namespace {

constexpr int kMostItems = 6;

// Any byte becomes an item, without a check that the library knows it: 0xFF goes in as -1. The
// list is emptied first, so that its items come from the input alone.
CZoOutputList ChooseList(Input& input) {
    CZoOutputList list;
    list.Empty();
    for (int count = input.Byte() % (kMostItems + 1); count > 0; --count) {
        list.Append(eZoOutputData{static_cast<signed char>(input.Byte())});
    }
    return list;
}

CZoDevConfig ChooseConfig(Input& input) {
    const auto count = [&input] { return static_cast<std::uint8_t>(input.Byte() % kMostStations); };
    // A braced list is evaluated from left to right, so these bytes leave the input in a fixed
    // order. The remainders keep both counts below 40 and the second field below
    // ZOTRK_UNDETERMINED.
    const _BINWHOAMI_STRUCT who{
        count(), static_cast<std::uint8_t>(input.Byte() % ZOTRK_UNDETERMINED), count(), {}};
    CZoDevConfig config;
    config.SetBinWhoAmI(&who);
    // Multiplying by 0x101 repeats the byte in the next one, so 0x05 gives 0x0505 and sets bits 0,
    // 2, 8 and 10.
    config.SetStationMap(input.Byte() * 0x101UL);

    const CZoOutputList sensorList = ChooseList(input);
    const CZoOutputList markerList = ChooseList(input);
    for (CZoSensorCfg& sensor : config.SensorCfgArray()) sensor.SetOutputList(sensorList);
    for (CZoVRActvMrkCfg& marker : config.VRActvMrkArray()) marker.OutputList() = markerList;
    return config;
}

void Use(CZoSysFrameEx& frame, CZoDevConfig& config) {
    Display(frame, config);
    RequireSavesFaithfully(frame);
    CZoStreamBuf out;
    frame.ToRaw(out, config);
}

void ReadWhole(Bytes& bytes, CZoSysFrameEx& frame, CZoDevConfig& config) {
    if (frame.Extract(bytes.data(), bytes.size(), config, 1)) Use(frame, config);
    CZoStreamBuf in = Reading(bytes);
    if (frame.Extract(in, config, 1)) Use(frame, config);
}

void ReadRecordByRecord(Bytes& bytes, CZoSysFrameEx& frame, CZoDevConfig& config) {
    int consumed = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += consumed) {
        const bool read = frame.ExtractOne(&bytes[offset], bytes.size() - offset, consumed, config, 1);
        // A record of no length would keep this loop from ending, so even a refused read must
        // report progress. Only an accepted one must also lie within the bytes left; a refused one
        // may reach past them, which ends the loop.
        Require(consumed > 0 && (!read || offset + consumed <= bytes.size()));
        if (read) Use(frame, config);
    }
    CZoStreamBuf in = Reading(bytes);
    int station = 0;
    while (in.in_avail() > 0 && frame.ExtractOne(in, station, config, 1)) Use(frame, config);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    CZoDevConfig config = ChooseConfig(input);
    CZoSysFrameEx frame(input.Byte() % kMostStations);
    Bytes bytes = input.Rest();
    ReadWhole(bytes, frame, config);
    ReadRecordByRecord(bytes, frame, config);
    return 0;
}
