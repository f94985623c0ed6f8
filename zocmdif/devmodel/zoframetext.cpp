// How frames show themselves to people and to spreadsheets.
#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/devmodel/zodevconfig.h"
#include "zocmdif/devmodel/zoframe.h"

namespace {

constexpr wchar_t kBlank = L' ';
constexpr wchar_t kComma = L',';
constexpr const wchar_t* kLineEnd = L"\r\n";
// Pads on the right to three columns, so station 1 takes as much room as station 12.
constexpr const wchar_t* kStationFormat = L"%-3d";
constexpr int kTriggerFields = 8;
constexpr int kTriggerFieldBits = 3;

// Appends one stored value in the form that its type calls for. The separator also follows the
// last value of a line.
void AppendValue(std::wstring& text, const zo::StationValues& values, eZoOutputData item,
                 const wchar_t* format, wchar_t separator) {
    zo::VisitValue(values, item, [&]<class Value>(const Value& value) {
        if constexpr (zo::Scalar<Value>) {
            CZoTypeBase::ToDispString(value, text, format);
        } else if constexpr (std::is_base_of_v<CZoMat3x3, Value>) {
            value.ToDispString(text, format, separator, L" ");
        } else {
            value.ToDispString(text, format, separator);
        }
    });
    text += separator;
}

void AppendStatus(std::wstring& text, unsigned char status, wchar_t separator) {
    CZoTypeBase::ToDispString(status, text, L"%x");
    text += separator;
}

/// The display by a list, which subclasses may override, takes it as changeable but only reads it.
CZoOutputList& ForDisplay(const CZoOutputList& list) { return const_cast<CZoOutputList&>(list); }

}  // namespace

void CZoSensorFrame::ToDispString(std::wstring& text, int newline, int showStatus) {
    // A list set earlier, as by ToRaw, decides the items and their order. Without one, the map
    // decides and the order is that of kStoredValues.
    if (m_list) {
        ToDispString(text, ForDisplay(*m_list), newline, kBlank, showStatus, 0);
    } else if (m_data && m_dataMap) {
        DisplayPresentValues(text, showStatus);
        if (newline) text += kLineEnd;
    }
}

void CZoSensorFrame::DisplayPresentValues(std::wstring& text, bool showStatus) const {
    for (const auto& [item, format] : zo::kStoredValues) {
        // The status has no item. By its bit it comes just before the point.
        if (item == ZODATA_POINT && showStatus && HaveStatus()) AppendStatus(text, m_status, kBlank);
        // The map is asked for each value, since one that did not arrive may still hold what an
        // earlier frame left.
        if (Have(zo::ItemOf(item).bit)) AppendValue(text, m_values, item, format, kBlank);
    }
}

void CZoSensorFrame::ToDispString(std::wstring& text, CZoOutputList& list, int newline, wchar_t separator,
                                  int showStatus, int /*unused*/) {
    if (!m_data) return;
    if (showStatus) AppendStatus(text, m_status, separator);

    // The trigger fields end without a separator, so a value that follows them must bring its own.
    std::size_t endOfFields = std::wstring::npos;
    for (const eZoOutputData item : list) {
        const wchar_t* const format = zo::ItemOf(item).format;
        // Equal sizes mean that nothing was added since the trigger fields. Before the first
        // fields the mark is npos, which no text size equals.
        if (format && text.size() == endOfFields) text += separator;

        if (item == ZODATA_SPACE) {
            // With a comma as separator this makes a column that holds one blank.
            text += {kBlank, separator};
        } else if (item == ZODATA_CRLF && newline) {
            // A separator after it would shift the columns of the next line.
            text += kLineEnd;
        } else if (item == ZODATA_TRIGGER_FIELDS) {
            TrigPkToDispString(text, format, separator);
            // Marks where the fields end, for the test at the top of the next round.
            endOfFields = text.size();
        } else if (format) {
            AppendValue(text, m_values, item, format, separator);
        }
    }
    // A list with a line end of its own decides where lines break, so none is added after its last
    // item.
    if (newline && list.FindItem(ZODATA_CRLF) < 0) text += kLineEnd;
}

void CZoSensorFrame::ToDispString(std::wstring& text, const CZoSensorCfg& config, int newline, int showStatus,
                                  int unused) {
    ToDispString(text, ForDisplay(config.OutputList()), newline, kBlank, showStatus, unused);
}

// Splits the trigger word into eight fields of three bits, 24 bits in all. The last field starts
// at 7 * 3 = 21. Separators stand only between fields, and the caller adds one if a value follows.
void CZoSensorFrame::TrigPkToDispString(std::wstring& text, const wchar_t* format, wchar_t separator) {
    for (int field = 0; field < kTriggerFields; ++field) {
        if (field > 0) text += separator;
        const zo::BitField bits{field * kTriggerFieldBits, kTriggerFieldBits};
        CZoTypeBase::ToDispString(static_cast<int>(bits.Get(m_values.trigger)), text, format);
    }
}

void CZoSysFrame::ToDispString(std::wstring& text, int newline) {
    if (!m_state.valid) return;
    for (int index = 0; index < Size(); ++index) {
        // Stations without data leave no line, so the number in front is the only sign of which
        // station a line belongs to.
        if (!m_stations[index]->Data()) continue;
        // People count stations from 1, so index 0 is shown as 1.
        CZoTypeBase::ToDispString(index + 1, text, kStationFormat);
        m_stations[index]->ToDispString(text, newline, false);
    }
}

void CZoSysFrame::ToDispString(std::wstring& text, CZoDevConfig& config, int newline, int unused) {
    if (!m_state.valid) return;
    for (int index = 0; index < Size(); ++index) {
        const CZoSensorCfg* const station = FindStation(config, index, config.VIRELType());
        // A station needs both a configuration and data, because its output list comes from the
        // configuration.
        if (!station || !m_stations[index]->Data()) continue;
        CZoTypeBase::ToDispString(index + 1, text, kStationFormat);
        // Passing the configuration makes its list decide the items, even if the station remembers
        // another list.
        m_stations[index]->ToDispString(text, *station, newline, false, unused);
    }
}

// Writes one row for each station that has both a list and data. A row starts with the station
// number, as in "1,", and its values are parted by commas.
void CZoSysFrame::ToCSVString(std::wstring& text, CZoDevConfig& config) {
    if (!m_state.valid) return;
    for (int index = 0; index < Size(); ++index) {
        const CZoOutputList* const list = FindList(config, index);
        if (!list || !m_stations[index]->Data()) continue;
        CZoTypeBase::ToDispString(index + 1, text, L"%d,");
        // The line end is always asked for, so that two stations never share a row, and the status
        // is left out.
        m_stations[index]->ToDispString(text, ForDisplay(*list), true, kComma, false, 0);
    }
}
