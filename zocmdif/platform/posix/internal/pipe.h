#pragma once

#include <memory>
#include <string>

#include "zocmdif/platform/posix/internal/socket.h"

namespace zo::posix {

/// The writing end of one instance of a named pipe. It serves one reader, whom it notices at the next write.
///
/// The first instance is a socket with the pipe's name; further ones have "#1", "#2" and so on appended.
class PipeWriter : public Socket {
public:
    /// Null, with the last error set, on failure.
    static std::shared_ptr<PipeWriter> Create(const std::string& path, DWORD maxInstances);

    PipeWriter(std::string path, Descriptor claim, Descriptor listener);

    /// Gives a system error.
    DWORD Disconnect();
    void OnClose() override;

protected:
    Outcome Receive(std::span<BYTE> room) override;
    Outcome Send(std::span<const BYTE> data) override;

private:
    DWORD FindReader();

    const std::string m_path;
    Descriptor m_claim;
    Descriptor m_listener;  ///< Closed once a reader has come.
};

/// Connects to a free instance. Null, with the last error set, on failure.
std::shared_ptr<File> OpenPipe(const std::string& path);

}  // namespace zo::posix
