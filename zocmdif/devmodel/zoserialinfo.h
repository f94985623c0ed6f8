#pragma once

#include <cstdint>
#include <string>

#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

enum eZoBaudRate : std::int32_t {
    ZOBAUD_1200 = 0,
    ZOBAUD_2400 = 1,
    ZOBAUD_4800 = 2,
    ZOBAUD_9600 = 3,
    ZOBAUD_19200 = 4,
    ZOBAUD_38400 = 5,
    ZOBAUD_57600 = 6,
    ZOBAUD_115200 = 7,
};

enum eZoParity : std::int32_t { ZOPARITY_NONE = 0, ZOPARITY_ODD = 1, ZOPARITY_EVEN = 2 };

namespace zo {

inline constexpr int kSerialDataBits = 8;

}  // namespace zo

/// The serial word of a configuration dump.
namespace zo::serialbits {

inline constexpr BitField kBaud{0, 3};
inline constexpr BitField kParity{3, 2};

}  // namespace zo::serialbits

/// The settings of a tracker's serial port, and the host's port that leads to it.
///
/// The serial word of a dump has further bits that are the tracker's own. They are written back as they were
/// read, and they stay with their record: a new copy has none, and assignment leaves the target's.
class ZO_API CZoSerialInfo {
public:
    CZoSerialInfo() : CZoSerialInfo(ZOBAUD_115200, ZOPARITY_NONE) {}
    CZoSerialInfo(eZoBaudRate baud, eZoParity parity, int port = 1, int usbCom = 0);
    CZoSerialInfo(const CZoSerialInfo& other) { *this = other; }
    CZoSerialInfo& operator=(const CZoSerialInfo& other);
    bool operator==(const CZoSerialInfo& other) const;

    eZoBaudRate BaudCode() const { return static_cast<eZoBaudRate>(zo::serialbits::kBaud.Get(m_word)); }
    eZoParity ParityCode() const { return static_cast<eZoParity>(zo::serialbits::kParity.Get(m_word)); }
    void SetBaudCode(eZoBaudRate baud) { m_word = zo::serialbits::kBaud.Put(m_word, baud); }
    void SetParityCode(eZoParity parity) { m_word = zo::serialbits::kParity.Put(m_word, parity); }

    /// Bits per second. A USB virtual port runs at 921600 whatever the code.
    unsigned long BaudRate() const;

    /// The number that the tracker's serial command takes. The unassigned code 3 counts as no parity.
    unsigned long Parity() const;

    int PortNum() const { return m_port; }
    void SetPortNum(int port) { m_port = port; }

    /// Whether the host's port is a USB virtual port.
    int IsUsbCom() const { return m_usbCom; }
    void SetUsbComParams() { m_usbCom = 1; }
    void ClearUsbComParams() { m_usbCom = 0; }

    /// The serial word of a configuration dump.
    int Extract(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

    /// The reply to the serial command, which has a word for each code. It clears the tracker's own bits.
    int ExtractLong(CZoStreamBuf& buf);

    /// Appends the rate of the baud code in hundreds, and the parity: 1152,0
    void ToCmdString(std::string& text) const;

    static const unsigned long g_dwBaudVal[8];    ///< By `eZoBaudRate`.
    static const unsigned long g_dwParityVal[3];  ///< By `eZoParity`.

private:
    std::uint32_t m_word = 0;
    int m_port = 1;
    int m_usbCom = 0;
};
