// The identity of a source, sensor or stylus. A record belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "zocmdif/devmodel/zolabel.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/foundation/zotypebase.h"
#include "zocmdif/platform/export.h"

enum eZoDevType : std::int32_t {
    ZODEV_UNKNOWN = 0,
    ZODEV_SOURCE = 1,
    ZODEV_SENSOR = 2,
    ZODEV_STYLUS = 3,
};

/// A device type, a product id of 24 bits and a serial number of at most 15 characters.
class ZO_API CZoDevInfo {
public:
    /// Without a serial number it is "default sernum".
    explicit CZoDevInfo(int devType = ZODEV_UNKNOWN, int prodId = 0, const char* serial = nullptr);

    bool operator==(const CZoDevInfo& other) const;

    /// The device type in the top byte and the product id below it, as they travel.
    unsigned int Word() const { return m_word; }
    void SetWord(unsigned int word) { m_word = word; }

    eZoDevType DevType() const;
    void SetDevType(int devType);
    int ProdID() const;
    void SetProdID(int prodId);
    const char* SerNo() const { return m_serial; }
    void SetSerStr(const wchar_t* serial);

    int Extract(CZoStreamBuf& buf) { return zo::ExtractAll(buf, m_word) && zo::ExtractLabel(m_serial, buf); }
    int Serialize(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_word) && SerializeSerNo(buf); }
    int SerializeSerNo(CZoStreamBuf& buf) const { return zo::SerializeAll(buf, m_serial); }
    void ToDispString(std::wstring& text) const;

protected:
    std::uint32_t m_word = 0;
    zo::Label m_serial{};
};

/// The same identity as a BRISKEL means it: a product id of 16 bits above a calibration code of 8.
class ZO_API CZoBKDevInfo : public CZoDevInfo {
public:
    explicit CZoBKDevInfo(int devType = ZODEV_UNKNOWN, short prodId = 0, char calCode = 0,
                          const char* serial = nullptr);
    CZoBKDevInfo(const CZoDevInfo& identity) : CZoDevInfo(identity) {}

    int ProdID() const;
    void SetProdID(int prodId);
    char CalCode() const;
    void SetCalCode(char calCode);

    /// The calibration code that a character of a text identity stands for, or -1.
    static int TranslateBKCalCode(char character);

    /// Reads a text identity: the character of the calibration code and five of the serial number.
    int Extract(CZoStreamBuf& buf);

    /// The header of a PROM image. It holds no device type, and of the serial number only the value of its
    /// last five characters. The low byte of a product id is read from it, but never written.
    int ExtractBKProm(CZoStreamBuf& buf);
    int Serialize(CZoStreamBuf& buf) const;

    void ToDispString(std::wstring& text) const;
};
