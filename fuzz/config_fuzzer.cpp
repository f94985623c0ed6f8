// A who-am-I reply and the dump that follows it, and the small replies about status, labels and settings.
#include <cstring>
#include <string>

#include "fuzz/input.h"
#include "zocmdif/devmodel/zodevconfig.h"

using namespace zo::fuzz;

namespace {

template <class Record>
Bytes Serialized(const Record& record) {
    CZoStreamBuf buf;
    Require(record.Serialize(buf));
    return Written(buf);
}

/// What was accepted can be written, and that reads back as the same.
template <class Record>
void ReadAndRewrite(Record& record, Bytes reply) {
    // Copied before the reply is read, so the second read starts from the same state as the first.
    // For a configuration that includes what the who-am-I reply set.
    Record again = record;
    CZoStreamBuf in = Reading(reply);
    if (!record.Extract(in)) return;

    Bytes written = Serialized(record);
    CZoStreamBuf back = Reading(written);
    // Reading back must also use up every byte, or writer and reader would disagree about the
    // length.
    Require(again.Extract(back) && back.in_avail() == 0);
    Require(Serialized(again) == written);
}

void Display(CZoDevConfig& config) {
    // A length below the array's size shows that the terminating zero lies inside it.
    Require(std::strlen(config.ConfigID()) < zo::kLabelSize);
    Require(std::strlen(config.TrkWhoAmI()) < zo::kWhoAmITextSize);

    std::wstring display;
    config.ToDispString(display);
    config.FilterInfoAtt().ToDispString(display, L"%f", L' ');

    std::string command;
    config.FilterInfoPos().ToCmdString(command);
    config.SerialInfo().ToCmdString(command);
    // Stations count from 1, so the last one is MaxSensors itself.
    for (int station = 1; station <= config.MaxSensors(); ++station) {
        config.Alignment(station).ToCmdString(command);
    }
    config.OutputList(1).ToCmdString(command);
}

void ReadConfig(Bytes who, const Bytes& dump) {
    CZoDevConfig config;
    CZoStreamBuf in = Reading(who);
    // Any bytes at all must be accepted as a who-am-I reply, which comes first because the dump is
    // read into the configuration that it set up.
    Require(config.ExtractTrkWhoAmI(in));
    ReadAndRewrite(config, dump);
    // Runs even if the dump was refused, so a partly filled configuration has to be displayable
    // too.
    Display(config);

    CZoStreamBuf out;
    Require(config.SerializeTrkWhoAmI(out));

    // Whatever counts the tracker gave, "every station" stays inside the arrays.
    config.SetOutputDataList(CZoOutputList(), zo::kAllStations);
    config.SetHemisphere(CZoHemisphere(), zo::kAllStations);
    config.SetVRIncrements(CZoVRIncrements(), zo::kAllStations);
}

void ReadLabels(Bytes reply) {
    CZoDevCfgLabels labels;
    ReadAndRewrite(labels, reply);
    // The slot comes from the reply, so this tries whatever number the input gave, and the label
    // must still end inside its array.
    labels.Select(labels.StartupSlot());
    Require(std::strlen(labels.CurrentLabel()) < zo::kLabelSize);

    CZoDevMapLabels maps;
    CZoStreamBuf in = Reading(reply);
    // The result is ignored, since a count that cannot be read is allowed. ReadAndRewrite then
    // starts again from the first byte.
    maps.ExtractCount(in);
    ReadAndRewrite(maps, reply);
}

void ReadSettings(Bytes reply) {
    CZoStreamBuf in = Reading(reply);
    CZoDevStatus status;
    status.Extract(in);
    // No bit may be set above those that stand for stations.
    Require(status.DetectedMap() >> zo::kStationMapBits == 0);

    CZoSerialInfo serial;
    // Goes on in the stream where the status stopped. The result is ignored, because the baud rate
    // and parity must be usable even after a failed read.
    serial.ExtractLong(in);
    Require(serial.BaudRate() != 0 && serial.Parity() <= ZOPARITY_EVEN);

    CZoDevUTHParams uth;
    ReadAndRewrite(uth, reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    // One byte sets the length in steps of two, up to 2 * 255 = 510 bytes. What is left serves as
    // the reply for all three readers.
    const Bytes who = input.Take(2 * input.Byte());
    const Bytes reply = input.Rest();
    ReadConfig(who, reply);
    ReadLabels(reply);
    ReadSettings(reply);
    return 0;
}
