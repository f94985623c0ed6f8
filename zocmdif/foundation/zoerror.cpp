#include "zocmdif/foundation/zoerror.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "zocmdif/foundation/criticalsection.h"
#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/foundation/zotext.h"

namespace {

constexpr std::size_t kExtraSize = 10000;

CZoCriticalSection g_extraLock;
wchar_t g_szExtraMsg[kExtraSize];
std::size_t g_extraLength = 0;

eZoDevError DevErrorOfStatus(int status) {
    if (status == zo::kStatusOk) return ZODEVERR_NONE;
    if (status == zo::kStatusOutOfMap) return ZODEVERR_OUT_OF_MAP;
    if (status == zo::kStatusBIT) return ZODEVERR_BIT;
    if (status >= 'a' && status <= 'g') {
        return static_cast<eZoDevError>(ZODEVERR_SOURCE_FAIL_X + status - 'a');
    }
    if (status >= 'A' && status <= 'G') {
        return static_cast<eZoDevError>(ZODEVERR_SOURCE_FAIL_X_BIT + status - 'A');
    }
    return static_cast<eZoDevError>(status);
}

/// From the ANSI code page, cut to fit before the terminator.
void Widen(std::span<wchar_t> out, std::string_view text) {
    const int room = static_cast<int>(std::min(text.size(), out.size() - 1));
    out[room ? MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), room, out.data(), room) : 0] = 0;
}

/// A byte counts as signed, in a character of 16 bits on every platform.
wchar_t SignExtended(char byte, int offset = 0) {
    return static_cast<std::uint16_t>(static_cast<signed char>(byte) + offset);
}

void WritePrintable(std::span<wchar_t> out, std::string_view command) {
    constexpr int kControlToLetter = 0x40;
    constexpr std::size_t kAtCommandLength = 4;

    if (!command.empty() && static_cast<signed char>(command[0]) < '0') {
        zo::FormatTo(out, L"^%c", SignExtended(command[0], kControlToLetter));
        return;
    }
    command = command.substr(0, command.find('\0'));
    if (!command.starts_with('@')) return Widen(out, command);

    command = command.substr(0, std::min(kAtCommandLength, out.size() - 1));
    *std::ranges::transform(command, out.begin(), [](char byte) { return SignExtended(byte); }).out = 0;
}

/// A terminated command with its terminator, which is the first byte of an empty one. Null is no command.
std::string_view CommandBytes(const char* command) {
    return command ? std::string_view(command, std::char_traits<char>::length(command) + 1)
                   : std::string_view();
}

void SetThreadError(eZoErrCode code) {
    if (CZoError::ErrBand(code) != ZOERR_SYSTEM) SetLastError(code);
}

}  // namespace

CZoError::CZoError(eZoErrCode code, eZoDevError devError)
    : m_fields({code, {}, false, devError, 0, {}, 0, Family::kOrdinary}) {}

CZoError& CZoError::operator=(const eZoErrCode& code) {
    m_fields.Update([&](Fields& fields) {
        fields.code = code;
        fields.devError = ZODEVERR_NONE;
        fields.sysError = 0;
    });
    return *this;
}

void CZoError::Set(const eZoErrCode& code, int devError, const char* command) {
    const unsigned long sysError = ErrBand(code) == ZOERR_SYSTEM ? GetLastError() : 0;
    m_fields.Update([&](Fields& fields) {
        fields.code = code;
        fields.devError = DevErrorOfStatus(devError);
        fields.sysError = sysError;
        if (command) Widen(fields.command, command);
        zo::CopyText(fields.textInfo, "");
        fields.textInfoLength = 0;
    });
}

void CZoError::Set(CZoError* err, const eZoErrCode& code, int devError, const char* command) {
    if (!err) return SetThreadError(code);
    err->Set(code, devError, command);
}

void CZoError::Set(CZoError* err, const CZoError& other) {
    if (!err) return SetThreadError(other.Code());
    *err = other;
}

void CZoError::SetBK(const eZoErrCode& code, int devError, const char* command) {
    SetBK(this, code, devError, command);
}

void CZoError::SetW6(const eZoErrCode& code, int devError, const char* command) {
    SetW6(this, code, devError, command);
}

void CZoError::SetBK(CZoError* err, const eZoErrCode& code, int devError, const char* command) {
    Set(err, code, devError, command);
    if (err) err->SetFamily(Family::kBriskel);
}

void CZoError::SetW6(CZoError* err, const eZoErrCode& code, int devError, const char* command) {
    Set(err, code, devError, command);
    if (err) err->SetFamily(Family::kW6);
}

void CZoError::SetFamily(Family family) {
    m_fields.Update([&](Fields& fields) { fields.family = family; });
}

void CZoError::SetDevErr(int status) {
    m_fields.Update([&](Fields& fields) { fields.devError = DevErrorOfStatus(status); });
}

void CZoError::Clear(int clearCommand, int clearExtra) {
    if (clearCommand) {
        Set(ZOERR_NONE, 0, "");
    } else {
        *this = ZOERR_NONE;
    }
    if (clearExtra) ClearExtra();
}

void CZoError::Clear(CZoError* err, int clearCommand, int clearExtra) {
    if (!err) return SetThreadError(ZOERR_NONE);
    err->Clear(clearCommand, clearExtra);
}

void CZoError::SetExtra(const wchar_t* text) {
    if (!text) return;
    m_fields.Update([](Fields& fields) { fields.hasExtra = true; });
    const CZoCriticalSectionLock lock(&g_extraLock);
    g_extraLength +=
        std::wstring_view(text).copy(g_szExtraMsg + g_extraLength, kExtraSize - 1 - g_extraLength);
}

void CZoError::SetExtra(CZoError* err, const wchar_t* text) {
    if (err) err->SetExtra(text);
}

void CZoError::ClearExtra() {
    m_fields.Update([](Fields& fields) { fields.hasExtra = false; });
    const CZoCriticalSectionLock lock(&g_extraLock);
    g_extraLength = 0;
}

const wchar_t* CZoError::ExtraMsg() const {
    if (!HasExtra()) return nullptr;
    thread_local wchar_t copy[kExtraSize];
    const CZoCriticalSectionLock lock(&g_extraLock);
    zo::CopyText(copy, std::wstring_view(g_szExtraMsg, g_extraLength));
    return copy;
}

void CZoError::SetTextInfo(unsigned long length, const unsigned char* text) {
    const std::string_view kept(reinterpret_cast<const char*>(text),
                                text ? std::min<unsigned long>(length, kMaxTextInfo) : 0);
    m_fields.Update([&](Fields& fields) {
        zo::CopyText(fields.textInfo, kept);
        fields.textInfoLength = static_cast<int>(kept.size());
    });
}

void CZoError::SetTextInfo(CZoError* err, unsigned long length, const unsigned char* text) {
    if (err) err->SetTextInfo(length, text);
}

std::string CZoError::TextInfo() const {
    const Fields fields = m_fields.Load();
    return {fields.textInfo, fields.textInfo + fields.textInfoLength};
}

int CZoError::IsRuntimeError() const {
    const Fields fields = m_fields.Load();
    return fields.code == ZOERR_DEVICE_REPORTED && fields.devError >= ZODEVERR_SOURCE_FAIL_X &&
           fields.devError <= ZODEVERR_BIT;
}

wchar_t* CZoError::Cmd2Str(wchar_t* text, int size, const char* command) {
    if (text && size > 0) WritePrintable({text, text + size}, CommandBytes(command));
    return text;
}

wchar_t* CZoError::Cmd2Str(wchar_t* text, int size, CZoStreamBuf& command) {
    command.SetupG();
    const char* const bytes = command.GetGPtr();
    if (text && size > 0) WritePrintable({text, text + size}, {bytes, bytes + command.in_avail()});
    return text;
}

void CZoError::SetCmd(const char* command) {
    m_fields.Update([&](Fields& fields) { WritePrintable(fields.command, CommandBytes(command)); });
}

void CZoError::Cmd(CZoError* err, const char* command) {
    if (err) err->SetCmd(command);
}
