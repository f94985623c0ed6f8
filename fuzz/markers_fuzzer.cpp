// A VIREL's replies about its markers and receptors.
#include <cstring>
#include <string>

#include "fuzz/input.h"
#include "zocmdif/devmodel/zomarkers.h"
#include "zocmdif/devmodel/zoreceptors.h"

using namespace zo::fuzz;

namespace {

void ReadInstalledMarkers(CZoStreamBuf& buf, int frequencies, int freqIndex) {
    CZoVRInMrkArray installed(frequencies);
    if (!installed.Extract(buf)) return;

    CZoVRActvMrkArray active;
    active.SetPInMrkArray(&installed);
    for (int index = 0; index < active.Size(); ++index) {
        // The index runs from -1 to 254, so it can lie outside the installed frequencies. SNum
        // must then give null or a serial that passes the check below.
        active[index].FreqIndex() = freqIndex;
        if (const char* serial = active.SNum(index)) {
            // A serial must leave room for its terminator within kLabelSize, and the installed
            // array must find it again for the same index.
            Require(std::strlen(serial) < zo::kLabelSize &&
                    installed.FindFreqSNumIndex(index, serial) != zo::kNoMarker);
        }
    }

    CZoStreamBuf out;
    Require(installed.Serialize(out));
    out.SetupG();
    int unread = 0;
    Require(zo::ExtractAll(out, unread));
    // Each vector read back takes its size off the count from ExtractAll, so vectors of 2 and 1
    // markers use up a count of 3. A vector lost or read twice leaves a remainder.
    for (CZoVRInMrkVec markers; markers.Extract(out);) unread -= markers.Size();
    Require(unread == 0);
}

void ReadActiveMarkers(CZoStreamBuf& buf, int count) {
    CZoVRActvMrkArray active(count);
    // Both parts come from one stream, so the output lists are read from where the board data
    // ended.
    if (!active.ExtractBoardOpData(buf) || !active.ExtractOutputListData(buf)) return;
    CZoStreamBuf out;
    Require(active.SerializeBoardOpData(out) && active.SerializeOutputListData(out));
}

void ReadReceptors(CZoStreamBuf& buf, int count) {
    CZoVRRcpCfgArray receptors(count);
    if (!receptors.ExtractAlignMap(buf) || !receptors.ExtractAlignments(buf, true)) return;
    receptors.FindAnchor();
    // The anchor counts from 0 and the map from 1, so anchor 0 must be aligned as receptor 1.
    Require(receptors.Anchor() == zo::kNoAnchor || receptors.Map().IsAligned(receptors.Anchor() + 1));

    std::wstring text;
    CZoStreamBuf out;
    for (const CZoVRRcpCfg& receptor : receptors) receptor.AlignPNQT().ToDispString(text, L"% 10.4f", L' ');
    Require(receptors.SerializeAlignMap(out));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const int reader = input.Byte() % 3;
    const int count = input.Byte() % 40;
    const int freqIndex = input.Byte() - 1;
    Bytes bytes = input.Rest();
    CZoStreamBuf buf = Reading(bytes);
    switch (reader) {
        case 0: ReadInstalledMarkers(buf, count, freqIndex); break;
        case 1: ReadActiveMarkers(buf, count); break;
        default: ReadReceptors(buf, count);
    }
    return 0;
}
