/*
 * Carries a named pipe over sockets, with one socket path for each instance. PipeWriter::Create
 * claims the first free instance and listens there, while OpenPipe tries the same paths in turn
 * until one connects. The writer has no connection until FindReader accepts one, during a write or
 * a disconnect.
 */
#include "zocmdif/platform/posix/internal/pipe.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/pipes.h"

namespace zo::posix {
namespace {

std::string InstancePath(const std::string& path, DWORD instance) {
    return instance == 0 ? path : path + '#' + std::to_string(instance);
}

/// Only the holder of the path's claim may call this. A socket that it finds there is of a dead process.
Descriptor Listen(const std::string& path) {
    mkdir(path.substr(0, path.rfind('/')).c_str(), S_IRWXU);
    // Binding fails if the path exists, so a leftover socket has to go first.
    unlink(path.c_str());
    Descriptor listener = NewSocket();

    // A backlog of 0 lets one reader in.
    const bool listening = listener && Bind(listener, path) && listen(listener.Get(), 0) == 0;
    return listening ? std::move(listener) : Descriptor();
}

}  // namespace

std::shared_ptr<PipeWriter> PipeWriter::Create(const std::string& path, DWORD maxInstances) {
    for (DWORD instance = 0; instance < maxInstances; ++instance) {
        const std::string file = InstancePath(path, instance);
        Descriptor claim = NewSocket(file);
        // Somebody else holds this instance, so the next is tried. With a maximum of 2, these are
        // the plain path and "#1", and then the pipe is busy. Any other error ends the search.
        if (!claim && errno == EADDRINUSE) continue;

        Descriptor listener = claim ? Listen(file) : Descriptor();
        if (!listener) return Fail(ErrorFromErrno(), nullptr);
        return std::make_shared<PipeWriter>(file, std::move(claim), std::move(listener));
    }
    return Fail(ERROR_PIPE_BUSY, nullptr);
}

PipeWriter::PipeWriter(std::string path, Descriptor claim, Descriptor listener)
    : Socket({}, ERROR_NO_DATA),
      m_path(std::move(path)),
      m_claim(std::move(claim)),
      m_listener(std::move(listener)) {}

DWORD PipeWriter::Disconnect() {
    const std::lock_guard lock(m_mutex);
    // Accepts a reader who has connected but was not noticed yet, so that it is let go as well. If
    // nobody has come, the pipe goes on listening.
    const DWORD error = FindReader();
    m_fd = {};
    return error;
}

void PipeWriter::OnClose() {
    Socket::OnClose();
    const std::lock_guard lock(m_mutex);
    // The path must go while the claim is still held. Afterwards a new writer could own the
    // instance, and its socket would be removed instead.
    unlink(m_path.c_str());
    m_listener = {};
    m_claim = {};
}

Outcome PipeWriter::Receive(std::span<BYTE>) { return {ERROR_ACCESS_DENIED, 0}; }

Outcome PipeWriter::Send(std::span<const BYTE> data) {
    if (const DWORD error = FindReader()) return {error, 0};
    const Outcome sent = Socket::Send(data);
    // A full socket ends the write as a success with what went out before, perhaps nothing. The
    // writer is thus not held up by a slow reader, but must look at the count.
    const bool full = sent.error == ERROR_IO_PENDING;
    return full ? Outcome{ERROR_SUCCESS, 0} : sent;
}

DWORD PipeWriter::FindReader() {
    if (m_fd) return ERROR_SUCCESS;
    if (!m_listener) return ERROR_PIPE_NOT_CONNECTED;

    // Much cheaper than an accept that finds nobody.
    pollfd knock{m_listener.Get(), POLLIN, 0};
    if (poll(&knock, 1, 0) <= 0) return ERROR_PIPE_LISTENING;

    m_fd = Descriptor(accept4(m_listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    // The reader may be gone again since the poll, so the listener is kept for another.
    if (!m_fd) return ERROR_PIPE_LISTENING;
    // Further readers are now refused, which OpenPipe reports as busy because the claim is still
    // held.
    m_listener = {};
    return ERROR_SUCCESS;
}

std::shared_ptr<File> OpenPipe(const std::string& path) {
    Descriptor fd = NewSocket();
    if (!fd) return Fail(ErrorFromErrno(), nullptr);

    bool busy = false;
    // A refusal does not end the search, since a lower instance may have closed while a higher one
    // is free.
    for (DWORD instance = 0; instance < PIPE_UNLIMITED_INSTANCES; ++instance) {
        const std::string file = InstancePath(path, instance);
        if (Connect(fd, file)) return std::make_shared<Socket>(std::move(fd), ERROR_BROKEN_PIPE);

        // An instance that has its reader refuses like the socket of a dead process, but is still claimed.
        if (errno == EAGAIN || (errno == ECONNREFUSED && !NewSocket(file))) busy = true;
    }
    return Fail(busy ? ERROR_PIPE_BUSY : ERROR_FILE_NOT_FOUND, nullptr);
}

}  // namespace zo::posix
