/*
 * Describes a device by a packed word and a serial text, and turns them into display text. The
 * type is in the top byte of the word for both classes. Below it, `CZoDevInfo` keeps a 24-bit
 * product number, where `CZoBKDevInfo` keeps a 16-bit product number and an 8-bit cal code. The
 * latter also reads a character form with `Extract`, and a binary form with `ExtractBKProm` whose
 * fields `Serialize` writes.
 */
#include "zocmdif/devmodel/zodevinfo.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "zocmdif/devmodel/zobitfield.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zotext.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr zo::BitField kDevType{24, 8};
constexpr zo::BitField kProdId{0, 24};
// These two fields share the bits of `kProdId`. If those bits hold 0x012345, the product number
// here is 0x0123 and the cal code is 0x45.
constexpr zo::BitField kBKProdId{8, 16};
constexpr zo::BitField kBKCalCode{0, 8};

constexpr std::uint8_t kBKPromTag = 'g';
constexpr std::size_t kBKSerialLength = 5;

// Null means that the type has no label, and the callers then build a text of their own.
const wchar_t* LabelOf(eZoDevType devType) {
    switch (devType) {
        case ZODEV_SOURCE: return L"SOURCE ";
        case ZODEV_SENSOR: return L"SENSOR ";
        case ZODEV_STYLUS: return L"STYLUS ";
        default: return nullptr;
    }
}

}  // namespace

CZoDevInfo::CZoDevInfo(int devType, int prodId, const char* serial) {
    SetDevType(devType);
    SetProdID(prodId);
    zo::CopyText(m_serial, serial ? serial : "default sernum");
}

// Compares the serials as texts, so bytes left behind a terminator do not make two devices differ.
bool CZoDevInfo::operator==(const CZoDevInfo& other) const {
    return m_word == other.m_word && zo::TextOf(m_serial) == zo::TextOf(other.m_serial);
}

eZoDevType CZoDevInfo::DevType() const { return static_cast<eZoDevType>(kDevType.Get(m_word)); }

void CZoDevInfo::SetDevType(int devType) { m_word = kDevType.Put(m_word, devType); }

int CZoDevInfo::ProdID() const { return kProdId.Get(m_word); }

void CZoDevInfo::SetProdID(int prodId) { m_word = kProdId.Put(m_word, prodId); }

void CZoDevInfo::SetSerStr(const wchar_t* serial) {
    if (serial) zo::CopyText(m_serial, zo::Format("%ls", serial));
}

void CZoDevInfo::ToDispString(std::wstring& text) const {
    const wchar_t* const label = LabelOf(DevType());
    text += label ? label : zo::Format(L"DEVTYPE %d ", DevType());
    // The converted text is an array that this method has to free, hence the owning pointer.
    const std::unique_ptr<wchar_t[]> serial(ZoDebug::MBToWS(m_serial));
    text += zo::Format(L"%d %s", ProdID(), serial.get());
}

// The base class gets product number 0 because its field also covers the cal code. The body then
// fills the two narrower fields.
CZoBKDevInfo::CZoBKDevInfo(int devType, short prodId, char calCode, const char* serial)
    : CZoDevInfo(devType, 0, serial) {
    SetProdID(prodId);
    SetCalCode(calCode);
}

int CZoBKDevInfo::ProdID() const { return kBKProdId.Get(m_word); }

void CZoBKDevInfo::SetProdID(int prodId) { m_word = kBKProdId.Put(m_word, prodId); }

char CZoBKDevInfo::CalCode() const { return static_cast<char>(kBKCalCode.Get(m_word)); }

void CZoBKDevInfo::SetCalCode(char calCode) {
    // The cast keeps a negative code within eight bits: -1 is stored as 0xFF.
    m_word = kBKCalCode.Put(m_word, static_cast<unsigned char>(calCode));
}

int CZoBKDevInfo::TranslateBKCalCode(char character) {
    static constexpr struct {
        // The runs give 0 to 26, 27 to 52 and 53 to 83 without a gap: 'C' is 3, 'b' is 28 and '0'
        // is 53 + 15 = 68.
        char first;
        char last;
        int firstCode;
    } kRuns[] = {{'@', 'Z', 0}, {'a', 'z', 27}, {'!', '?', 53}};

    for (const auto& run : kRuns) {
        if (character >= run.first && character <= run.last) return run.firstCode + (character - run.first);
    }
    return -1;
}

int CZoBKDevInfo::Extract(CZoStreamBuf& buf) {
    char character = 0;
    if (!zo::ExtractAll(buf, character)) return FALSE;
    // Clears the type and product number too, since this form carries neither. It happens before
    // the serial is read, so a failure there leaves the new cal code beside the old serial.
    m_word = 0;
    SetCalCode(static_cast<char>(TranslateBKCalCode(character)));

    char serial[kBKSerialLength]{};
    if (!zo::ExtractAll(buf, serial)) return FALSE;
    // The five characters may fill the array without a terminator, so `TextOf` takes the array to
    // bound the text.
    zo::CopyText(m_serial, zo::TextOf(serial));
    return TRUE;
}

int CZoBKDevInfo::ExtractBKProm(CZoStreamBuf& buf) {
    std::uint8_t tag = 0;
    std::uint16_t code = 0;
    std::int32_t serialNumber = 0;
    // All three fields are read before one is stored, so short input leaves the device unchanged.
    if (!zo::ExtractAll(buf, tag, code, serialNumber)) return FALSE;
    m_word = code;
    zo::CopyText(m_serial, zo::Format("%d", serialNumber));
    return TRUE;
}

int CZoBKDevInfo::Serialize(CZoStreamBuf& buf) const {
    const std::size_t length = zo::TextOf(m_serial).size();
    // Converts at most the last five characters: "AB12345" gives 12345. `min` keeps the start
    // inside the text when the serial is shorter.
    const std::int32_t serialNumber = std::atoi(m_serial + length - std::min(length, kBKSerialLength));
    return zo::SerializeAll(buf, kBKPromTag, static_cast<std::uint16_t>(kBKCalCode.Get(m_word)),
                            serialNumber);
}

void CZoBKDevInfo::ToDispString(std::wstring& text) const {
    if (const wchar_t* const label = LabelOf(DevType())) {
        // Prints the lower 24 bits as one number, and the last line adds their two parts. Product
        // 2 with cal code 5 shows 2 * 256 + 5 = 517, then 002 and 005.
        text += zo::Format(L"%s%d ", label, kProdId.Get(m_word));
    } else {
        text += zo::Format(L"%d %c ", kProdId.Get(m_word),
                           DevType() == ZODEV_UNKNOWN ? ' ' : kDevType.Get(m_word));
    }
    text += zo::Format(L"%hs   %03d   %03d", m_serial, ProdID(), CalCode());
}
