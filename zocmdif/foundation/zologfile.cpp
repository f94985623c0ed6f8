#include "zocmdif/foundation/zologfile.h"

#include <cstring>
#include <string_view>

#include "zocmdif/foundation/zoformat.h"

namespace {

constexpr std::size_t kMessageSize = 2048;
constexpr std::size_t kLineSize = 2100;

/// Shorter names, such as "a.b", are taken as they are, and so are names with a drive letter.
constexpr std::size_t kShortestNameBesideProgram = 4;

bool BelongsBesideProgram(std::wstring_view name) {
    return name.size() >= kShortestNameBesideProgram && name[1] != L':';
}

/// The length of the path up to and including its last separator; 0 when it has none.
int FolderLength(std::wstring_view path) { return static_cast<int>(path.find_last_of(L"\\/") + 1); }

}  // namespace

CLogFile::CLogFile(const wchar_t* name, int timeStamps, int /*unused*/, long /*maxSize*/, int flushEvery)
    : m_flushEvery(flushEvery), m_timeStamps(timeStamps) {
    if (!name) name = L"";
    wchar_t program[MAX_PATH + 1] = {};
    if (BelongsBesideProgram(name)) GetModuleFileNameW(nullptr, program, MAX_PATH);

    // A path that was cut would name some other file.
    if (zo::FormatTo(m_path, L"%.*s%s", FolderLength(program), program, name) > MAX_PATH) {
        zo::FormatTo(m_path, L"%s", name);
    }
}

void CLogFile::Open(int flushEvery, int append, int timeStamps) {
    const CZoCriticalSectionLock lock(&m_lock);
    Close();
    m_timeStamps = timeStamps;
    m_flushEvery = flushEvery;
    m_writeCount = 0;
    m_file = _wfsopen(m_path, append ? L"ab" : L"wb", _SH_DENYNO);
}

void CLogFile::Flush() {
    const CZoCriticalSectionLock lock(&m_lock);
    if (m_file) std::fflush(m_file);
}

void CLogFile::Close() {
    const CZoCriticalSectionLock lock(&m_lock);
    if (!m_file) return;
    Put(L"\n===============Finished Logging================\n\n");
    std::fclose(m_file);
    m_file = nullptr;
}

void CLogFile::Write(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    WriteCounted(format, args);
    va_end(args);
}

void CLogFile::WriteNoFlush(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    WriteEntry(format, args);
    va_end(args);
}

void CLogFile::WriteCounted(const wchar_t* format, va_list args) {
    const CZoCriticalSectionLock lock(&m_lock);
    WriteEntry(format, args);
    if (m_flushEvery == 0 || ++m_writeCount < m_flushEvery) return;
    m_writeCount = 0;
    Flush();
}

void CLogFile::WriteEntry(const wchar_t* format, va_list args) {
    const CZoCriticalSectionLock lock(&m_lock);
    if (!m_file) return;

    wchar_t message[kMessageSize];
    zo::VFormatTo(message, format, args);
    if (!m_timeStamps) return Put(message);

    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t line[kLineSize];
    zo::FormatTo(line, L"%02d/%02d/%02d %02d:%02d:%02d:%03d \t%s\n", now.wYear, now.wMonth, now.wDay,
                 now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, message);
    Put(line);
}

/// The C library's text mode would give other bytes on each platform and in each locale.
void CLogFile::Put(const wchar_t* text) {
    constexpr int kMaxBytesPerCharacter = 3;
    char bytes[kMaxBytesPerCharacter * kLineSize];
    if (!WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr)) return;
    for (const char* line = bytes;; ++line) {
        const std::size_t length = std::strcspn(line, "\n");
        std::fwrite(line, 1, length, m_file);
        line += length;
        if (!*line) return;
        std::fputs("\r\n", m_file);
    }
}
