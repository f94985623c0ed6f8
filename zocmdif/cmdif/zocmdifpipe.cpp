// Exporting frames to another process through a named pipe.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"
#include "zocmdif/foundation/zoguard.h"

namespace {

constexpr DWORD kPipeBufferSize = 12288;

void TraceWriteError(DWORD error) {
    if (!ZoDebug::IsOn(3)) return;
    wchar_t text[256] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                   std::size(text), nullptr);
    ZoDebug::ZODOUT3("WritePipe Error %d : %s\r\n", static_cast<unsigned>(error), text);
}

/// A pipe that has no reader has nothing to disconnect.
bool Disconnected(HANDLE pipe) {
    return DisconnectNamedPipe(pipe) || GetLastError() == ERROR_PIPE_LISTENING ||
           GetLastError() == ERROR_PIPE_NOT_CONNECTED;
}

/// These failures leave the last result alone, as they may happen between a frame's error and the client's
/// look at it.
int FailAside(CZoError* err, eZoErrCode code) {
    CZoError::Set(err, code, 0, "");
    return FALSE;
}

}  // namespace

int CZoCmdIF::SetPipeExport(const wchar_t* name, CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    if (!ClearPipeExport(err)) return FALSE;
    if (name) m_szPipeName = name;
    if (!m_szPipeName) m_szPipeName = kDefaultPipeName;

    m_hPipe.Reset(CreateNamedPipeW(m_szPipeName, PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_MESSAGE | PIPE_NOWAIT, PIPE_UNLIMITED_INSTANCES, kPipeBufferSize,
                                   0, 0, nullptr));
    return m_hPipe || FailAside(err, ZOERR_PIPE_CREATE);
}

int CZoCmdIF::ClearPipeExport(CZoError* err) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    if (!m_hPipe) return TRUE;
    if (!Disconnected(m_hPipe.Get())) return FailAside(err, ZOERR_PIPE_DISCONNECT);
    if (!CloseHandle(m_hPipe.Get())) return FailAside(err, ZOERR_CLOSE_HANDLE);
    m_hPipe.Release();
    return TRUE;
}

int CZoCmdIF::HavePipeExport() {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    return static_cast<bool>(m_hPipe);
}

int CZoCmdIF::WritePipe(const unsigned char* frame, unsigned long size) {
    const CZoCriticalSectionLock lock(&m_csDelivery);
    if (!m_hPipe) return TRUE;

    DWORD written = 0;
    const DWORD error =
        WriteFile(m_hPipe.Get(), frame, size, &written, nullptr) ? ERROR_SUCCESS : GetLastError();
    if (error != ERROR_SUCCESS) TraceWriteError(error);
    ZoDebug::ZODOUT3("WritePipe: %d bytes written, bufsize %d\r\n", static_cast<unsigned>(written),
                     static_cast<unsigned>(size));

    switch (error) {
        case ERROR_SUCCESS:
        case ERROR_PIPE_LISTENING:
        case ERROR_IO_PENDING: return TRUE;
        case ERROR_NO_DATA:  // The reader has left, and the next one needs a new pipe.
            ResetPipe(FALSE);
            return TRUE;
        default: ClearPipeExport(nullptr); return FALSE;
    }
}

void CZoCmdIF::ResetPipe(int onOwnThread) {
    if (!onOwnThread) {
        ThreadResetPipe(this);
        return;
    }
    if (m_pipeResetThread) WaitForSingleObject(m_pipeResetThread.Get(), INFINITE);
    m_pipeResetThread.Reset(CreateThread(nullptr, 0, ThreadResetPipe, this, 0, nullptr));
}

DWORD WINAPI CZoCmdIF::ThreadResetPipe(void* self) {
    zo::Contain([self] { static_cast<CZoCmdIF*>(self)->SetPipeExport(nullptr, nullptr); });
    return 0;
}
