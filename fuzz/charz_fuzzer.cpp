// Characterizations as they come from files, PROMs and replies.
#include <string>

#include "fuzz/input.h"
#include "zocmdif/devmodel/zotwirlinfo.h"

using namespace zo::fuzz;

namespace {

// The block is displayed as it arrived, and then decrypted in place, which has to happen before
// FromW6S takes its values.
bool ReadW6Block(CZoTwirlInfo& info, CZoStreamBuf& buf) {
    CW6SrcCal block;
    if (!block.Extract(buf)) return false;
    std::wstring text;
    block.ToDispString(text, L"%f", L' ');
    block.Unencrypt();
    info.FromW6S(block);
    return true;
}

bool ReadLine(CZoTwirlInfo& info, Bytes line) {
    // The zero ends the line for readers that take only a pointer. Trimming the spare capacity
    // puts the end of the allocation right behind it, so that a memory checker can notice a read
    // beyond.
    line.push_back(0);
    line.shrink_to_fit();
    const std::wstring wide(line.begin(), line.end());
    // The three readers are tried in turn until one accepts the line.
    return info.ExtractBK4thCC(reinterpret_cast<const char*>(line.data())) ||
           info.ExtractTBKCharz(wide.c_str()) || info.CableChx().Extract(wide.c_str());
}

bool Read(CZoTwirlInfo& info, Input& input) {
    // The first byte picks the reader: 0 to 5 have cases of their own, and 6 goes to ReadLine,
    // which uses the bytes and not the stream.
    const int reader = input.Byte() % 7;
    const int index = input.Byte() % 6 - 1;  // One too few to one too many.
    Bytes bytes = input.Rest();
    CZoStreamBuf buf = Reading(bytes);
    switch (reader) {
        case 0: return info.Extract(buf);
        case 1: return info.ExtractByType(buf);
        case 2: return info.ExtractBKByType(buf, index);
        case 3: return info.ExtractBKDevInfo(buf);
        case 4: return info.ExtractExtSensor(buf, true);
        case 5: return ReadW6Block(info, buf);
        default: return ReadLine(info, bytes);
    }
}

void Display(const CZoTwirlInfo& info) {
    std::wstring text;
    info.ToDispString(text);
    info.ToPROMDispString(text);
    // A zero inside the text would cut it short for anyone who takes it as a C string.
    Require(text.find(L'\0') == std::wstring::npos);

    std::string command;
    // These results are not compared with anything; the calls are made to exercise the formatting
    // with whatever values were read.
    info.FSData().ToCmdString(command);
    info.ExtSensChx().ToCmdString(command, 0, 0, ',');
}

/// What was written can be read, and is then written the same again.
template <class Writer, class Reader>
void RequireStable(const CZoTwirlInfo& info, Writer write, Reader read) {
    CZoStreamBuf first;
    Require((info.*write)(first));
    const Bytes written = Written(first);

    // A fresh object, so a field that the reader misses cannot be hidden by a value left over from
    // `info`.
    CZoTwirlInfo copy;
    CZoStreamBuf second;
    // The order matters: the copy is read first, then the stream must be used up to the last byte,
    // and only then is the copy written again.
    Require((copy.*read)(first) && first.in_avail() == 0 && (copy.*write)(second));
    Require(Written(second) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    CZoTwirlInfo info;
    // Refusing an input is a proper outcome. The checks below apply only to what a reader
    // accepted.
    if (!Read(info, input)) return 0;

    Display(info);
    RequireStable(info, &CZoTwirlInfo::Serialize, &CZoTwirlInfo::Extract);
    // The PROM form is read back by ExtractByType, its own counterpart, and not by Extract.
    RequireStable(info, &CZoTwirlInfo::SerializeForPROM, &CZoTwirlInfo::ExtractByType);
    CZoStreamBuf out;
    // These two forms are not read back here; writing them only has to succeed.
    Require(info.SerializeBKForPROM(out, zo::kMainCharz) && info.SerializeForVIRELMrk(out));
    return 0;
}
