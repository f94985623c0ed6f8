#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "zocmdif/devmodel/zobinhdr.h"
#include "zocmdif/devmodel/zodevflags.h"
#include "zocmdif/devmodel/zodevlabels.h"
#include "zocmdif/devmodel/zodevstatus.h"
#include "zocmdif/devmodel/zofilterinfo.h"
#include "zocmdif/devmodel/zokdconfig.h"
#include "zocmdif/devmodel/zomarkers.h"
#include "zocmdif/devmodel/zoreceptors.h"
#include "zocmdif/devmodel/zosenconfig.h"
#include "zocmdif/devmodel/zoserialinfo.h"
#include "zocmdif/devmodel/zosettings.h"
#include "zocmdif/devmodel/zouthparams.h"
#include "zocmdif/devmodel/zowhoami.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypes.h"
#include "zocmdif/platform/export.h"

/// The host's copy of one tracker's configuration. Changing it sends nothing to the tracker.
///
/// Stations are numbered from 1, and a number for which there is no station throws as `DevObjArray` does.
/// Unless noted, setters also take -1 for every station, and 0, the source, for none.
///
/// The flags and the station map may be used by any thread. The rest has no lock, and since frames are read
/// against it, it must not change while they are being delivered.
class ZO_API CZoDevConfig {
public:
    explicit CZoDevConfig(int maxSensors = 1);

    // The virtual operations stand together because their order is part of the binary interface.

    /// Whether a distortion map is in use.
    virtual int MapEnabled() const { return Algorithm() != ZOALG_NO_MAP; }
    virtual CZoFilterInfo& FilterInfoAtt() { return m_attFilter; }
    virtual const CZoFilterInfo& FilterInfoAtt() const { return m_attFilter; }
    virtual CZoFilterInfo& FilterInfoPos() { return m_posFilter; }
    virtual const CZoFilterInfo& FilterInfoPos() const { return m_posFilter; }
    virtual unsigned long StationMap() { return m_flags.StationMap(); }

    /// FALSE on a VIREL and for station -1.
    virtual int HTracking(int station);

    /// On a VIREL, the marker's.
    virtual CZoOutputList OutputList(int station) const { return *POutputList(station); }

    /// Reads a configuration dump. Its layout and length follow from the who-am-I, so read that first.
    /// FALSE at the first field that is not whole; the fields before it keep their new values.
    virtual int Extract(CZoStreamBuf& buf);

    /// Reads a who-am-I reply, binary or plain text, and makes room for its sensors and markers. Always TRUE.
    /// Plain text is a CORVANE's. What a short binary reply lacks counts as zero, except the sensor count.
    virtual int ExtractTrkWhoAmI(CZoStreamBuf& buf);

    /// Writes the dump that `Extract` reads.
    virtual int Serialize(CZoStreamBuf& buf) const;

    /// Appends nothing; a derived class may.
    virtual void ToDispString(std::wstring& /*text*/) const {}
    virtual void SetUTHParams(const CZoDevUTHParams& params) { m_uthParams = params; }

    // Identity.

    /// Forgets the label and the who-am-I with its counts. The stations that remain keep their settings.
    void ResetWho(int maxSensors);
    eZoTrackerType TrackerType() const { return static_cast<eZoTrackerType>(m_who.trackerType); }
    int VIRELType() const { return TrackerType() == ZOTRK_VIREL || TrackerType() == ZOTRK_VIREL2; }
    const std::uint8_t& MaxSensors() const { return m_who.maxSensors; }
    const std::uint8_t& MaxMarkers() const { return m_who.maxMarkers; }
    std::uint8_t SPMap() const { return m_who.maxMarkers; }

    /// These also resize the array, to at most 255. A count of 0 is ignored.
    void SetMaxSensors(unsigned int count);
    void VRSetMaxMarkers(unsigned int count);

    /// Texts are cut to 15 and to 399 characters.
    const char* ConfigID() const { return m_label; }
    void SetLabel(const char* label);
    const char* TrkWhoAmI() const { return m_whoText; }
    void SetWhoAmI(const char* text, int length);

    /// Setting or reading the binary record also makes room for its sensors and markers.
    const _BINWHOAMI_STRUCT* PBinWho() const { return &m_who; }
    void SetBinWhoAmI(const _BINWHOAMI_STRUCT* who);
    int ExtractTrkBinWho(CZoStreamBuf& buf);
    int SerializeTrkBinWho(CZoStreamBuf& buf) const;

    /// The binary record and the whole text field.
    int SerializeTrkWhoAmI(CZoStreamBuf& buf) const;

    // Flags; see `CZoDevFlags`.

    CZoDevFlags& Flags() { return m_flags; }
    const CZoDevFlags& Flags() const { return m_flags; }
    int Binary() const { return m_flags.Binary(); }
    int Metric() const { return m_flags.Metric(); }
    eZoSyncMode SyncMode() const { return m_flags.SyncMode(); }
    int INTSyncMode() const { return m_flags.SyncMode(); }
    eZoVerbosity Verbosity() const { return m_flags.Verbosity(); }
    eZoAlgorithm Algorithm() const { return m_flags.Algorithm(); }
    int Echo() const { return m_flags.Echo(); }
    int BufEnabled() const { return m_flags.BufEnabled(); }
    eZoFrameRate FrameRate() const { return m_flags.FrameRate(); }
    int StationEnabled(const int& station) const { return m_flags.StationEnabled(station); }
    int ActiveStaCount() const { return m_flags.ActiveStaCount(); }

    void SetBinary(const int& binary) { m_flags.SetBinary(binary); }
    void SetUnits(const int& metric) { m_flags.SetUnits(metric); }
    void SetSyncMode(const eZoSyncMode& mode) { m_flags.SetSyncMode(mode); }
    void SetVerbosity(const eZoVerbosity& verbosity) { m_flags.SetVerbosity(verbosity); }
    void SetAlgorithm(const eZoAlgorithm& algorithm) { m_flags.SetAlgorithm(algorithm); }
    void SetEcho(const int& echo) { m_flags.SetEcho(echo); }
    void SetBufEnabled(const int& enabled) { m_flags.SetBufEnabled(enabled); }
    void SetFrameRate(const eZoFrameRate& rate) { m_flags.SetFrameRate(rate); }
    void SetStationMap(unsigned long map) { m_flags.SetStationMap(map); }

    /// Ignores a station outside 1 to 16, also -1.
    void SetStationEnabled(const int& enable, const int& station) {
        m_flags.SetStationEnabled(enable, station);
    }

    /// Ignores a mode above 3.
    void SetINTSyncMode(const int& mode);

    /// 0 when the model or its frame-rate code is unknown.
    float FramesPerSec() const;

    // Other settings of the whole tracker.

    void SetAttFilter(const CZoFilterInfo& filter) { m_attFilter = filter; }
    void SetPosFilter(const CZoFilterInfo& filter) { m_posFilter = filter; }
    void SetFilter(const CZoFilterInfo& filter, eZoDataType type);
    CZoSerialInfo& SerialInfo() { return m_serial; }
    const CZoSerialInfo& SerialInfo() const { return m_serial; }
    void SetSerial(const CZoSerialInfo& serial) { m_serial = serial; }
    CZoOri SourceRot() const { return m_sourceRotation; }
    void SetSourceRot(const CZoOri& angles) { m_sourceRotation = angles; }
    CZoDevUTHParams& UTHParams() { return m_uthParams; }
    int& UTHActive() { return m_uthParams.active; }
    int& UTHStation() { return m_uthParams.station; }

    // Settings of the sensors.

    CZoSensorCfgArray& SensorCfgArray() { return m_sensors; }
    const CZoSensorCfgArray& SensorCfgArray() const { return m_sensors; }
    CZoAlignFrame Alignment(int station) const { return Sensor(station).Alignment(); }
    CZoHemisphere Hemisphere(int station) const { return Sensor(station).Hemisphere(); }
    CZoOri Boresight(int station) const { return Sensor(station).Boresight(); }
    eZoStylusMode StylusMode(int station) const { return Sensor(station).StylusMode(); }
    void SetAlignFrame(const CZoAlignFrame& frame, const int& station);
    void SetHemisphere(const CZoHemisphere& hemisphere, const int& station);
    void SetBoresight(const CZoOri& angles, const int& station);
    void SetBoresight(const CZoQtrn& rotation, const int& station) {
        SetBoresight(CZoOri(rotation), station);
    }
    void SetStylusMode(const eZoStylusMode& mode, const int& station);

    /// Whether any sensor's stylus is in point mode.
    int StylusPointMode() const;

    /// Notes the horizon for one station and gives it in `frames`. FALSE, with nothing changed, when the
    /// station's output list has no attitude. These three use the sensors' records on a VIREL too.
    int EnableHostPrediction(int station, float& frames, int milliseconds);
    void DisableHostPrediction(int station);
    int StaHostPredEnabled(const int& station, int& milliseconds) const;

    // Settings that belong to the markers on a VIREL, and to the sensors on every other model.

    /// Valid until the number of stations changes or the configuration is assigned to.
    CZoOutputList* POutputList(int station) { return SensorOrMarker(station).POutputList(); }
    const CZoOutputList* POutputList(int station) const { return SensorOrMarker(station).POutputList(); }
    void SetOutputDataList(const CZoOutputList& list, const int& station);

    /// Neither takes 0 or -1.
    int BoreSighted(int station) const { return SensorOrMarker(station).BoreSighted(); }
    void SetBoreSightState(const int& state, const int& station) {
        SensorOrMarker(station).BoreSighted() = state;
    }

    // VIREL.

    CZoVRActvMrkArray& VRActvMrkArray() { return m_markers; }
    const CZoVRActvMrkArray& VRActvMrkArray() const { return m_markers; }
    CZoVRIncrements& VRIncrements(int marker) { return Marker(marker).Increments(); }

    /// Does nothing on other models.
    void SetVRIncrements(const CZoVRIncrements& increments, int marker);

    /// The criteria and the switch of the automatic alignment.
    CZo2VectorInt& VRALCriteria() { return m_vrAlCriteria; }
    void SetVRALCriteria(const CZo2VectorInt& criteria) { m_vrAlCriteria = criteria; }
    int& VRALEnabled() { return m_vrAlEnabled; }
    eZoVROptMode& VROptMode() { return m_vrOptMode; }
    eZoVROptMode VROptMode() const { return m_vrOptMode; }

    /// The first `count` of the receptors' 16 close-range words. FALSE for a count outside 0 to 16.
    int ExtractVRRcpCloseRange(CZoStreamBuf& buf, int count);
    int SerializeVRRcpCloseRange(CZoStreamBuf& buf, int count) const;

    // KELMARDON.

    std::uint8_t& KDPnoFilter() { return m_kd.pnoFilter; }
    int& KDIncrementEn() { return m_kd.incrementEnabled; }

    /// Its dump. Reading all of it also switches `KDIncrementEn` on.
    int ExtractKD(CZoStreamBuf& buf);
    int SerializeKD(CZoStreamBuf& buf) const;

    // BRISKEL.

    float& BKPosIncrement(int station) { return Sensor(station).PosIncrement(); }
    CZoOri& BKSrcRotation(int station) { return Sensor(station).BKSrcRot(); }
    CZo6Vector& BKAngEnv(int station) { return Sensor(station).BKAngEnv(); }
    CZo6Vector& BKPosEnv(int station) { return Sensor(station).BKPosEnv(); }

    /// Its dump.
    int ExtractBK(CZoStreamBuf& buf);
    int SerializeBK(CZoStreamBuf& buf) const;

private:
    static int IndexOf(int station) { return station > 0 ? station - 1 : -1; }
    CZoSensorCfg& Sensor(int station) const { return m_sensors[IndexOf(station)]; }
    CZoVRActvMrkCfg& Marker(int number) const { return m_markers[IndexOf(number)]; }
    CZoSensorCfg& SensorOrMarker(int station) const;
    int MarkerCount() const;

    bool ExtractDumpHead(CZoStreamBuf& buf);
    bool SerializeDumpHead(CZoStreamBuf& buf) const;
    bool ExtractFrameRate(CZoStreamBuf& buf);
    bool ExtractSensorDump(CZoStreamBuf& buf);
    bool SerializeSensorDump(CZoStreamBuf& buf) const;
    bool ExtractMarkerDump(CZoStreamBuf& buf);
    bool SerializeMarkerDump(CZoStreamBuf& buf) const;

    zo::Label m_label{};
    char m_whoText[zo::kWhoAmITextSize]{};
    CZoSerialInfo m_serial;
    CZoDevFlags m_flags;
    CZoFilterInfo m_attFilter;
    CZoFilterInfo m_posFilter;
    CZoOri m_sourceRotation;
    CZoSensorCfgArray m_sensors;
    CZoDevUTHParams m_uthParams;
    _BINWHOAMI_STRUCT m_who{};
    CZoVRActvMrkArray m_markers;
    CZo2VectorInt m_vrAlCriteria;
    int m_vrAlEnabled = 0;
    eZoVROptMode m_vrOptMode = ZOVROPT_MARKERS;
    std::array<std::uint32_t, zo::kMaxReceptors> m_closeRange{};
    zo::KDConfig m_kd;
};
