/*
 * Holds one frame as separately allocated stations, plus a state with their count and map. `Add`
 * keeps that state in step when a station is replaced, and the summaries ask every station through
 * a member pointer. Lookups in the configuration give null for a station it lacks.
 */
#include "zocmdif/devmodel/zoframe.h"

#include <algorithm>

#include "zocmdif/devmodel/zodevconfig.h"

CZoSysFrame::CZoSysFrame(const CZoSysFrame& other) : m_state(other.m_state) {
    for (const auto& station : other.m_stations) {
        // Each copy gets stations of its own, always plain `CZoSensorFrame` objects.
        m_stations.push_back(std::make_unique<CZoSensorFrame>(*station));
    }
}

CZoSysFrame& CZoSysFrame::operator=(const CZoSysFrame& other) {
    if (this == &other) return *this;
    // Stations are reused when the sizes agree. Otherwise the virtual `Resize` lets a derived
    // frame create its own kind.
    if (Size() != other.Size()) Resize(other.Size());
    for (int index = 0; index < Size(); ++index) *m_stations[index] = *other.m_stations[index];
    m_state = other.m_state;
    return *this;
}

CZoSensorFrame& CZoSysFrame::operator[](int index) const {
    if (HasIndex(index)) return *m_stations[index];
    // All bad indexes share this one object, so it is emptied each time to drop what an earlier
    // caller wrote to it.
    m_noStation.Clean();
    return m_noStation;
}

void CZoSysFrame::Clean() {
    m_state = {};
    for (const auto& station : m_stations) station->Clean();
}

void CZoSysFrame::Add(int index, const CZoSensorFrame& station) {
    if (!HasIndex(index)) return;
    const bool hadData = m_stations[index]->Data();
    const bool hasData = station.Data();
    *m_stations[index] = station;

    // Data over data changes the count by 1 - 1 = 0, and an empty station over data by 0 - 1 = -1.
    // `hadData` must therefore be read before the assignment.
    m_state.staCount += int{hasData} - int{hadData};
    m_state.staMap = hasData ? m_state.staMap | IndexBit(index) : m_state.staMap & ~IndexBit(index);
    m_state.valid = !IsEmpty();
}

unsigned long CZoSysFrame::FrameSize(CZoDevConfig& config) const {
    unsigned long size = 0;
    for (int index = 0; index < Size(); ++index) {
        const CZoSensorCfg* const sensor = FindEnabledSensor(config, index);
        if (sensor) size += CZoSensorFrame::FrameSize(*sensor);
    }
    return size;
}

unsigned char CZoSysFrame::DistLev() const {
    int highest = 0;
    // Levels 1, 2, 3 give 2, as the search ends there.
    for (int index = 0; index < Size() && highest <= 1; ++index) {
        highest = std::max(highest, m_stations[index]->DistLev());
    }
    return static_cast<unsigned char>(highest);
}

CZoSensorCfg* CZoSysFrame::FindStation(CZoDevConfig& config, int index, bool marker) {
    const auto find = [index](auto& array) {
        // The index is tested first because the array throws on a bad one.
        return index >= 0 && index < array.Size() ? &array[index] : nullptr;
    };
    if (!marker) return find(config.SensorCfgArray());
    CZoVRActvMrkCfg* const found = find(config.VRActvMrkArray());
    return found ? &found->SensorCfg() : nullptr;
}

CZoSensorCfg* CZoSysFrame::FindEnabledSensor(CZoDevConfig& config, int index) {
    return config.StationMap() & IndexBit(index) ? FindStation(config, index, false) : nullptr;
}

std::uint32_t CZoSysFrame::MapOf(StationTest test) const {
    std::uint32_t map = 0;
    for (int index = 0; index < Size(); ++index) {
        // Stations 1 and 3 give binary 101, which is 5.
        if ((*m_stations[index].*test)()) map |= IndexBit(index);
    }
    return map;
}

int CZoSysFrame::CountOf(StationTest test) const {
    return static_cast<int>(
        std::ranges::count_if(m_stations, [test](const auto& station) { return (*station.*test)() != 0; }));
}
