/*
 * Turns one input byte into a step for the client, either a single use of the host or a sequence
 * of several. The wrappers at the top make plain functions out of members of CZoCmdIF, and the
 * client draws their arguments from the input. Single steps stand in one table, which Sweep also
 * walks through by way of Client::Perform. The steps keep no state here: whatever must outlast a
 * step, such as the ring and the frame pointers, lives in the client.
 */
#include "fuzz/tracker/steps.h"

#include <iterator>

namespace zo::fuzz {
namespace {

// A Step is a plain function pointer and cannot carry a value along. The operation is therefore a
// template argument, and each one gets a function of its own that fits the table.
template <auto kOperation>
void Call(Client& client) {
    client.Call(kOperation);
}

// kStationAt counts the command's parameters from 0. It must name the station, because an
// exception is accepted only if that argument is a station that the configuration lacks.
template <auto kCommand, std::size_t kStationAt>
void CallForStation(Client& client) {
    client.CallForStation<kStationAt>(kCommand);
}

// The name of an overloaded command does not say which function is meant. Listing the parameter
// types picks one, and as this is constexpr, the result can serve as a template argument.
template <class... Parameters>
constexpr auto Overload(int (CZoCmdIF::*command)(Parameters...)) {
    return command;
}

void ReadFrameAtOnce(Client& client) {
    unsigned char* frame = nullptr;
    unsigned long size = 0;
    // The pointer and size mean something only after a successful read, so nothing is decoded
    // otherwise. Decode works on a copy, and nothing is freed here.
    if (Export_CmdReadSinglePnORaw(&client.host, &frame, &size, nullptr)) client.Decode(frame, size);
}

// Its error object tells of the last station alone, so a failure need not leave a reason.
void PullCharacterizations(Client& client) { client.host.CmdPullTwirlInfo(); }

void SendAnything(Client& client) {
    // The cast wraps negative choices, so -1 asks for 255 bytes. Lengths come out as 0 to 63 or
    // 193 to 255, cut short where the input ends.
    const Bytes command = client.input.Take(client.Choose<unsigned char>());
    // The reply buffer holds exactly the size that is passed with it, from 0 to 255 bytes, so that
    // the sanitizer sees a write past its end.
    Bytes reply(client.input.Byte());
    unsigned long size = reply.size();
    client.host.CmdGeneric2(command.data(), command.size(), size, reply.data());
}

void InstallMarker(Client& client) {
    // The first byte gives the length of the block and the bytes after it the contents, so a block
    // can be empty or shorter than announced when the input ends.
    Bytes block = client.input.Take(client.input.Byte());
    client.host.CmdVRInstallMarker(block.data(), block.size());
}

void ChangeLine(Client& client) {
    CZoSerialInfo serial;
    // Both codes are cast from numbers between -63 and 63, so the host also meets values that
    // stand for no rate or parity, such as -63.
    serial.SetBaudCode(client.Choose<eZoBaudRate>());
    serial.SetParityCode(client.Choose<eZoParity>());
    client.host.CmdSetSerialPortConfig(serial);
}

// The ring must not change while frames are delivered into it.
void SetRing(Client& client) {
    constexpr std::size_t kGrain = 8;
    if (client.host.IsListening()) return;
    // A byte of 255 gives 2040 bytes, and 0 an empty ring. The assignment gives up the old
    // storage, so the host must learn the new address before any step can start a stream.
    client.ring = Bytes(client.input.Byte() * kGrain);
    client.host.SetClientPnOBuffer(client.ring.data(), client.ring.size());
}

// The host gets the addresses of two members of the client. They are declared before the host
// there, and so are destroyed after it.
void SetPointers(Client& client) { client.host.SetClientPnOPointer(&client.lastFrame, &client.lastSize); }

// An input byte is an index into this table. Inserting or moving an entry changes what stored
// inputs do, and even one added at the end takes a byte away from the sequences. With 256 entries,
// no byte would be left to choose a sequence.
constexpr Step kSteps[] = {
    Call<&CZoCmdIF::CmdPullConfig>,
    Call<&CZoCmdIF::CmdPushConfig>,
    Call<&CZoCmdIF::CmdReadBITErr>,
    Call<&CZoCmdIF::CmdClearBITErr>,
    Call<&CZoCmdIF::CmdReadAttFilter>,
    Call<&CZoCmdIF::CmdReadPosFilter>,
    Call<&CZoCmdIF::CmdSetAttFilter>,
    Call<&CZoCmdIF::CmdSetPosFilter>,
    Call<&CZoCmdIF::CmdDisableAttFilter>,
    Call<&CZoCmdIF::CmdDisablePosFilter>,
    Call<&CZoCmdIF::CmdSetAlgorithm>,
    Call<&CZoCmdIF::CmdReadBufEnabled>,
    Call<&CZoCmdIF::CmdSetBufEnabled>,
    Call<&CZoCmdIF::CmdReadStationMap>,
    Call<&CZoCmdIF::CmdSetStationMap>,
    Call<&CZoCmdIF::CmdReadFrameRate>,
    Call<&CZoCmdIF::CmdSetFrameRate>,
    Call<&CZoCmdIF::CmdReadSourceFrame>,
    Call<&CZoCmdIF::CmdSetSourceFrame>,
    Call<&CZoCmdIF::CmdReadSyncMode>,
    Call<&CZoCmdIF::CmdSetSyncMode>,
    Call<&CZoCmdIF::CmdReadUnits>,
    Call<&CZoCmdIF::CmdSetUnits>,
    Call<&CZoCmdIF::CmdReadOutputFormat>,
    Call<&CZoCmdIF::CmdSetFormatBinary>,
    Call<&CZoCmdIF::CmdSaveConfiguration>,
    Call<&CZoCmdIF::CmdSetConfigLabel>,
    Call<&CZoCmdIF::CmdReadEchoMode>,
    Call<&CZoCmdIF::CmdSetEchoMode>,
    CallForStation<&CZoCmdIF::CmdReadStaAlignment, 1>,
    CallForStation<&CZoCmdIF::CmdSetStaAlignment, 1>,
    CallForStation<&CZoCmdIF::CmdReadStaBoresight, 1>,
    CallForStation<&CZoCmdIF::CmdSetStaBoresight, 1>,
    CallForStation<&CZoCmdIF::CmdSetStaUNBoresight, 0>,
    Call<&CZoCmdIF::CmdReadStaEnabled>,
    Call<&CZoCmdIF::CmdSetStaEnabled>,
    CallForStation<&CZoCmdIF::CmdReadStaHemisphere, 1>,
    CallForStation<&CZoCmdIF::CmdSetStaHemisphere, 1>,
    CallForStation<&CZoCmdIF::CmdSetStaHTracking, 1>,
    CallForStation<&CZoCmdIF::CmdReadStaOutputDataList, 1>,
    CallForStation<&CZoCmdIF::CmdSetStaOutputDataList, 1>,
    CallForStation<&CZoCmdIF::CmdReadStaStylusMode, 1>,
    CallForStation<&CZoCmdIF::CmdSetStaStylusMode, 1>,
    CallForStation<&CZoCmdIF::CmdResetStaAlignment, 1>,
    Call<&CZoCmdIF::CmdResetTimestamp>,
    Call<&CZoCmdIF::CmdResetFramecount>,
    Call<&CZoCmdIF::CmdResetCounters>,
    Call<&CZoCmdIF::CmdDevRestart>,
    Call<&CZoCmdIF::CmdReadSinglePnO>,
    Call<&CZoCmdIF::CmdReadSinglePnORaw>,
    Call<&CZoCmdIF::CmdStartContPnO>,
    Call<&CZoCmdIF::CmdStartContPnORaw>,
    Call<&CZoCmdIF::CmdStopContPnO>,
    Call<&CZoCmdIF::CmdStartContPnONative>,
    Call<&CZoCmdIF::CmdReadSinglePnONative>,
    Call<&CZoCmdIF::CmdReadSinglePnONativeBuf>,
    Call<&CZoCmdIF::CmdStartPointMode>,
    Call<&CZoCmdIF::CmdStartPointModeRaw>,
    Call<&CZoCmdIF::CmdStopPointMode>,
    Call<&CZoCmdIF::CmdReadWhoAmI>,
    Call<&CZoCmdIF::CmdReadStaCharz>,
    Call<&CZoCmdIF::CmdSetStaCharz>,
    Call<&CZoCmdIF::CmdReadStaNonConcety>,
    Call<&CZoCmdIF::CmdSetStaNonConcety>,
    Call<&CZoCmdIF::CmdReadStaFSData>,
    Call<&CZoCmdIF::CmdSetStaFSData>,
    Call<&CZoCmdIF::CmdReadStaTwirlInfo>,
    CallForStation<&CZoCmdIF::CmdSetStaUTHMode, 1>,
    Call<&CZoCmdIF::CmdClearUTHMode>,
    Call<&CZoCmdIF::CmdSetSrcFreq>,
    Call<&CZoCmdIF::CmdReadStaTipOffset>,
    Call<&CZoCmdIF::CmdSetStaTipOffset>,
    Call<&CZoCmdIF::CmdReadAlgorithm>,
    Call<&CZoCmdIF::CmdReadVerbosity>,
    Call<&CZoCmdIF::CmdSetVerbosity>,
    Call<&CZoCmdIF::CmdReadSerialPortConfig>,
    Call<&CZoCmdIF::CmdReadSrcFreq>,
    Call<&CZoCmdIF::CmdReadSrcPowerLev>,
    Call<&CZoCmdIF::CmdSetSrcPowerLev>,
    Call<&CZoCmdIF::CmdReadStaStatus>,
    Call<&CZoCmdIF::CmdPushFlags>,
    Call<&CZoCmdIF::CmdReadCurrentLabels>,
    Call<&CZoCmdIF::CmdSelectConfiguration>,
    Call<&CZoCmdIF::CmdReadMapCount>,
    Call<&CZoCmdIF::CmdReadMapLabels>,
    Call<&CZoCmdIF::CmdEraseAllMaps>,
    Call<&CZoCmdIF::CmdReadStaWhoAmI>,
    Call<&CZoCmdIF::CmdReadStaCableLen>,
    Call<&CZoCmdIF::CmdSetStaCableLen>,
    Call<&CZoCmdIF::CmdReadStaExtCharz>,
    Call<&CZoCmdIF::CmdSetStaExtCharz>,
    PullCharacterizations,
    Call<&CZoCmdIF::CmdSetDebugMode>,
    Call<&CZoCmdIF::CmdClearDebugMode>,
    Call<&CZoCmdIF::CmdDevRestartAsync>,
    Call<&CZoCmdIF::CmdUnsupported>,
    Call<&CZoCmdIF::CmdStopAsync>,
    Call<Overload<CZoPNO&, const int&, CZoError*>(&CZoCmdIF::CmdVRReadRcpAlign)>,
    Call<Overload<CZoPnQt&, const int&, CZoError*>(&CZoCmdIF::CmdVRReadRcpAlign)>,
    Call<&CZoCmdIF::CmdVRReadAllRcpAlign>,
    Call<Overload<const CZoPNO&, const int&, CZoError*>(&CZoCmdIF::CmdVRSetRcpAlign)>,
    Call<Overload<const CZoPnQt&, const int&, CZoError*>(&CZoCmdIF::CmdVRSetRcpAlign)>,
    Call<&CZoCmdIF::CmdVRReadRcpMap>,
    Call<&CZoCmdIF::CmdVRForceRcpAlign>,
    Call<&CZoCmdIF::CmdVRReadRcpCloseRng>,
    Call<&CZoCmdIF::CmdVRSetRcpCloseRng>,
    Call<&CZoCmdIF::CmdVRReadAllRcpCloseRng>,
    Call<&CZoCmdIF::CmdVRReadRcpCharz>,
    Call<&CZoCmdIF::CmdVRSetRcpCharz>,
    Call<&CZoCmdIF::CmdVRStoreRcpCfg>,
    Call<&CZoCmdIF::CmdVREraseRcpCfg>,
    Call<&CZoCmdIF::CmdVRReadAACriteria>,
    Call<&CZoCmdIF::CmdVRSetAACriteria>,
    Call<&CZoCmdIF::CmdVRStartAlignMode>,
    Call<&CZoCmdIF::CmdVRStopAlignMode>,
    Call<&CZoCmdIF::CmdVRSetupAlignMode>,
    Call<&CZoCmdIF::CmdVRMrkUninstall>,
    Call<&CZoCmdIF::CmdVRReadInstMarkers>,
    Call<&CZoCmdIF::CmdVRMrkLaunch>,
    Call<&CZoCmdIF::CmdVRMrkLaunch2>,
    Call<&CZoCmdIF::CmdVRMrkUnlaunch>,
    Call<&CZoCmdIF::CmdVRReadActvMarkers>,
    Call<&CZoCmdIF::CmdVRReadActiveMrkMap>,
    Call<&CZoCmdIF::CmdVRSetActiveMrkMap>,
    Call<&CZoCmdIF::CmdVRReadMrkSN>,
    Call<&CZoCmdIF::CmdVRSetMrkSN>,
    Call<&CZoCmdIF::CmdVRReadMrkCharz>,
    Call<&CZoCmdIF::CmdVRSetMrkCharz>,
    Call<&CZoCmdIF::CmdVRReadMrkIncr>,
    Call<Overload<const float&, const float&, const int&, CZoError*>(&CZoCmdIF::CmdVRSetMrkIncr)>,
    Call<Overload<const CZoVRIncrements&, const int&, CZoError*>(&CZoCmdIF::CmdVRSetMrkIncr)>,
    Call<&CZoCmdIF::CmdVRReadMrkBoresightState>,
    Call<&CZoCmdIF::CmdVRSetMrkBoresight>,
    Call<&CZoCmdIF::CmdVRSetMrkUNBoresight>,
    Call<&CZoCmdIF::CmdVRMrkPhaseStep>,
    Call<&CZoCmdIF::CmdVRReadRefFrame>,
    Call<&CZoCmdIF::CmdVRSetRefFrame>,
    Call<&CZoCmdIF::CmdVRResetRefFrame>,
    Call<&CZoCmdIF::CmdVRSetRefFrameRTMrk>,
    Call<&CZoCmdIF::CmdVRSetRefFrameRMrk>,
    Call<&CZoCmdIF::CmdVRReadALCrit>,
    Call<&CZoCmdIF::CmdVRSetALCrit>,
    Call<&CZoCmdIF::CmdVRReadALMode>,
    Call<&CZoCmdIF::CmdVRSetALMode>,
    Call<&CZoCmdIF::CmdVRReadOptMode>,
    Call<&CZoCmdIF::CmdVRSetOptMode>,
    Call<&CZoCmdIF::CmdKDReadFilter>,
    Call<&CZoCmdIF::CmdKDSetFilter>,
    Call<&CZoCmdIF::CmdKDReadIncrement>,
    Call<&CZoCmdIF::CmdKDSetIncrement>,
    Call<&CZoCmdIF::CmdKDReadStaBoresight>,
    Call<&CZoCmdIF::CmdKDSetStaBoresight>,
    Call<&CZoCmdIF::CmdKDReadStaISBoresightRef>,
    Call<&CZoCmdIF::CmdKDSetStaISBoresightRef>,
    Call<&CZoCmdIF::CmdKDSetStaTwirlInfo>,
    Call<&CZoCmdIF::CmdKDBurnStaProm>,
    Call<&CZoCmdIF::FindConnection>,
    Call<&CZoCmdIF::FindConnectionSimple>,
    Call<&CZoCmdIF::FindUSBComCnx>,
    Call<&CZoCmdIF::FlushIF>,
    Call<&CZoCmdIF::Disconnect>,
    Call<&CZoCmdIF::ClearConfig>,
    Call<&CZoCmdIF::FrameSize>,
    Call<&CZoCmdIF::StationCount>,
    Call<&CZoCmdIF::HTracking>,
    Call<&CZoCmdIF::MaxStationMap>,
    Call<&CZoCmdIF::EnableHostPrediction>,
    Call<&CZoCmdIF::DisableHostPrediction>,
    Call<&CZoCmdIF::DiscardEmptyFrames>,
    Call<&CZoCmdIF::ResetClientPnOPtr>,
    Call<&CZoCmdIF::Trace>,
    ReadFrameAtOnce,
    SendAnything,
    InstallMarker,
    ChangeLine,
    SetRing,
    SetPointers,
};

// What follows needs several steps in a row, which chance would seldom line up.

void Stream(Client& client) {
    constexpr DWORD kStartMs = 10;
    constexpr Step kStarts[] = {Call<&CZoCmdIF::CmdStartContPnO>, Call<&CZoCmdIF::CmdStartContPnORaw>};
    constexpr Step kRequests[] = {
        [](Client&) {},
        [](Client& asking) { asking.tracker.Interject(asking.input); },
        Call<&CZoCmdIF::CmdReadStationMap>,
        Call<&CZoCmdIF::CmdReadStaTipOffset>,
        Call<&CZoCmdIF::CmdReadFrameRate>,
    };
    // The output list, prediction and ring are set before the start, as SetRing does nothing once
    // the host is listening.
    client.host.CmdSetStaOutputDataList(client.Choose<CZoOutputList>(), kAllStations);
    client.host.EnableHostPrediction(client.input.Byte(), client.Choose<int>());
    SetRing(client);
    // The command for the output list may have used up some lies already. Plotting again drops the
    // rest and counts the new ones from the start of the stream.
    client.tracker.Plot(client.input);
    kStarts[client.input.Byte() % std::size(kStarts)](client);

    // The worker writes the start command, and the request is to follow that.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, client.host.IsListening() ? kStartMs : 0, QS_SENDMESSAGE);
    // If the stream has started, the reply to this request arrives among its frames. The first
    // choice leaves the stream alone, and the second sends a reply that was never asked for.
    kRequests[client.input.Byte() % std::size(kRequests)](client);
}

/// The tracker claims other counts of sensors and markers, and another model.
void Impersonate(Client& client) {
    const auto count = [&] { return client.Choose<unsigned char>(); };
    // The patch overwrites the first three bytes of the payload and leaves the rest honest. It
    // strikes whichever word comes next, so CmdReadWhoAmI has to follow directly, with no other
    // command in between.
    client.tracker.PatchNextReply(
        {count(), static_cast<unsigned char>(client.input.Byte() % ZOTRK_UNDETERMINED), count()});
    client.host.CmdReadWhoAmI();
}

void Sweep(Client& client) {
    constexpr std::size_t kLength = 12;
    const std::size_t first = client.input.Byte();
    // Each entry goes through Perform, with its own lies and settling, yet the whole sweep is one
    // step to Run. The remainder wraps at the end of the table: from 170, a sweep takes entries
    // 170 to 176 and then 0 to 4. The table holds no sequences, so a sweep cannot start another.
    for (std::size_t i = first; i < first + kLength; ++i) client.Perform(kSteps[i % std::size(kSteps)]);
}

constexpr Step kSequences[] = {Stream, Impersonate, Sweep};

}  // namespace

Step ChooseStep(Input& input) {
    const std::size_t choice = input.Byte();
    // The 177 entries take the bytes 0 to 176. The other 79 go to the sequences in turn, so 177
    // gives Stream, 178 Impersonate and 179 Sweep, and each comes up far more often than a single
    // entry.
    return choice < std::size(kSteps) ? kSteps[choice] : kSequences[choice % std::size(kSequences)];
}

}  // namespace zo::fuzz
