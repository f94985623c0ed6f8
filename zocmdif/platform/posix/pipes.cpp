#include "zocmdif/platform/posix/pipes.h"

#include "zocmdif/platform/posix/handles.h"
#include "zocmdif/platform/posix/internal/devicefolder.h"
#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/pipe.h"

using namespace zo::posix;

HANDLE CreateNamedPipeW(LPCWSTR path, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD, DWORD, DWORD,
                        SECURITY_ATTRIBUTES*) {
    if ((openMode & ~FILE_FLAG_OVERLAPPED) != PIPE_ACCESS_OUTBOUND ||
        pipeMode != (PIPE_TYPE_MESSAGE | PIPE_NOWAIT)) {
        return Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
    }
    const std::optional<DevicePath> resolved = ResolveDevicePath(path);
    if (!resolved) return INVALID_HANDLE_VALUE;
    if (!resolved->isPipe) return Fail(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);

    std::shared_ptr<PipeWriter> pipe = PipeWriter::Create(resolved->file, maxInstances);
    return pipe ? Handles().Add(std::move(pipe)) : INVALID_HANDLE_VALUE;
}

BOOL DisconnectNamedPipe(HANDLE pipe) {
    const auto found = Handles().Find<PipeWriter>(pipe);
    return Report(found ? found->Disconnect() : ERROR_INVALID_HANDLE);
}
