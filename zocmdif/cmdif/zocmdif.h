#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zocmdif/cmdif/zocommand.h"
#include "zocmdif/cmdif/zomessages.h"
#include "zocmdif/cmdif/zopredictarray.h"
#include "zocmdif/devmodel/zobinhdr.h"
#include "zocmdif/devmodel/zobiterr.h"
#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/devmodel/zomarkers.h"
#include "zocmdif/devmodel/zoreceptors.h"
#include "zocmdif/devmodel/zotwirlinfo.h"
#include "zocmdif/foundation/criticalsection.h"
#include "zocmdif/foundation/zoerror.h"
#include "zocmdif/foundation/zoformatcheck.h"
#include "zocmdif/foundation/zomath.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"
#include "zocmdif/platform/handle.h"
#include "zocmdif/platform/win32.h"

class CZoCommBufferInfo;
class ZoCommBase;

/// How a tracker is connected. A USB virtual serial port counts as USB.
enum eZoCommType : std::int32_t { ZOCNX_NONE = -2, ZOCNX_USB = 0, ZOCNX_SERIAL = 1 };

enum eZoSensorStatus : std::int32_t {
    ZOSENSOR_ABSENT = 0,
    ZOSENSOR_DETECTED = 1,
    ZOSENSOR_ENABLED = 2,
    ZOSENSOR_ACTIVE = ZOSENSOR_DETECTED | ZOSENSOR_ENABLED,
};

// Values that the library keeps or passes on, and gives no meaning.
enum eZoState : std::int32_t {};
enum eZoDebugGain : std::int32_t {};
enum eZoDebugAtten : std::int32_t {};

/// One tracker: finds it, reads and changes its settings, and delivers its frames.
///
/// **Results.** A command gives TRUE or FALSE, and reports both in its `CZoError`, which may be null, and in
/// `GetLastResult`. A reading command also stores its value in the host's records, such as `DevConfig`.
/// A setting command reads the setting back, and fails with `ZOERR_COMMAND_FAILED` if the tracker holds
/// something else. During continuous output a command is sent but fails with `ZOERR_CONT_MODE`.
///
/// **Numbers.** Stations, markers and receptors count from 1, and station 0 is the source. With -1 a setting
/// command sets all, and a reading command asks number 1. A station that the tracker accepts and `DevConfig`
/// lacks throws as `DevObjArray` does.
///
/// **Simulation.** After `Sim(TRUE)` every connection succeeds, as a CORVANE with one sensor. What would fail
/// for want of a reply gives TRUE and leaves its code in the error object; settings go to the host's records.
///
/// **Threads.** One client thread makes all calls. Frames, a restart and the align mode are served by the
/// library's own threads, which post the messages of zomessages.h. The accessors hand out the host's records
/// without a lock, so leave those alone while a restart or the align mode is filling them. The destructor
/// ends all threads. It is not virtual, and a derived class that overrides anything calls `Disconnect` in its
/// own destructor.
class ZO_API CZoCmdIF {
public:
    CZoCmdIF();
    CZoCmdIF(const CZoCmdIF&) = delete;
    CZoCmdIF& operator=(const CZoCmdIF&) = delete;
    ~CZoCmdIF();

    // ---- The virtual operations. Their order is part of the binary interface. ----

    /// Searches the USB drivers, then the serial ports, then the same ports as USB virtual ports. A tracker
    /// that answers but is refused ends the search. `init` reads what the library needs to know, and `pull`
    /// every setting, which decoding frames needs unless the client sets the output lists itself.
    virtual eZoCommType FindConnection(int pull = TRUE, CZoError* err = nullptr, int init = TRUE);

    /// The simple searches only open the first device that can be opened, and ask it nothing.
    virtual eZoCommType FindConnectionSimple(CZoError* err = nullptr);
    virtual int FindUSBCnx(CZoError* err = nullptr, int pull = TRUE, int init = TRUE);
    virtual int FindUSBCnxSimple(CZoError* err = nullptr);
    virtual int FindSerCnx(CZoError* err = nullptr, int pull = TRUE, int init = TRUE);
    virtual int FindSerCnxSimple(CZoError* err = nullptr);
    virtual int FindUSBComCnx(CZoError* err = nullptr, int pull = TRUE, int init = TRUE);
    virtual int IsReady();

    virtual int IsBinary() { return m_DevConfig.Binary(); }
    virtual void ClearConfig();
    virtual CZoDevConfig& DevConfig() { return m_DevConfig; }
    virtual CZoDevConfig* PDevConfig() { return &m_DevConfig; }
    virtual int HTracking() { return DevConfig().HTracking(zo::kAllStations); }
    virtual eTDXposUnits PNOPosUnits() { return IsMetric() ? ZOPOS_CM : ZOPOS_INCH; }
    virtual eTDXoriUnits PNOOriUnits() { return ZOORI_DEGREE; }

    /// The bytes in a frame, and its stations: those that are both enabled and detected.
    virtual unsigned long FrameSize();
    virtual int StationCount() { return StationsPerFrame(); }

    /// How the next serial connection opens its port. There are always 8 data bits.
    virtual void GetSerialParams(int& port, eZoBaudRate& baud, eZoParity& parity, int& dataBits);
    virtual void SetSerialParams(const int& port, const eZoBaudRate& baud, const eZoParity& parity,
                                 int& dataBits);

    /// Reads every setting. `force` first reads again what connecting has read already.
    virtual int CmdPullConfig(CZoError* err = nullptr, int force = FALSE);

    /// Writes `DevConfig` to the tracker; to a VIREL only the flags, filters, output lists and label. What
    /// was written before a failure stays written.
    virtual int CmdPushConfig(CZoError* err = nullptr);

    virtual int CmdReadBITErr(CZoBITErr& errors, CZoError* err = nullptr);
    virtual int CmdClearBITErr(CZoError* err = nullptr);

    virtual int CmdReadAttFilter(CZoFilterInfo& filter, CZoError* err = nullptr);
    virtual int CmdReadPosFilter(CZoFilterInfo& filter, CZoError* err = nullptr);
    virtual int CmdSetAttFilter(const CZoFilterInfo& filter, CZoError* err = nullptr);
    virtual int CmdSetPosFilter(const CZoFilterInfo& filter, CZoError* err = nullptr);
    virtual int CmdDisableAttFilter(CZoError* err = nullptr);
    virtual int CmdDisablePosFilter(CZoError* err = nullptr);
    virtual int CmdSetAlgorithm(const eZoAlgorithm& algorithm, CZoError* err = nullptr);
    virtual int CmdReadBufEnabled(int& enabled, CZoError* err = nullptr);
    virtual int CmdSetBufEnabled(const int& enabled, CZoError* err = nullptr);
    virtual int CmdReadStationMap(unsigned long& map, CZoError* err = nullptr);

    /// The stations outside the mask are sent as the host has them.
    virtual int CmdSetStationMap(const unsigned long& map, const unsigned long& mask,
                                 CZoError* err = nullptr);
    virtual int CmdReadFrameRate(eZoFrameRate& rate, CZoError* err = nullptr);
    virtual int CmdSetFrameRate(const eZoFrameRate& rate, CZoError* err = nullptr);
    virtual int CmdReadSourceFrame(CZoOri& angles, CZoError* err = nullptr);
    virtual int CmdSetSourceFrame(const CZoOri& angles, CZoError* err = nullptr);
    virtual int CmdReadSyncMode(eZoSyncMode& mode, CZoError* err = nullptr);
    virtual int CmdSetSyncMode(const eZoSyncMode& mode, CZoError* err = nullptr);
    virtual int CmdReadUnits(int& metric, CZoError* err = nullptr);
    virtual int CmdSetUnits(const int& metric, CZoError* err = nullptr);

    /// The only command that understands a tracker whose replies are not binary.
    virtual int CmdReadOutputFormat(int& binary, CZoError* err = nullptr);
    virtual int CmdSetFormatBinary(const int& binary, CZoError* err = nullptr);

    /// Takes 3 s, or 6 s for the start-up slot, which is selected again.
    virtual int CmdSaveConfiguration(const eZoConfigSlot& slot, CZoError* err = nullptr);

    /// At most 15 characters, and no control character.
    virtual int CmdSetConfigLabel(const char* label, CZoError* err = nullptr);

    /// Over a serial link, a new rate or parity reopens the same port. Without a connection the whole record
    /// is only stored, for the next one.
    virtual int CmdSetSerialPortConfig(const CZoSerialInfo& serial, CZoError* err = nullptr);
    virtual int CmdReadEchoMode(int& echo, CZoError* err = nullptr);
    virtual int CmdSetEchoMode(const int& echo, CZoError* err = nullptr);

    virtual int CmdReadStaAlignment(CZoAlignFrame& frame, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaAlignment(const CZoAlignFrame& frame, const int& station, CZoError* err = nullptr);
    virtual int CmdReadStaBoresight(CZoOri& angles, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaBoresight(const CZoOri& angles, const int& station, int flag,
                                   CZoError* err = nullptr);
    virtual int CmdSetStaUNBoresight(const int& station, CZoError* err = nullptr);
    virtual int CmdReadStaEnabled(int& enabled, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaEnabled(const int& enabled, const int& station, CZoError* err = nullptr);
    virtual int CmdReadStaHemisphere(CZoHemisphere& hemisphere, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaHemisphere(const CZoHemisphere& hemisphere, const int& station,
                                    CZoError* err = nullptr);

    /// Sets the hemisphere: (1, 0, 0) for on, (0, 0, 1) for off.
    virtual int CmdSetStaHTracking(const int& on, const int& station, CZoError* err = nullptr);
    virtual int CmdReadStaOutputDataList(CZoOutputList& list, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaOutputDataList(const CZoOutputList& list, const int& station,
                                        CZoError* err = nullptr);
    virtual int CmdReadStaStylusMode(eZoStylusMode& mode, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaStylusMode(const eZoStylusMode& mode, const int& station, CZoError* err = nullptr);

    /// Gives the frame that the station then has. With -1 only station 1 is reset.
    virtual int CmdResetStaAlignment(CZoAlignFrame& frame, const int& station, CZoError* err = nullptr);

    virtual int CmdResetTimestamp(CZoError* err = nullptr);
    virtual int CmdResetFramecount(CZoError* err = nullptr);
    virtual int CmdResetCounters(int counters, CZoError* err = nullptr);

    /// Leaves the tracker disconnected.
    virtual int CmdDevRestart(CZoError* err = nullptr);

    // Frames are announced by `WM_ZO_DATA_READY`, or after a "raw" command by `WM_ZO_RAWDATA_READY`.

    /// Asks for one frame. A null window means the one that was given last.
    virtual int CmdReadSinglePnO(HWND window, CZoError* err = nullptr);
    virtual int CmdReadSinglePnORaw(HWND window, CZoError* err = nullptr);

    /// Waits for one frame. Without a client ring its bytes last until the next command.
    virtual int CmdReadSinglePnORawBuf(unsigned char*& frame, unsigned long& size, CZoError* err = nullptr);

    /// Reading begins once the window has taken `WM_ZO_DATA_STARTED`. Only the raw form stores the two values
    /// that this message and `WM_ZO_DATA_STOPPED` carry.
    virtual int CmdStartContPnO(HWND window, CZoError* err = nullptr, void* first = nullptr,
                                void* second = nullptr);
    virtual int CmdStartContPnORaw(HWND window, CZoError* err = nullptr, void* first = nullptr,
                                   void* second = nullptr);

    /// Continuous output counts as stopped afterwards, whatever the result.
    virtual int CmdStopContPnO(CZoError* err = nullptr);

    // Other names for the raw forms.
    virtual int CmdStartContPnONative(HWND window, CZoError* err = nullptr, void* first = nullptr,
                                      void* second = nullptr);
    virtual int CmdReadSinglePnONative(HWND window, CZoError* err = nullptr);
    virtual int CmdReadSinglePnONativeBuf(unsigned char*& frame, unsigned long& size,
                                          CZoError* err = nullptr);

    /// In point mode the library listens without asking, and delivers whatever frames the tracker sends.
    virtual int CmdStartPointMode(HWND window, CZoError* err = nullptr);
    virtual int CmdStartPointModeRaw(HWND window, CZoError* err = nullptr);
    virtual int CmdStopPointMode(CZoError* err = nullptr);

    virtual int CmdReadWhoAmI(CZoError* err = nullptr);

    /// Recognises the tracker on the open link and switches it to binary replies. Any `family` but
    /// `ZOTRK_UNDETERMINED` leaves out the probes for TRUNO, KELMARDON and BRISKEL.
    virtual int FlushIF(CZoError* err = nullptr, eZoTrackerType family = ZOTRK_UNDETERMINED);

    // The characterization of the source and of stations 1 to 16, kept in `TwirlInfoArray`.
    virtual int CmdReadStaCharz(CZoMat3x3& charz, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaCharz(const CZoMat3x3& charz, const int& station, CZoError* err = nullptr);
    virtual int CmdReadStaNonConcety(CZoMat3x3& matrix, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaNonConcety(const CZoMat3x3& matrix, const int& station, CZoError* err = nullptr);
    virtual int CmdReadStaFSData(CZoFSData& aperture, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaFSData(const CZoFSData& aperture, const int& station, CZoError* err = nullptr);
    virtual int CmdReadStaTwirlInfo(const int& station, CZoError* err = nullptr);

    /// Replaces the station's output list until `CmdClearUTHMode`.
    virtual int CmdSetStaUTHMode(const CZoDevUTHParams& params, const int& station, CZoError* err = nullptr);
    virtual int CmdClearUTHMode(CZoError* err = nullptr);
    virtual int CmdSetSrcFreq(const unsigned int& frequencySet, CZoError* err = nullptr);
    virtual int CmdReadStaTipOffset(CZoPoint& offset, const int& station, CZoError* err = nullptr);
    virtual int CmdSetStaTipOffset(const CZoPoint& offset, const int& station, CZoError* err = nullptr);

    // ---- Connecting ----

    /// Opens the port of `SetSerialParams`, or the first CORVANE or TALMERE driver device.
    int Connect(eZoCommType type, CZoError* err = nullptr, int pull = TRUE, int init = TRUE);

    /// Ends every thread of this object. It does not tell a streaming tracker to stop.
    int Disconnect(CZoError* err = nullptr);

    /// Replaces the link by a closed one of that type, unless it has that type already.
    void SetCnxType(eZoCommType type);
    eZoCommType CnxType() const { return m_eCnxType; }
    int IsConnected();

    /// Gives the link, and its `eZoCommState` if there is one.
    void CnxState(void*& link, int& state);

    // The steps of `FlushIF`. Each is TRUE when a tracker of its kind answered.
    int FlushTRUNO(CZoError* err = nullptr);
    int FlushKD(CZoError* err = nullptr);
    int FlushBK(CZoError* err = nullptr);
    int FlushIFAscii(CZoError* err = nullptr);
    static unsigned char CalcTNXOR(const unsigned char* bytes, unsigned short count) {
        return CZoMath::CalcXOR(bytes, count);
    }

    // ---- Switches ----

    /// Takes effect with the next connection.
    void Sim(int on) { m_bSim = on; }
    int IsSim() const { return m_bSim; }

    /// Dumps all traffic to the debugger.
    void Trace(int on);

    /// Opens or closes the process's log file, to which this object's link then dumps its traffic.
    void Log(int on, int flushEvery = 0, int append = FALSE, int timeStamps = TRUE);
    void LogPause() { PauseLog(true); }
    void LogResume() { PauseLog(false); }
    int IsLogOn() const { return m_bLog; }
    int IsLogPaused() const { return m_bLogPaused; }

    void SetState(eZoState state) { m_eState = state; }
    eZoState State() const { return m_eState; }

    // ---- The host's records ----

    CZoError& GetLastResult() { return m_LastResult; }
    CZoBITErr& BITErr() { return m_BITErr; }
    CZoDevStatus& DevStatus() { return m_DevStatus; }
    CZoDevCfgLabels& NamedConfigs() { return m_CfgLabels; }
    CZoDevMapLabels& MapLabels() { return m_MapLabels; }
    CZoTwirlInfoArray& TwirlInfoArray() { return m_TwirlInfoArray; }
    CZoVRRcpCfgArray& VRRcpCfgArray() { return m_RcpCfgArray; }
    CZoVRInMrkArray& VRInMrkArray() { return m_InMrkArray; }
    CZoPNO& VRRefFrame() { return m_VRRefFrame; }
    eZoVROptMode VROptMode() const { return m_DevConfig.VROptMode(); }

    eZoTrackerType DevType() { return DevConfig().TrackerType(); }
    int VIRELType() { return DevConfig().VIRELType(); }
    int HasCfgStorage();
    unsigned char SPMap() const { return m_DevConfig.SPMap(); }
    int IsMetric() const { return m_DevConfig.Metric(); }
    int MaxSensorCount() { return DevConfig().MaxSensors(); }
    int VRMaxMarkerCount() const { return m_nVRMaxMarkers; }

    /// Markers on a VIREL, sensors on every other model.
    int MaxStationCount() { return VIRELType() ? VRMaxMarkerCount() : MaxSensorCount(); }
    unsigned long MaxStationMap();

    /// Always 0. The device error is in `GetLastResult`.
    char DeviceError() const { return m_cDevError; }
    char GetDevErrorCode() const { return m_cDevError; }

    // ---- Further settings of the tracker ----

    int CmdReadAlgorithm(eZoAlgorithm& algorithm, CZoError* err = nullptr);
    int CmdReadVerbosity(eZoVerbosity& verbosity, CZoError* err = nullptr);
    int CmdSetVerbosity(const eZoVerbosity& verbosity, CZoError* err = nullptr);

    /// Rate and parity are the tracker's. The port and the USB flag are the host's.
    int CmdReadSerialPortConfig(CZoSerialInfo& serial, CZoError* err = nullptr);
    int CmdReadSrcFreq(unsigned int& frequencySet, CZoError* err = nullptr);
    int CmdReadSrcPowerLev(unsigned int& level, CZoError* err = nullptr);

    /// Needs the build setting ZO_ACCESS_NUMBER_A, as does `CmdEraseAllMaps`.
    int CmdSetSrcPowerLev(const unsigned int& level, CZoError* err = nullptr);
    int CmdReadStaStatus(eZoSensorStatus& status, const int& station, CZoError* err = nullptr);

    /// The part of `CmdPushConfig` that writes those simple settings which the model has.
    int CmdPushFlags(CZoError* err = nullptr);

    int CmdReadCurrentLabels(CZoError* err = nullptr);

    /// Makes it the start-up slot. Takes 3 s.
    int CmdSelectConfiguration(const eZoConfigSlot& slot, CZoError* err = nullptr);
    int CmdReadMapCount(unsigned int& count, CZoError* err = nullptr);
    int CmdReadMapLabels(CZoError* err = nullptr);
    int CmdEraseAllMaps(CZoError* err = nullptr);

    int CmdReadStaWhoAmI(const int& station, CZoError* err = nullptr);
    int CmdReadStaCableLen(unsigned int& length, const int& station, CZoError* err = nullptr);
    int CmdSetStaCableLen(const unsigned int& length, const int& station, CZoError* err = nullptr);
    int CmdReadStaExtCharz(CZoExtSensChx& chx, const int& station, CZoError* err = nullptr);
    int CmdSetStaExtCharz(const CZoExtSensChx& chx, const int& station, CZoError* err = nullptr);

    /// Tries the source and every sensor. Only the last try is reported in the error object.
    int CmdPullTwirlInfo(CZoError* err = nullptr);

    int CmdSetDebugMode(const eZoDebugGain& gain, const eZoDebugAtten& attenuation, CZoError* err = nullptr);
    int CmdClearDebugMode(CZoError* err = nullptr);

    /// Returns at once. When the tracker answers again, the window gets `WM_ZO_CNX_READY`, or
    /// `WM_ZO_CNX_ERROR` if it cannot be read, as when it starts up with ASCII replies.
    int CmdDevRestartAsync(HWND window, CZoError* err = nullptr);

    /// Sends up to 200 bytes as they are. `replySize` goes in as the bytes to wait for, which `reply` must
    /// have room for unless it is null, and comes back as the number that arrived, which may be larger.
    /// Despite its type, `reply` is written to.
    int CmdGeneric(const unsigned char* bytes, unsigned long count, unsigned long& replySize,
                   const char* reply, CZoError* err = nullptr);
    int CmdGeneric(const char* text, unsigned long& replySize, const char* reply, CZoError* err = nullptr);
    int CmdGeneric2(const unsigned char* bytes, unsigned long count, unsigned long& replySize,
                    unsigned char* reply, CZoError* err = nullptr);
    int CmdGeneric3(const char* text, unsigned long& replySize, void* reply, CZoError* err = nullptr);
    int CmdUnsupported(CZoError* err = nullptr);

    // ---- Where frames go ----

    /// Gives up a single frame or a restart that is still awaited.
    int CmdStopAsync(CZoError* err = nullptr);

    /// The window for single frames, replies, errors of the link, a restart and the align mode.
    void SetWinHandle(HWND window) { m_hWndAsync = window; }

    /// Whether a frame whose first record has no payload is dropped. It starts on.
    void DiscardEmptyFrames(int on) { m_bDiscardEmpty = on; }

    /// Has every frame copied into the client's memory, one after the other and each in one piece, starting
    /// over when the next would reach the end. Null switches that off.
    int SetClientPnOBuffer(unsigned char* ring, unsigned long size);
    int ResetClientPnOPtr();

    /// Without a ring, has each frame's address and size written there, by the delivering thread.
    int SetClientPnOPointer(unsigned char** frame, unsigned long* size);
    int GetClientLastPnO(unsigned char*& frame, unsigned long& size);

    /// The frames delivered since continuous output last started. The count wraps at 32 bits.
    unsigned long ClientLastFrameCount() const { return m_dwClientFrameCount; }
    int GetClientLastFrameCount(unsigned long& count) const;
    unsigned long IncrementClientFrameCount() { return ++m_dwClientFrameCount; }
    void ResetClientFrameCount() { m_dwClientFrameCount = 0; }

    /// Also writes each frame to a named pipe, which serves one reader at a time and never waits for it.
    /// The name is not copied and must last. Null means `PipeName`.
    int SetPipeExport(const wchar_t* name = nullptr, CZoError* err = nullptr);
    int ClearPipeExport(CZoError* err = nullptr);
    int HavePipeExport();
    const wchar_t* PipeName() const { return m_szPipeName; }
    void SetPipeName(const wchar_t* name) { m_szPipeName = name; }

    /// Replaces the orientation of those stations by the one expected so much later. A station whose output
    /// list has no attitude fails the call, and the others are switched on all the same.
    int EnableHostPrediction(unsigned long stationMap, int milliseconds, CZoError* err = nullptr);
    int DisableHostPrediction(unsigned long stationMap);

    // ---- VIREL receptors ----

    int CmdVRReadRcpAlign(CZoPNO& alignment, const int& receptor, CZoError* err = nullptr);
    int CmdVRReadRcpAlign(CZoPnQt& alignment, const int& receptor, CZoError* err = nullptr);
    int CmdVRReadAllRcpAlign(CZoError* err = nullptr);
    int CmdVRSetRcpAlign(const CZoPNO& alignment, const int& receptor, CZoError* err = nullptr);
    int CmdVRSetRcpAlign(const CZoPnQt& alignment, const int& receptor, CZoError* err = nullptr);
    int CmdVRReadRcpMap(CZoVRAlignMap& map, CZoError* err = nullptr);
    int CmdVRForceRcpAlign(const int& receptor, CZoError* err = nullptr);
    int CmdVRReadRcpCloseRng(int& mode, const int& receptor, CZoError* err = nullptr);
    int CmdVRSetRcpCloseRng(const int& mode, const int& receptor, CZoError* err = nullptr);
    int CmdVRReadAllRcpCloseRng(CZoError* err = nullptr);
    int CmdVRReadRcpCharz(CZoMat3x3& charz, const int& receptor, CZoError* err = nullptr);
    int CmdVRSetRcpCharz(const CZoMat3x3& charz, const int& receptor, CZoError* err = nullptr);
    int CmdVRStoreRcpCfg(CZoError* err = nullptr);
    int CmdVREraseRcpCfg(CZoError* err = nullptr);
    int CmdVRReadAACriteria(int& criteria, CZoError* err = nullptr);
    int CmdVRSetAACriteria(const int& criteria, CZoError* err = nullptr);

    /// Has a thread follow the alignment and post the `WM_ZO_ALIGN_` messages, until it is complete, fails
    /// or is stopped. A null window means the one that was given last.
    int CmdVRStartAlignMode(const CZoVRAlignParams& params, HWND window, CZoError* err = nullptr);
    int CmdVRStopAlignMode(CZoError* err = nullptr);
    int CmdVRSetupAlignMode(const CZoVRAlignParams& params, CZoError* err = nullptr);

    // ---- VIREL markers. A marker's number is its frequency. ----

    /// Escapes the block in place, and takes 3 s. A block cannot be sent if it has a carriage return at
    /// offset 170 or 171, or beyond 255.
    int CmdVRInstallMarker(unsigned char* block, unsigned long size, CZoError* err = nullptr);

    /// Takes 1 s, and needs the build setting ZO_ACCESS_NUMBER_B.
    int CmdVRMrkUninstall(const int& marker, CZoError* err = nullptr);
    int CmdVRReadInstMarkers(CZoVRInMrkArray& installed, CZoError* err = nullptr);
    int CmdVRMrkLaunch(const int& marker, CZoError* err = nullptr);
    int CmdVRMrkLaunch2(const int& marker, const int& second, const int& third, CZoError* err = nullptr);
    int CmdVRMrkUnlaunch(const int& marker, CZoError* err = nullptr);
    int CmdVRReadActvMarkers(CZoError* err = nullptr);
    int CmdVRReadActiveMrkMap(unsigned long& map, CZoError* err = nullptr);
    int CmdVRSetActiveMrkMap(const unsigned long& map, const unsigned long& mask, CZoError* err = nullptr);

    /// A marker without a serial number is given its own number as one.
    int CmdVRReadMrkSN(CZoVRInMrkInfo& info, const int& marker, CZoError* err = nullptr,
                       int makeActive = TRUE);
    int CmdVRSetMrkSN(const CZoVRInMrkInfo& info, const int& marker, CZoError* err = nullptr);
    int CmdVRReadMrkCharz(CZoMat3x3& charz, const int& marker, CZoError* err = nullptr);
    int CmdVRSetMrkCharz(const CZoMat3x3& charz, const int& marker, CZoError* err = nullptr);
    int CmdVRReadMrkIncr(float& position, float& attitude, const int& marker, CZoError* err = nullptr);

    /// Five decimals are sent and the read-back must be exact, so give no more.
    int CmdVRSetMrkIncr(const float& position, const float& attitude, const int& marker,
                        CZoError* err = nullptr);
    int CmdVRSetMrkIncr(const CZoVRIncrements& increments, const int& marker, CZoError* err = nullptr);
    int CmdVRReadMrkBoresightState(int& boresighted, const int& marker, CZoError* err = nullptr);
    int CmdVRSetMrkBoresight(const CZoOri& angles, const int& marker, CZoError* err = nullptr);
    int CmdVRSetMrkUNBoresight(const int& marker, CZoError* err = nullptr);

    /// Also succeeds during continuous output.
    int CmdVRMrkPhaseStep(const int& step, CZoError* err = nullptr);

    // ---- Other settings of the VIREL ----

    int CmdVRReadRefFrame(CZoPNO& frame, CZoError* err = nullptr);
    int CmdVRSetRefFrame(const CZoPNO& frame, CZoError* err = nullptr);
    int CmdVRResetRefFrame(CZoError* err = nullptr);
    int CmdVRSetRefFrameRTMrk(CZoError* err = nullptr);
    int CmdVRSetRefFrameRMrk(CZoError* err = nullptr);
    int CmdVRReadALCrit(CZo2VectorInt& criteria, CZoError* err = nullptr);
    int CmdVRSetALCrit(const CZo2VectorInt& criteria, CZoError* err = nullptr);
    int CmdVRReadALMode(int& mode, CZoError* err = nullptr);
    int CmdVRSetALMode(const int& mode, CZoError* err = nullptr);
    int CmdVRReadOptMode(eZoVROptMode& mode, CZoError* err = nullptr);

    /// Leaves the tracker disconnected.
    int CmdVRSetOptMode(const eZoVROptMode& mode, CZoError* err = nullptr);

    // ---- KELMARDON ----

    /// Any `ZOCMD_KD_` command. The arguments are the station, if the command has one, and then its value:
    /// an integer to set as itself, and a record to set or anything to read by its address.
    int CmdKD(eZoCommand id, CZoError* err, ...);
    int CmdKDReadFilter(unsigned char& filter, CZoError* err = nullptr);
    int CmdKDSetFilter(const unsigned char& filter, CZoError* err = nullptr);
    int CmdKDReadIncrement(int& enabled, CZoError* err = nullptr);
    int CmdKDSetIncrement(const int& enabled, CZoError* err = nullptr);
    int CmdKDReadStaBoresight(const int& station, int& boresighted, CZoError* err = nullptr);
    int CmdKDSetStaBoresight(const int& station, const int& boresighted, CZoError* err = nullptr);
    int CmdKDReadStaISBoresightRef(const int& station, CZoOri& angles, CZoError* err = nullptr);
    int CmdKDSetStaISBoresightRef(const int& station, const CZoOri& angles, CZoError* err = nullptr);
    int CmdKDSetStaTwirlInfo(const int& station, const CZoTwirlInfo& info, CZoError* err = nullptr);

    /// Takes 1 s.
    int CmdKDBurnStaProm(const int& station, CZoError* err = nullptr);

protected:
    friend class ZoCommBase;

    // ---- The remaining virtual operations, in their order too. ----

    /// The two allocators delete the link that there was, and put a new one into `m_pComm`.
    virtual void DelMpComm();
    virtual void AllocMpCommUSB();
    virtual void AllocMpCommSer(const CZoSerialInfo& serial);
    virtual int CmdReadCurrentConfig(CZoError* err);
    virtual int CommStartContLoop(int recordsPerFrame, int sendStart, CZoError* err, int pointMode);
    virtual void InitCmds();
    virtual void InitCmdStructs();
    virtual void ClearCmdStructs();
    virtual int InitializeConfig(CZoError* err);

    /// Called in place of `InitializeConfig` by a serial search that is not to initialise.
    virtual void MiniInitCfg() {}
    virtual int ParseRspHeader(CZoError* err, int id);

    /// TRUE when a record of a frame carries a device error, which then is the last result.
    virtual int ParseRTError(_BIN_HDR_STRUCT* header, unsigned long* recordSize);

    /// The two halves of `CmdKD`. Neither uses up the argument list.
    virtual int ProcessRsp(va_list args, CZoError* err, eZoCommand id, int checkHeader);
    virtual int SerializeBinCmdArgs(unsigned char& station, va_list args, CZoStreamBuf& payload,
                                    eZoCommand id);

    /// Names the command in the error object and in the last result.
    virtual void SetResCmd(CZoError* err, int id);

    // These three run on the link's worker, like the other callbacks below.
    virtual void OnAsyncFrame(CZoCommBufferInfo* slot);
    virtual void OnAsyncError(CZoCommBufferInfo* slot, CZoError* err);
    virtual void OnContFrame(CZoCommBufferInfo* slot, long long time);

    // ---- Connecting (zocmdifsearch.cpp, zocmdifconnect.cpp) ----

    /// The driver devices, by tracker type. Some are empty.
    static std::atomic<const wchar_t*> g_szUSBDrivers[ZOTRK_UNDETERMINED];
    void InitUSBDrivers();
    int TryConnectUSB(const wchar_t* driver, CZoError* err, int pull, int init);
    int TryConnectUSBSimple(const wchar_t* driver, CZoError* err);
    int TryConnectSer(const wchar_t* path, const wchar_t* friendlyName, CZoError* err, int pull, int init);
    int TryConnectSerSimple(const wchar_t* path, const wchar_t* friendlyName, CZoError* err);

    // ---- Building a command (zocmdifbuild.cpp). Hold `m_csCmd` until the reply has been read. ----

    // Each is FALSE, and reports nothing, for a command without a format or one that does not fit.
    int BuildCmd(eZoCommand id, ...);
    int BuildStaCmd(eZoCommand id, int station, ...);
    int BuildBinCmd(eZoCommand id, unsigned char* block, unsigned long size, ...);
    int BuildPureBinCmd(eZoCommand id, unsigned char station, const unsigned char* payload,
                        unsigned short size, ...);

    /// Replaces each carriage return by the position of the next, and gives that of the first in `marker`.
    /// A block that cannot be written so is refused and stays as it is.
    static int ReplaceBinCR(unsigned char* block, unsigned long size, unsigned char& marker);

    // ---- Sending it and checking the reply (zocmdifengine.cpp) ----

    int CommSendCmdBuf(CZoError* err);
    int CommSendCmdNoResp(eZoCommand id, CZoError* err);
    int CommReadRespSync(unsigned long size, CZoError* err, int readOption);
    int CommReadRespExact(unsigned long size, CZoError* err, int readOption);

    /// Sends what was built and leaves the reply in `m_strbuf`, after its header if that was checked.
    int ProcessCmd(CZoError* err, eZoCommand id, int checkHeader = TRUE, int readOption = 0, int sleepMs = 0);
    int ProcessCmd(CZoError* err, unsigned long replySize, int checkHeader, int readOption, int id,
                   int sleepMs);

    /// Reads one record by its length instead of waiting for silence, and takes no lock.
    int ProcessCmdExact(CZoError* err, eZoCommand id, int checkHeader = TRUE, int readOption = 0);
    int ProcessCmdExact(CZoError* err, unsigned long replySize, int checkHeader, int readOption);

    /// An empty reply passes, and so does a text message. A command without letters takes any reply's.
    int ParseRspHeader(_BIN_HDR_STRUCT* header, CZoError* err, eZoCommand id);
    int ExtractHeader();

    /// Checks a reply that came as text. The payload lasts until the next request.
    int TestAsciiResp(eZoCommand id, char*& payload, int station, CZoError* err);

    // Each of these does the same to the error object and to the last result.
    void SetResult(CZoError* err, eZoErrCode code, int id = ZOCMD_NONE, char devError = 0);
    void SetResTextInfo(CZoError* err, unsigned long length, const unsigned char* text);
    void ClearResult(CZoError* err);

    // ---- Parts of commands ----

    int CmdReadCurrentStatus(CZoError* err);
    int CmdReadFilter(CZoFilterInfo& filter, const eZoCommand& readId, CZoError* err);
    int CmdSetFilter(const CZoFilterInfo& filter, const eZoCommand& setId, CZoError* err);
    int CmdDisableFilter(CZoFilterInfo& filter, const eZoCommand& readId, CZoError* err);
    int VRSetMarkerActive(int marker, const char* serial);
    void VRSetMarkerInActive(int marker);
    void SetVROptMode(eZoVROptMode mode);
    int VRStartAlignModeThread(CZoError* err);
    int VRStopAlignModeThread(CZoError* err);
    static DWORD WINAPI VRThreadAlignMode(void* self);

    // ---- Driving the link's workers (zocmdifacquire.cpp) ----

    int CommStartAsyncCmd(CZoError* err, eZoCommand id, unsigned long records);
    int CommStopContLoop(int sendStop, CZoError* err);
    int CommIssueStopAsyncCmd(CZoError* err);
    int CommStartRestartCmd(CZoError* err, eZoCommand id);
    int StationsPerFrame();

    // ---- What they hand up (zocmdifdeliver.cpp, zocmdifreplies.cpp) ----

    void OnSimFrame(CZoCommBufferInfo* slot, long long time, unsigned long frameCounter);
    void OnAsyncRawFrame(unsigned char* bytes, unsigned long size);
    void OnAsyncCnxReady(CZoCommBufferInfo* slot);
    void OnAsyncFreeform(CZoCommBufferInfo* slot);
    void OnContStarted();
    void OnContStopped();
    void ApplyHostPrediction(unsigned char* frame, unsigned long size);

    /// FALSE only when a failure has ended the export.
    int WritePipe(const unsigned char* frame, unsigned long size);
    void ResetPipe(int onOwnThread);
    static DWORD WINAPI ThreadResetPipe(void* self);

    // ---- Data ----

    /// The request lock. It guards the command and reply buffers, and keeps commands from one another.
    CZoCriticalSection m_csCmd;

    /// Guards what a frame meets on its way: the client's storage, the pipe, the predictors, and the host's
    /// records while they change. It is taken after `m_csCmd`, and nobody waits while holding it.
    CZoCriticalSection m_csDelivery;

    // The link.
    std::unique_ptr<ZoCommBase> m_pComm;
    std::atomic<eZoCommType> m_eCnxType = ZOCNX_NONE;
    std::atomic<int> m_bConfigInit = FALSE;
    std::atomic<int> m_bCont = FALSE;
    std::atomic<int> m_bPoint = FALSE;

    // The command table, by `eZoCommand`.
    std::vector<const char*> m_pszCmdFmt;
    std::vector<const char*> m_pszCmdLetters;
    std::vector<char> m_pcRspLetter;
    std::vector<int> m_pnCmdArgs;
    std::vector<int> m_pnRspSize;

    // The request in progress.
    static constexpr int kMaxCommandSize = 200;
    char m_szCmd[kMaxCommandSize] = {};
    CZoStreamBuf m_cmdbuf;
    CZoStreamBuf m_strbuf;
    CZoError m_LastResult;
    char m_cDevError = 0;

    // The host's records.
    CZoDevConfig m_DevConfig;
    CZoDevStatus m_DevStatus;
    CZoDevCfgLabels m_CfgLabels;
    CZoDevMapLabels m_MapLabels;
    CZoTwirlInfoArray m_TwirlInfoArray{1 + zo::kStationMapBits};
    CZoBITErr m_BITErr;
    CZoVRRcpCfgArray m_RcpCfgArray;
    CZoVRInMrkArray m_InMrkArray;
    CZoPNO m_VRRefFrame;
    std::atomic<int> m_nVRMaxMarkers = 0;

    // Who is told.
    std::atomic<HWND> m_hWndAsync = nullptr;
    std::atomic<HWND> m_hWndCont = nullptr;
    std::atomic<void*> m_pvContMsgW = nullptr;
    std::atomic<void*> m_pvContMsgL = nullptr;
    std::atomic<int> m_bRawMode = FALSE;
    std::atomic<int> m_bDiscardEmpty = TRUE;

    /// A derived class may set these to hear of starts and stops when there is no window.
    LRESULT (*m_pfnClientCB)(void* context, UINT message, WPARAM first, LPARAM second) = nullptr;
    void* m_pClientCBCtx = nullptr;

    // The client's storage.
    unsigned char* m_pClientBuf = nullptr;
    unsigned char* m_pClientBufEnd = nullptr;
    unsigned char* m_pClientNextPnO = nullptr;
    unsigned long m_dwClientBufSize = 0;
    unsigned char* m_pClientLastPnO = nullptr;
    unsigned long m_dwClientLastSize = 0;
    unsigned char** m_ppClientPnO = nullptr;
    unsigned long* m_pdwClientPnOSize = nullptr;
    std::atomic<std::uint32_t> m_dwClientFrameCount = 0;

    static constexpr const wchar_t* kDefaultPipeName = L"//./pipe/TDXPnOPipe";
    zo::Handle m_hPipe;
    std::atomic<const wchar_t*> m_szPipeName = kDefaultPipeName;

    std::unique_ptr<CZoPredictArray> m_pPredictors = std::make_unique<CZoPredictArray>(1);
    std::atomic<int> m_bHostPrediction = FALSE;

    zo::Handle m_hAlignThread;
    std::atomic<int> m_bAlignRun = FALSE;

    // Switches.
    std::atomic<int> m_bTrace = FALSE;
    std::atomic<int> m_bSim = FALSE;
    int m_bLog = FALSE;
    int m_bLogAppend = FALSE;
    int m_bLogTimeStamp = TRUE;
    int m_bLogPaused = FALSE;
    int m_nLogFlushEvery = 0;
    eZoState m_eState{};

private:
    // The patterns that commands follow; zocmdifpatterns.h defines and explains them.
    int Fail(CZoError* err, eZoErrCode code, int id = ZOCMD_NONE);
    int FailUnlessSimulated(CZoError* err, eZoErrCode code, eZoCommand id);
    int Exchange(bool built, eZoCommand id, CZoError* err, bool checkHeader = true);
    bool RefuseDeviceText(eZoCommand id, CZoError* err);
    int UseLink(CZoError* err, const auto& request);
    int Send(eZoCommand id, CZoError* err, const auto&... values);
    int SendUnchecked(eZoCommand id, CZoError* err, const auto&... values);
    int SendTo(int station, eZoCommand id, CZoError* err, const auto&... values);
    int TakePayload(eZoCommand id, CZoError* err, const auto& read);
    int ReadReply(eZoCommand id, CZoError* err, const auto& read, const auto&... values);
    int ReadSetting(eZoCommand id, auto& value, CZoError* err, const auto& store, const auto&... values);
    int Confirm(eZoCommand id, auto wanted, CZoError* err, const auto& readBack);
    int Confirm(eZoCommand id, auto wanted, CZoError* err, const auto& readBack, const auto& store);
    int ReadConfig(eZoCommand id, auto& value, CZoError* err, auto setter);
    int SetConfig(eZoCommand id, const auto& value, CZoError* err, auto twin, auto setter);
    int ReadStation(eZoCommand id, auto& value, int station, CZoError* err, auto setter);
    int SetStation(eZoCommand id, const auto& value, int station, CZoError* err, auto twin, auto setter,
                   const auto&... more);
    int ReadTwirl(eZoCommand id, auto& value, int station, CZoError* err, const auto& extract,
                  const auto& part);
    int SetTwirl(eZoCommand id, const auto& value, const auto& argument, int station, CZoError* err,
                 auto twin, const auto& setter);
    bool IsKelmardon();

    void PauseLog(bool paused);
    int BuildText(eZoCommand id, std::size_t prefixLength, va_list args);
    int WriteCommand(zo::ByteView bytes);
    int ReadResponse(unsigned long& size, CZoError* err, int readOption, bool exact);
    bool TakeHeader(_BIN_HDR_STRUCT& header);

    eZoCommType Search(CZoError* err, const auto& searchUsb, const auto& searchSerial,
                       const auto& searchLast);
    int SearchDrivers(CZoError* err, const auto& tryDriver);
    int SearchPorts(CZoError* err, const auto& tryPort);
    static std::vector<std::wstring> DriverNames(int type);
    bool OpenLink(CZoError* err);
    bool OpenDriver(const wchar_t* driver, CZoError* err);
    bool OpenFirstDriver(CZoError* err);
    bool OpenPort(const wchar_t* path, const wchar_t* friendlyName, CZoError* err);
    bool Introduce(CZoError* err, eZoTrackerType family, int pull, int init);
    int SettleConnection(bool connected, eZoCommType type);
    void EndThreads();
    int DisconnectAfterCommand(CZoError* err);

    bool Recognise(CZoError* err, eZoTrackerType family);
    std::optional<std::string> Probe(std::string_view probe, unsigned long replySize,
                                     zo::DebugFormat<const wchar_t*> failure, CZoError* err);
    bool ProbeSingleFrame(CZoError* err);
    bool InitializeKelmardon(CZoError* err);
    bool InitializeTextTracker(CZoError* err);
    bool InitializeVirel(CZoError* err);
    void ResizePredictors();
    bool PullVirel(CZoError* err);
    bool PushSensors(CZoError* err);
    bool PushMarkers(CZoError* err);
    int SendAndReadLabels(eZoCommand id, eZoConfigSlot slot, CZoError* err);
    int DisableFilter(eZoCommand readId, eZoDataType type, CZoError* err);

    bool HasTwirlRecord(int station, eZoCommand id, CZoError* err);
    int ExchangeBinary(eZoCommand id, CZoError* err, va_list args);

    int SetRecord(eZoCommand id, const auto& value, CZoError* err, auto twin, auto& record);
    bool HasReceptor(int receptor, eZoCommand id, CZoError* err);
    int SetReceptorAlignment(const std::string& text, const CZoPNO& angles, const CZoPnQt& alignment,
                             int receptor, CZoError* err);
    CZoVRActvMrkCfg* Marker(int marker);
    bool HasMarker(int marker, eZoCommand id, CZoError* err);
    int ChangeInstalled(eZoCommand id, int change, DWORD settleMs, CZoError* err, const auto& build);
    int Launch(eZoCommand id, CZoError* err, int marker, const auto&... more);
    int SetMarkerBoresight(eZoCommand id, int marker, int wanted, CZoError* err, const auto&... values);
    bool FollowAlignment(CZoError& err);
    bool ReadNewAlignments(const CZoVRAlignMap& before, const CZoVRAlignMap& now, CZoError& err);

    int BuildFrameCommand(eZoCommand textId, eZoCommand binaryId, CZoError* err);
    std::string BuiltCommand();
    int UseWorker(eZoCommand id, std::string command, CZoError* err, const auto& request);
    int RequestFrame(HWND window, bool raw, CZoError* err);
    int StartContinuous(HWND window, bool raw, CZoError* err);
    int StartPointMode(HWND window, bool raw, CZoError* err);
    int StartInMode(bool raw, const auto& start);
    void SetLastFrame(unsigned char* frame, unsigned long size);
    bool CopyToClientRing(zo::ByteView frame);

    HWND FrameWindow() const { return m_deliversRequestedFrame ? m_hWndAsync : m_hWndCont; }
    void ReportFrameStatus(CZoCommBufferInfo& slot, _BIN_HDR_STRUCT& header);
    void ReportFrameFailure(CZoCommBufferInfo& slot, eZoErrCode code);
    void ReportOverflow(CZoCommBufferInfo& slot);
    std::span<unsigned char> StoreFrame(CZoCommBufferInfo& slot);
    bool SimulateFrame(CZoCommBufferInfo& slot, long long time, unsigned long frameCounter);
    void DeliverRequestedFrame(CZoCommBufferInfo& slot);
    void DeliverLastRecord(CZoCommBufferInfo& slot);
    void DeliverReply(CZoCommBufferInfo& slot, eZoCommand id, eZoMessage message,
                      zo::DebugFormat<> postFailure, const auto& store);
    void ReportShortReply();
    void PredictRecord(int station, std::span<unsigned char> payload);
    const CZoOutputList* OutputListOf(int station) const;

    std::wstring m_driverName;  ///< The USB link only points at its name.
    std::string m_asciiReply;

    /// Links that were replaced while a call into them was still on the stack.
    std::vector<std::unique_ptr<ZoCommBase>> m_retiredLinks;

    std::atomic<bool> m_deliversRequestedFrame = false;  ///< Only one worker delivers at a time.
    zo::Handle m_pipeResetThread;
    zo::Handle m_alignStop;  ///< An event that cuts the align thread's pause short.
};

/// `CmdReadSinglePnORawBuf` for callers in other languages. A failure gives a null frame of size 0.
extern "C" ZO_API int Export_CmdReadSinglePnORaw(CZoCmdIF* tracker, unsigned char** frame,
                                                 unsigned long* size, CZoError* err);
