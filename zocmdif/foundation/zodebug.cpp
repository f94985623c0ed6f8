#include "zocmdif/foundation/zodebug.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "zocmdif/foundation/zoformat.h"
#include "zocmdif/platform/win32.h"

namespace {

constexpr std::size_t kDebugSize = 2048;
constexpr std::size_t kDumpLimit = kDebugSize - 3;
constexpr std::size_t kErrorFormatSize = 200;

thread_local wchar_t g_szDebug[kDebugSize];

using WideText = std::unique_ptr<wchar_t[]>;

WideText Widened(const char* text) { return WideText(text ? ZoDebug::MBToWS(text) : nullptr); }

/// The format, extended by the C library's text for the error. That text is data, so a '%' in it is doubled.
WideText ErrorFormat(const char* format, int error, const char* suffix) {
    std::wstring reason;
    for (const wchar_t* c = _wcserror(error); c && *c; ++c) {
        reason.append(*c == L'%' ? 2 : 1, *c);
    }
    char extended[kErrorFormatSize];
    zo::FormatTo(extended, "%s: %ls\n%s", format, reason.c_str(), suffix);
    return Widened(extended);
}

const wchar_t* ComposeDump(const wchar_t* prefix, std::span<const unsigned char> bytes, bool asCharacters,
                           const wchar_t* suffix = L"") {
    std::size_t length = 0;
    const auto append = [&length](const wchar_t* format, auto value) {
        length += zo::FormatTo(std::span(g_szDebug).subspan(length), format, value);
        length = std::min(length, kDebugSize - 1);
    };
    if (prefix) append(L"%s ", prefix);
    for (const unsigned char byte : bytes) {
        if (length >= kDumpLimit) break;
        append(asCharacters ? L"%c" : L"%02x ", byte);
    }
    append(L"%s", suffix);
    return g_szDebug;
}

void OutputLine(const wchar_t* text) {
    OutputDebugStringW(text);
    OutputDebugStringW(L"\n");
}

}  // namespace

CLogFile ZoDebug::g_LogFile;
std::atomic<unsigned short> ZoDebug::g_usDebugLevel = 0;
std::atomic<int> ZoDebug::g_bLogAscii = FALSE;
std::atomic<int> ZoDebug::g_bFlushIO = TRUE;

const wchar_t* ZoDebug::SZDebug() { return g_szDebug; }

void ZoDebug::ZODOUTL(const wchar_t* format, va_list args) {
    // A message may stand between a failed call and the code that asks for its error.
    const DWORD lastError = GetLastError();
    zo::VFormatTo(g_szDebug, format, args);
    OutputDebugStringW(g_szDebug);
    SetLastError(lastError);
}

void ZoDebug::ZODOUTL(const char* format, va_list args) { ZODOUTL(Widened(format).get(), args); }

void ZoDebug::ZODOUT(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    ZODOUTL(format, args);
    va_end(args);
}

void ZoDebug::ZODOUT(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ZODOUTL(format, args);
    va_end(args);
}

void ZoDebug::ZODOUT_ERR(int level, const char* format, ...) {
    if (!IsOn(level)) return;
    va_list args;
    va_start(args, format);
    ZODOUTL(ErrorFormat(format, errno, "").get(), args);
    va_end(args);
}

void ZoDebug::ZOLOGERR(const char* format, ...) {
    va_list args;
    va_start(args, format);
    g_LogFile.WriteCounted(ErrorFormat(format, errno, " ").get(), args);
    va_end(args);
}

void ZoDebug::ZODOUTHEXBUF(const wchar_t* prefix, const unsigned char* bytes, unsigned long count) {
    OutputLine(ComposeDump(prefix, {bytes, count}, g_bLogAscii));
}

void ZoDebug::ZODOUTHEXBUF(const char* prefix, const unsigned char* bytes, unsigned long count) {
    OutputLine(ComposeDump(Widened(prefix).get(), {bytes, count}, false));
}

void ZoDebug::ZODOUTASCBUF(const wchar_t* prefix, const unsigned char* bytes, unsigned long count) {
    OutputDebugStringW(ComposeDump(prefix, {bytes, count}, true, L"\n"));
}

void ZoDebug::ZODOUTASCBUF(const char* prefix, const unsigned char* bytes, unsigned long count) {
    ZODOUTASCBUF(Widened(prefix).get(), bytes, count);
}

void ZoDebug::ZOLOGHEXBUF(const wchar_t* prefix, const unsigned char* bytes, unsigned long count) {
    g_LogFile.Write(L"%s", ComposeDump(prefix, {bytes, count}, g_bLogAscii));
}

void ZoDebug::ZOLOGHEXBUF(const char* prefix, const unsigned char* bytes, unsigned long count) {
    g_LogFile.Write(L"%s", ComposeDump(Widened(prefix).get(), {bytes, count}, false));
    FlushLog();
}

wchar_t* ZoDebug::MBToWS(const char* text) {
    // No code page needs more wide characters than it has bytes.
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    auto* const wide = new wchar_t[length + 1]();
    if (length) MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, length, wide, length);
    return wide;
}

char* ZoDebug::WSToMB(const wchar_t* text) {
    const int size = text ? WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr) : 0;
    if (size == 0) return nullptr;
    auto* const narrow = new char[size];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, size, nullptr, nullptr);
    return narrow;
}
