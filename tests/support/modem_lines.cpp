// A Linux library that run-under-wine preloads. A pseudo-terminal has no modem lines, so Wine would fail
// GetCommModemStatus on a serial cable; this reports them as all off.
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list arguments;
    va_start(arguments, request);
    void* const argument = va_arg(arguments, void*);
    va_end(arguments);

    const int result = static_cast<int>(syscall(SYS_ioctl, fd, request, argument));
    // A terminal that was unplugged is none any more, and keeps its error.
    if (result == 0 || request != TIOCMGET || !isatty(fd)) return result;
    *static_cast<int*>(argument) = 0;
    return 0;
}
