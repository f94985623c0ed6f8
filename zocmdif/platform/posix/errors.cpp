#include "zocmdif/platform/posix/errors.h"

#include <cstring>
#include <iterator>

#include "zocmdif/platform/posix/text.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

}  // namespace

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

wchar_t* _wcserror(int error) {
    thread_local wchar_t text[128];
    const char* description = strerrordesc_np(error);
    MultiByteToWideChar(CP_ACP, 0, description ? description : "Unknown error", -1, text, std::size(text));
    return text;
}
