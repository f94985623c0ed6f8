#pragma once

#include <string>

#include "zocmdif/foundation/zoerrcodes.h"
#include "zocmdif/foundation/zoshared.h"
#include "zocmdif/foundation/zostreambuf.h"
#include "zocmdif/platform/export.h"

namespace zo {

/// The room that traces give `CZoError::Cmd2Str`.
inline constexpr int kPrintableCommandSize = 5;

}  // namespace zo

/// The outcome of an operation: what failed, in which command, and what the tracker or the system said.
///
/// Operations take a `CZoError*` that may be null, and so do the static forms here. Without an object the
/// code becomes the thread's last-error value, except in the band `ZOERR_SYSTEM`, where the system's own
/// number stays there.
///
/// Each single operation is atomic, because window messages point at error objects that a worker may be
/// filling again. To look at several fields of such an object, copy it first.
class ZO_API CZoError {
public:
    /// The device error is stored as given, whereas `Set` maps a status character to its number.
    CZoError(eZoErrCode code = ZOERR_NONE, eZoDevError devError = ZODEVERR_NONE);

    /// Keeps the command, the text info and the extra flag.
    CZoError& operator=(const eZoErrCode& code);
    bool operator==(const eZoErrCode& code) const { return Code() == code; }
    bool operator!=(const eZoErrCode& code) const { return Code() != code; }

    /// Records an error and empties the text info. Without a command the previous one stays.
    /// For a `ZOERR_SYSTEM` code, call it before anything else can change the thread's last error.
    void Set(const eZoErrCode& code, int devError = 0, const char* command = nullptr);
    static void Set(CZoError* err, const eZoErrCode& code, int devError = 0, const char* command = nullptr);
    static void Set(CZoError* err, const CZoError& other);

    /// `Set` for a BRISKEL or W6 tracker. The object keeps that family's wording until it is assigned to.
    void SetBK(const eZoErrCode& code, int devError = 0, const char* command = nullptr);
    void SetW6(const eZoErrCode& code, int devError = 0, const char* command = nullptr);
    static void SetBK(CZoError* err, const eZoErrCode& code, int devError = 0, const char* command = nullptr);
    static void SetW6(CZoError* err, const eZoErrCode& code, int devError = 0, const char* command = nullptr);

    /// Back to no error. `clearCommand` also empties the command and the text info.
    void Clear(int clearCommand = TRUE, int clearExtra = TRUE);
    static void Clear(CZoError* err, int clearCommand = TRUE, int clearExtra = TRUE);

    /// The extra text is one for the whole process: up to 9999 characters, appended to until it is cleared.
    /// `ExtraMsg` gives the calling thread's copy, or null when this object has not added to it.
    void SetExtra(const wchar_t* text);
    void ClearExtra();
    int HasExtra() const { return m_fields.Load().hasExtra; }
    const wchar_t* ExtraMsg() const;
    static void SetExtra(CZoError* err, const wchar_t* text);
    static int HasExtra(const CZoError* err) { return err && err->HasExtra(); }
    static const wchar_t* ExtraMsg(const CZoError* err) { return err ? err->ExtraMsg() : nullptr; }

    /// Keeps the first 50 bytes of a text that the tracker sent.
    void SetTextInfo(unsigned long length, const unsigned char* text);
    void ClearTextInfo() { SetTextInfo(0, nullptr); }
    static void SetTextInfo(CZoError* err, unsigned long length, const unsigned char* text);

    eZoErrCode Code() const { return m_fields.Load().code; }
    eZoDevError DevErr() const { return m_fields.Load().devError; }
    unsigned long SysErr() const { return m_fields.Load().sysError; }
    std::wstring Command() const { return m_fields.Load().command; }
    std::string TextInfo() const;

    int IsDeviceErrorFlag() const { return Code() == ZOERR_DEVICE_REPORTED; }

    /// One of the device errors that come with frames: a source failure, out of map, or built-in test.
    int IsRuntimeError() const;

    static eZoErrCode ErrBand(const eZoErrCode& code) { return static_cast<eZoErrCode>(code & 0xFFFF0000); }

    /// One line for people, at most 99 characters. It is valid until the calling thread's next `Parse`.
    const wchar_t* Parse() const;
    static const wchar_t* Parse(const CZoError& err) { return err.Parse(); }
    static const wchar_t* Parse(const CZoError* err) { return err ? err->Parse() : L""; }
    static const wchar_t* Parse(eZoErrCode code, eZoDevError devError) {
        return CZoError(code, devError).Parse();
    }

    static const wchar_t* ParseW6DevErr(int devError);
    static const wchar_t* ParseBKDevErr(int devError);
    static const wchar_t* ParseHostInfo(int info);

    /// A command in printable form, such as ^V for the who-am-I, in `size` characters with the terminator.
    /// The stream form rewinds the stream's read position. Both return `text`.
    static wchar_t* Cmd2Str(wchar_t* text, int size, const char* command);
    static wchar_t* Cmd2Str(wchar_t* text, int size, CZoStreamBuf& command);

private:
    friend class CZoCmdIF;

    enum class Family { kOrdinary = 0, kW6 = 6, kBriskel = 7 };
    static constexpr int kMaxTextInfo = 50;
    static constexpr int kDevErrorRows = 73;

    struct Fields {
        eZoErrCode code;
        wchar_t command[32];
        bool hasExtra;
        eZoDevError devError;
        unsigned long sysError;
        char textInfo[kMaxTextInfo + 1];
        int textInfoLength;
        Family family;
    };

    static void Cmd(CZoError* err, const char* command);
    void SetCmd(const char* command);
    void SetDevErr(int status);
    void SetFamily(Family family);

    static const wchar_t* const g_szDevErr[kDevErrorRows];

    zo::SharedValue<Fields> m_fields;
};
