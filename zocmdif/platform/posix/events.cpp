#include "zocmdif/platform/posix/events.h"

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/waitable.h"

using namespace zo::posix;

HANDLE CreateEventW(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL signaled, LPCWSTR name) {
    if (name) return Fail(ERROR_NOT_SUPPORTED, nullptr);
    const auto event = std::make_shared<Event>(manualReset);
    if (signaled) event->Set();
    return Handles().Add(event);
}

BOOL SetEvent(HANDLE event) {
    const auto found = Handles().Find<Event>(event);
    if (!found) return Fail(ERROR_INVALID_HANDLE);
    found->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    const auto found = Handles().Find<Event>(event);
    if (!found) return Fail(ERROR_INVALID_HANDLE);
    found->Reset();
    return TRUE;
}
