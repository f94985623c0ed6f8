#pragma once

#include "zocmdif/platform/posix/types.h"

constexpr DWORD PIPE_ACCESS_OUTBOUND = 2;
constexpr DWORD PIPE_TYPE_MESSAGE = 4;
constexpr DWORD PIPE_NOWAIT = 1;
constexpr DWORD PIPE_UNLIMITED_INSTANCES = 255;

/// Makes the writing end of an outbound, non-blocking message pipe, the only kind there is. A write fails
/// with ERROR_PIPE_LISTENING before a reader has come and with ERROR_NO_DATA after it has left, and succeeds
/// with a count of 0 while the pipe is full. The system chooses how much the pipe holds.
ZO_API HANDLE CreateNamedPipeW(LPCWSTR path, DWORD openMode, DWORD pipeMode, DWORD maxInstances,
                               DWORD outSize, DWORD inSize, DWORD timeoutMs, SECURITY_ATTRIBUTES* security);

/// Fails with ERROR_PIPE_LISTENING if the pipe never had a reader.
ZO_API BOOL DisconnectNamedPipe(HANDLE pipe);
