#include "zocmdif/platform/posix/errors.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/text.h"

using namespace zo::posix;

namespace {

thread_local DWORD g_lastError = ERROR_SUCCESS;

constexpr std::pair<DWORD, const wchar_t*> kTexts[] = {
    {ERROR_SUCCESS, L"No error."},
    {ERROR_INVALID_FUNCTION, L"The device cannot do that."},
    {ERROR_FILE_NOT_FOUND, L"No such file or device."},
    {ERROR_PATH_NOT_FOUND, L"No such path."},
    {ERROR_TOO_MANY_OPEN_FILES, L"Too many files are open."},
    {ERROR_ACCESS_DENIED, L"Not allowed, or in use."},
    {ERROR_INVALID_HANDLE, L"Not a valid handle."},
    {ERROR_NOT_ENOUGH_MEMORY, L"Out of memory."},
    {ERROR_GEN_FAILURE, L"The device failed."},
    {ERROR_NOT_SUPPORTED, L"Not supported."},
    {ERROR_INVALID_PARAMETER, L"Not a valid argument."},
    {ERROR_BROKEN_PIPE, L"The writer has closed the pipe."},
    {ERROR_INSUFFICIENT_BUFFER, L"The buffer is too small."},
    {ERROR_INVALID_NAME, L"Not a valid name."},
    {ERROR_PIPE_BUSY, L"The pipe has no free instance."},
    {ERROR_NO_DATA, L"The reader has closed the pipe."},
    {ERROR_PIPE_NOT_CONNECTED, L"The pipe is disconnected."},
    {ERROR_PIPE_LISTENING, L"The pipe has no reader yet."},
    {ERROR_OPERATION_ABORTED, L"The transfer was cancelled."},
    {ERROR_IO_INCOMPLETE, L"The transfer has not completed."},
    {ERROR_IO_PENDING, L"The transfer is under way."},
    {ERROR_DEVICE_NOT_CONNECTED, L"The device is gone."},
    {ERROR_INVALID_WINDOW_HANDLE, L"No such window."},
    {ERROR_NOT_ENOUGH_QUOTA, L"The message queue is full."},
};

}  // namespace

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD error) { g_lastError = error; }

wchar_t* _wcserror(int error) {
    thread_local wchar_t text[128];
    const char* description = strerrordesc_np(error);
    MultiByteToWideChar(CP_ACP, 0, description ? description : "Unknown error", -1, text, std::size(text));
    return text;
}

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD error, DWORD, LPWSTR text, DWORD size, std::va_list*) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !text) return Fail(ERROR_INVALID_PARAMETER);
    for (const auto& [code, sentence] : kTexts) {
        if (code != error) continue;
        const std::wstring_view body = sentence;
        const std::wstring_view end = flags & FORMAT_MESSAGE_MAX_WIDTH_MASK ? L" " : L"\r\n";
        const std::size_t length = body.size() + end.size();
        if (length >= size) return Fail(ERROR_INSUFFICIENT_BUFFER);
        end.copy(text + body.copy(text, body.size()), end.size());
        text[length] = L'\0';
        return length;
    }
    return Fail(ERROR_MR_MID_NOT_FOUND);
}
