// Built-in-test reports, for a tracker type and a sensor count that the input chooses.
#include <string>

#include "fuzz/input.h"
#include "zocmdif/devmodel/zobiterr.h"

using namespace zo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    CZoBITErr report;
    // The first three bytes pick the tracker type, the sensor count and the code for the second
    // reader. The rest is the report itself.
    report.TrkType() = eZoTrackerType{input.Byte()};
    // Read as signed, so that negative counts are tried too: 0xFF becomes -1.
    report.SensorCount() = static_cast<signed char>(input.Byte());
    const int briskelCode = input.Byte();
    Bytes bytes = input.Rest();

    CZoStreamBuf in = Reading(bytes);
    if (!report.Extract(in)) return 0;
    report.ExtractBKBitErr(briskelCode, in);
    std::wstring text;
    report.Parse(text);

    CZoStreamBuf out;
    Require(report.Serialize(out));
    // One leading word and one per sensor, within a block's limit. A count of -1 is clamped to 0
    // and leaves 1 word, or 4 bytes, to compare.
    const int wordsRead = 1 + std::clamp(report.SensorCount(), 0, zo::kBITSensorsPerBlock);
    Require(
        std::equal(bytes.begin(), bytes.begin() + wordsRead * sizeof(std::uint32_t), Written(out).begin()));
    return 0;
}
