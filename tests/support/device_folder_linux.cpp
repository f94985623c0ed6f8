// Compiled into every test program, so that none of them sees a real device or another test's cable.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class DeviceFolder {
public:
    DeviceFolder() {
        if (!mkdtemp(m_path.data())) throw std::system_error(errno, std::generic_category(), m_path);
        setenv("ZO_DEVICE_DIR", m_path.c_str(), 1);
    }

    ~DeviceFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    // Not under TMPDIR, which may be too long for the path of a socket.
    std::string m_path = "/tmp/zo-test-XXXXXX";
};

const DeviceFolder kDeviceFolder;

}  // namespace
