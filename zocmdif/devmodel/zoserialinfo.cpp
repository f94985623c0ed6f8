#include "zocmdif/devmodel/zoserialinfo.h"

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zotypebase.h"

namespace {

constexpr unsigned long kUsbComBaudRate = 921600;
constexpr unsigned long kCommandBaudUnit = 100;

}  // namespace

const unsigned long CZoSerialInfo::g_dwBaudVal[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
const unsigned long CZoSerialInfo::g_dwParityVal[] = {0, 1, 2};

CZoSerialInfo::CZoSerialInfo(eZoBaudRate baud, eZoParity parity, int port, int usbCom)
    : m_port(port), m_usbCom(usbCom) {
    SetBaudCode(baud);
    SetParityCode(parity);
}

CZoSerialInfo& CZoSerialInfo::operator=(const CZoSerialInfo& other) {
    SetBaudCode(other.BaudCode());
    SetParityCode(other.ParityCode());
    m_port = other.m_port;
    m_usbCom = other.m_usbCom;
    return *this;
}

bool CZoSerialInfo::operator==(const CZoSerialInfo& other) const {
    return BaudCode() == other.BaudCode() && ParityCode() == other.ParityCode() && m_port == other.m_port &&
           m_usbCom == other.m_usbCom;
}

unsigned long CZoSerialInfo::BaudRate() const { return m_usbCom ? kUsbComBaudRate : g_dwBaudVal[BaudCode()]; }

unsigned long CZoSerialInfo::Parity() const {
    return g_dwParityVal[ParityCode() <= ZOPARITY_EVEN ? ParityCode() : ZOPARITY_NONE];
}

int CZoSerialInfo::Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_word); }
int CZoSerialInfo::Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_word); }

int CZoSerialInfo::ExtractLong(CZoStreamBuf& buf) {
    eZoBaudRate baud = BaudCode();
    eZoParity parity = ParityCode();
    const bool whole = zo::ExtractAll(buf, baud, parity);
    if (whole) m_word = 0;
    SetBaudCode(baud);
    SetParityCode(parity);
    return whole;
}

void CZoSerialInfo::ToCmdString(std::string& text) const {
    text += zo::Format("%d,%d", static_cast<int>(g_dwBaudVal[BaudCode()] / kCommandBaudUnit),
                       static_cast<int>(Parity()));
}
