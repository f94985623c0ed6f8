#pragma once

#include <cstdarg>
#include <cstdio>

#include "zocmdif/foundation/criticalsection.h"
#include "zocmdif/platform/export.h"
#include "zocmdif/platform/win32.h"

/// A text log in the ANSI code page with CR LF line ends. Any thread may write; entries never interleave.
/// While the file is closed, or could not be opened, entries are dropped.
class ZO_API CLogFile {
public:
    /// A name of four or more characters without a drive letter is a file beside the host program.
    /// The log starts closed. It is not limited in size.
    explicit CLogFile(const wchar_t* name = L"ZOCMDIF.LOG", int timeStamps = TRUE, int unused = 0,
                      long maxSize = 0x100000, int flushEvery = 0);
    ~CLogFile() { Close(); }

    /// `flushEvery` counts calls of `Write`; with 0 only `Flush` and `Close` flush.
    void Open(int flushEvery, int append, int timeStamps);
    void Flush();
    void Close();

    /// One entry of at most 2047 characters. With time stamps it is a line; without, it is the text alone.
    void Write(const wchar_t* format, ...);
    void WriteNoFlush(const wchar_t* format, ...);

    const wchar_t* Filename() const { return m_path; }

private:
    friend class ZoDebug;

    void WriteCounted(const wchar_t* format, va_list args);
    void WriteEntry(const wchar_t* format, va_list args);
    void Put(const wchar_t* text);

    std::FILE* m_file = nullptr;
    int m_flushEvery;
    int m_writeCount = 0;
    CZoCriticalSection m_lock;
    bool m_timeStamps;
    wchar_t m_path[MAX_PATH + 1];
};
