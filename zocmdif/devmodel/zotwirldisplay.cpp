// The two listings of a characterization.
#include <ctime>

#include "zocmdif/devmodel/zotwirlinfo.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/platform/win32.h"

namespace {

/// What sets the listings apart.
struct Layout {
    int labelWidth;
    const wchar_t* numberFormat;
    const wchar_t* rowSeparator;
    const wchar_t* matrixEnd;
};

constexpr Layout kRecordLayout{0, L"% 9.6f", L" ", L"\r\n"};
constexpr Layout kPromLayout{11, L"% 10.6f", L"\r\n           ", L"\r\n\r\n"};

/// BRISKEL values look the same in both.
constexpr const wchar_t* kBKNumberFormat = L"% 9.6f";
constexpr const wchar_t* kExtendedNumberFormat = L"% 13.6E";

/// Appends the lines that both listings have.
class Listing {
public:
    Listing(const CZoTwirlInfo& info, const Layout& layout, std::wstring& text)
        : m_info(info), m_layout(layout), m_text(text) {}

    void AddMatrix(const wchar_t* label, const CZoMat3x3& matrix) {
        AddLabel(label);
        matrix.ToDispString(m_text, m_layout.numberFormat, L' ', m_layout.rowSeparator);
        m_text += m_layout.matrixEnd;
    }

    void AddBKIdentityAndMatrices() {
        CZoBKDevInfo(m_info.DevInfo()).ToDispString(m_text);
        m_text += L"\r\nBK\r\n";
        for (int index = 0; index < zo::kBKFrequencies; ++index) {
            m_text += zo::Format(L"CHAR %d ", index);
            m_info.Charz(index).ToDispString(m_text, kBKNumberFormat, L' ', L" ");
            m_text += L"\r\n";
        }
        m_text += m_layout.matrixEnd;
    }

    void AddDeviceValues() {
        AddMatrix(L"NCTY   ", m_info.NonConcety());
        if (m_info.DevType() == ZODEV_SOURCE) {
            AddSource();
        } else {
            AddSensor();
        }
    }

private:
    void AddSource() {
        AddTuple(L"APRTUR ", m_info.FSData());
        AddNumber(L"FREQ   ", m_info.FreqSet());
        AddNumber(L"SRCTYPE ", m_info.SrcType());
        AddNumber(L"CURR ", m_info.CurrLev());
    }

    void AddSensor() {
        AddTuple(L"TIPOFF ", m_info.TipOffset());
        AddNumber(L"CABLE ", m_info.CableLen());
        m_text += L"\r\n";
        if (m_info.BK()) {
            AddFourthCoil();
        } else {
            AddNumber(L"SENSTYPE ", m_info.SensorType());
            if (m_info.SensExtended()) AddExtendedSensor();
        }
    }

    void AddFourthCoil() {
        for (int index = 0; index < zo::kBKFrequencies; ++index) {
            AddLabel(L"COIL4 ");
            m_text += zo::Format(L"%d ", index);
            m_info.BK4thCoilCoefs(index).ToDispString(m_text, kBKNumberFormat, L' ');
            m_text += L"\r\n";
        }
    }

    void AddExtendedSensor() {
        m_text += L"SENS-EXT\r\n";
        AddNumber(L"TRKTYPE ", m_info.PromTrkType(), L"%x ");
        AddNumber(L"CALMODEL ", m_info.CalModel());
        m_info.ExtSensChx().ToDispString(m_text, kExtendedNumberFormat, L' ');
        m_text += L"\r\n\r\n";
    }

    void AddLabel(const wchar_t* label) { m_text += zo::Format(L"%-*s", m_layout.labelWidth, label); }

    void AddNumber(const wchar_t* label, unsigned int number, const wchar_t* format = L"%d ") {
        AddLabel(label);
        m_text += zo::Format(format, number) + L"\r\n";
    }

    template <class Tuple>
    void AddTuple(const wchar_t* label, const Tuple& tuple) {
        AddLabel(label);
        tuple.ToDispString(m_text, m_layout.numberFormat, L' ');
        m_text += L"\r\n";
    }

    const CZoTwirlInfo& m_info;
    const Layout& m_layout;
    std::wstring& m_text;
};

/// Local time as "Sun Sep  9 01:46:40 2001", or nothing for 0 and for times that Windows cannot convert.
std::wstring DateText(std::time_t time) {
    static constexpr const wchar_t* kDays[] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    static constexpr const wchar_t* kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                 L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    constexpr std::time_t kEndOfYear3000 = 32'535'215'999;
    constexpr int kBaseYear = 1900;

    std::tm local{};
    if (time <= 0 || time > kEndOfYear3000 || localtime_s(&local, &time) != 0) return {};
    return zo::Format(L"%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday], kMonths[local.tm_mon],
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, kBaseYear + local.tm_year);
}

}  // namespace

void CZoTwirlInfo::ToDispString(std::wstring& text) const {
    Listing listing(*this, kRecordLayout, text);
    if (m_bk) {
        listing.AddBKIdentityAndMatrices();
    } else {
        m_devInfo.ToDispString(text);
        text += L"\r\n";
        listing.AddMatrix(L"CHAR 2 ", m_charz[zo::kMainCharz]);
    }
    listing.AddDeviceValues();
    text += L"TTIME " + zo::Format(L"%d   ", static_cast<int>(m_time)) + DateText(m_time);
    text += zo::Format(L"\r\nNOTES %s", m_notes);
}

void CZoTwirlInfo::ToPROMDispString(std::wstring& text) const {
    Listing listing(*this, kPromLayout, text);
    if (m_bk) {
        listing.AddBKIdentityAndMatrices();
    } else {
        text += zo::Format(L"%x %hs\r\n", m_devInfo.Word(), DevSerNo());
        listing.AddMatrix(L"CHAR ", m_charz[zo::kMainCharz]);
    }
    listing.AddDeviceValues();
}
