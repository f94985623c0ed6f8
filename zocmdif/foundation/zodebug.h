#pragma once

#include <atomic>
#include <cstdarg>

#include "zocmdif/foundation/zoformatcheck.h"
#include "zocmdif/foundation/zologfile.h"
#include "zocmdif/platform/export.h"

/// Diagnostic output to the debugger and to the log file. Any thread may use it.
///
/// Formats are those of zoformat.h. An 8-bit format is widened first, so its %s too takes wide text.
/// Texts are cut to 2047 characters.
class ZO_API ZoDebug {
public:
    /// "ZOCMDIF.LOG" beside the host program, closed until `StartLog`.
    static CLogFile g_LogFile;

    /// Messages of a level below this one reach the debugger. It starts at 0, which silences all.
    static void ZODSetLevel(int level) { g_usDebugLevel = static_cast<unsigned short>(level); }
    static bool IsOn(int level) { return level < g_usDebugLevel.load(std::memory_order_relaxed); }

    /// Makes the hex dumps with a wide prefix show characters instead.
    static void ZODLogASCII(int on) { g_bLogAscii = on; }

    /// A switch that is only kept for the client.
    static void ZODFlushIO(int on) { g_bFlushIO = on; }
    static int ZODFlushIO() { return g_bFlushIO; }

    // Messages of a level. One that is silenced costs a comparison. The format is 8-bit or wide, and the
    // compiler checks the arguments against it (zoformatcheck.h).
    // clang-format off
    template <class... Args> static void ZODOUT0(zo::DebugFormat<Args...> format, Args... args) { ZODebugOut(0, format, args...); }
    template <class... Args> static void ZODOUT0(zo::WideDebugFormat<Args...> format, Args... args) { ZODebugOut(0, format, args...); }
    template <class... Args> static void ZODOUT1(zo::DebugFormat<Args...> format, Args... args) { ZODebugOut(1, format, args...); }
    template <class... Args> static void ZODOUT1(zo::WideDebugFormat<Args...> format, Args... args) { ZODebugOut(1, format, args...); }
    template <class... Args> static void ZODOUT3(zo::DebugFormat<Args...> format, Args... args) { ZODebugOut(3, format, args...); }
    template <class... Args> static void ZODOUT3(zo::WideDebugFormat<Args...> format, Args... args) { ZODebugOut(3, format, args...); }
    template <class... Args> static void ZODOUT5(zo::DebugFormat<Args...> format, Args... args) { ZODebugOut(5, format, args...); }
    template <class... Args> static void ZODOUT5(zo::WideDebugFormat<Args...> format, Args... args) { ZODebugOut(5, format, args...); }
    template <class... Args> static void ZODOUT7(zo::DebugFormat<Args...> format, Args... args) { ZODebugOut(7, format, args...); }
    template <class... Args> static void ZODOUT7(zo::WideDebugFormat<Args...> format, Args... args) { ZODebugOut(7, format, args...); }
    // clang-format on
    template <class... Args>
    static void ZODebugOut(int level, zo::DebugFormat<Args...> format, Args... args) {
        if (IsOn(level)) ZODOUT(format.Text(), args...);
    }
    template <class... Args>
    static void ZODebugOut(int level, zo::WideDebugFormat<Args...> format, Args... args) {
        if (IsOn(level)) ZODOUT(format.Text(), args...);
    }
    /// The arguments are a list already, so nothing checks them.
    template <class Char>
    static void ZODebugOutL(int level, const Char* format, va_list args) {
        if (IsOn(level)) ZODOUTL(format, args);
    }

    // Messages that go out at every level. Nothing checks their arguments.
    static void ZODOUT(const wchar_t* format, ...);
    static void ZODOUT(const char* format, ...);
    static void ZODOUTL(const wchar_t* format, va_list args);
    static void ZODOUTL(const char* format, va_list args);

    // Messages followed by the C library's text for `errno`; those of ZOLOGERR go to the log. Only the
    // templates check their arguments.
    // clang-format off
    template <class... Args> static void ZODOUT_ERR0(zo::DebugFormat<Args...> format, Args... args) { ZODOUT_ERR(0, format.Text(), args...); }
    template <class... Args> static void ZODOUT_ERR1(zo::DebugFormat<Args...> format, Args... args) { ZODOUT_ERR(1, format.Text(), args...); }
    template <class... Args> static void ZODOUT_ERR3(zo::DebugFormat<Args...> format, Args... args) { ZODOUT_ERR(3, format.Text(), args...); }
    template <class... Args> static void ZODOUT_ERR5(zo::DebugFormat<Args...> format, Args... args) { ZODOUT_ERR(5, format.Text(), args...); }
    template <class... Args> static void ZODOUT_ERR7(zo::DebugFormat<Args...> format, Args... args) { ZODOUT_ERR(7, format.Text(), args...); }
    // clang-format on
    static void ZODOUT_ERR(int level, const char* format, ...);
    static void ZOLOGERR(const char* format, ...);
    template <class... Args>
    static void LogError(zo::DebugFormat<Args...> format, Args... args) {
        ZOLOGERR(format.Text(), args...);
    }

    // Dumps to the debugger, whatever the level. The prefix may be null, and is no format.
    static void ZODOUTHEXBUF(const wchar_t* prefix, const unsigned char* bytes, unsigned long count);
    static void ZODOUTHEXBUF(const char* prefix, const unsigned char* bytes, unsigned long count);
    static void ZODOUTASCBUF(const wchar_t* prefix, const unsigned char* bytes, unsigned long count);
    static void ZODOUTASCBUF(const char* prefix, const unsigned char* bytes, unsigned long count);

    /// A hex dump as a message of level 1.
    template <class Char>
    static void ZODOUTHEXBUF1(const Char* prefix, const unsigned char* bytes, unsigned long count) {
        if (IsOn(1)) ZODOUTHEXBUF(prefix, bytes, count);
    }

    /// A hex dump as one entry of the log. The form with an 8-bit prefix also flushes the log.
    static void ZOLOGHEXBUF(const wchar_t* prefix, const unsigned char* bytes, unsigned long count);
    static void ZOLOGHEXBUF(const char* prefix, const unsigned char* bytes, unsigned long count);

    static void StartLog(int flushEvery, int append, int timeStamps) {
        g_LogFile.Open(flushEvery, append, timeStamps);
    }
    static void StopLog() { g_LogFile.Close(); }

    /// An entry of the log, as `CLogFile::Write` makes it, with its arguments checked.
    template <class... Args>
    static void Log(zo::FormatOf<wchar_t, Args...> format, Args... args) {
        g_LogFile.Write(format.Text(), args...);
    }
    static void FlushLog() { g_LogFile.Flush(); }
    static const wchar_t* LogFile() { return g_LogFile.Filename(); }

    /// The message or dump that the calling thread composed last.
    static const wchar_t* SZDebug();

    /// From the ANSI code page to wide text. The caller frees the result with `delete[]`.
    static wchar_t* MBToWS(const char* text);

    /// From wide text to UTF-8, or null when that gives nothing. The caller frees it with `delete[]`.
    static char* WSToMB(const wchar_t* text);

private:
    static std::atomic<unsigned short> g_usDebugLevel;
    static std::atomic<int> g_bLogAscii;
    static std::atomic<int> g_bFlushIO;
};
