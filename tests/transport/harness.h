#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "tests/support/rig.h"
#include "tests/support/scripted_device.h"
#include "tests/support/streams.h"
#include "tests/transport/owner.h"
#include "zocmdif/transport/zocmmser.h"
#include "zocmdif/transport/zocmmusb.h"

namespace zo::test {

/// What a link shows only to its owner.
struct Inside : ZoCommBase {
    static eZoCommState StateOf(ZoCommBase& link) { return (link.*&Inside::State)(); }
    static int WorkersOf(ZoCommBase& link) { return link.*&Inside::m_nThreadCount; }
    static int StopAll(ZoCommBase& link) { return (link.*&Inside::StopAllThreads)(nullptr); }
    static bool InUse(ZoCommBase& link) { return (link.*&Inside::IsInUse)(); }
    static void Force(ZoCommBase& link, eZoCommState state) { (link.*&Inside::SetState)(state); }
    static HANDLE PortOf(ZoCommBase& link) { return (link.*&Inside::m_hCnx).load(); }
};

/// A frame that carries its number, with a record for each station.
inline Bytes Frame(int number, int stations = 1, int letter = 'C') {
    Bytes frame;
    for (int station = 1; station <= stations; ++station) {
        frame += Record("CV", station, letter, Words({number, station, ~number}));
    }
    return frame;
}

/// Holds a worker in its callback until the test lets it go. The harness owns it and opens it before the
/// link is stopped, so a test that fails while a worker waits here neither hangs nor leaves it a dead gate.
class Gate {
public:
    void Pass() {
        m_reached = true;
        while (!m_open) Sleep(1);
    }
    [[nodiscard]] bool AwaitWorker() const {
        return Eventually([this] { return m_reached.load(); });
    }
    void Open() { m_open = true; }

private:
    std::atomic<bool> m_reached = false;
    std::atomic<bool> m_open = false;
};

/// A link whose writes last until the device has answered, so that no test races the time-outs of a reply.
template <class Kind>
class Patient : public Kind {
public:
    template <class... Args>
    explicit Patient(Rig& rig, Args... args) : Kind(args...), m_rig(rig) {}
    ~Patient() override { this->StopAllThreads(nullptr); }

protected:
    int WriteCmd(void* command, unsigned long length, CZoError* err) override {
        return m_rig.Exchange(length, [&] { return Kind::WriteCmd(command, length, err); });
    }

private:
    Rig& m_rig;
};

/// An open link on a real cable, with an owner above it and a small tracker below: "C\r" starts its frames,
/// "P" stops them and is answered by one, and "V" is answered by `kVersion`.
class Harness {
public:
    static inline const Bytes kVersion = Record("CV", 0, 'V', Text("version 1"));

    explicit Harness(Link kind) : rig(kind, device), m_kind(kind) {
        const auto streaming = std::make_shared<bool>();
        device.On(Text("C\r"), [streaming] {
            *streaming = true;
            return Bytes();
        });
        device.On(Text("P"), [streaming] {
            *streaming = false;
            return Frame(0, 1, 'P');
        });
        device.On(Text("V"), kVersion);
        device.OnTick([this, streaming, next = 0](int) mutable {
            return *streaming ? Frame(next++, stations) : Bytes();
        });
        link = NewLink<Patient<ZoCommSer>, Patient<ZoCommUSB>>(rig);
        if (!link->Open(&err)) throw std::runtime_error("The link does not open");
    }
    ~Harness() { gate.Open(); }

    template <class Serial = ZoCommSer, class Usb = ZoCommUSB>
    std::unique_ptr<ZoCommBase> NewLink(auto&... first) {
        if (m_kind == Link::kSerial) return std::make_unique<Serial>(first..., &owner, rig.Port(), 115200, 0);
        auto usb = std::make_unique<Usb>(first..., &owner);
        usb->DriverName() = path.c_str();
        return usb;
    }

    int Write(std::string command) { return link->Write(command.data(), command.size(), &err); }
    int Ask(std::string command, int records = 1, CZoError* error = nullptr) {
        return link->CmdAsync(records, command.data(), command.size(), error ? error : &err);
    }
    int Restart(std::string command = "R") { return link->CmdRestart(command.data(), command.size(), &err); }
    int Start(std::string command = "C\r") {
        return link->StartCont(stations, command.data(), command.size(), &err);
    }
    int Stop(CZoError* error = nullptr) {
        std::string command = "P";
        return link->StopCont(command.data(), command.size(), error ? error : &err);
    }

    /// Starts continuous output and waits until both ends know.
    void Stream() {
        const std::size_t starts = owner.Messages(WM_ZO_DATA_STARTED);
        rig.ClearReceived();
        if (!Start() || !owner.AwaitMessage(WM_ZO_DATA_STARTED, starts + 1) || !rig.WaitFor(Text("C\r"))) {
            throw std::runtime_error("Continuous output does not start");
        }
    }

    /// Reads all that comes, however late it begins.
    Bytes Hear(std::size_t size) {
        CZoStreamBuf stream;
        std::size_t total = 0;
        (void)Eventually([&] {
            unsigned long count = 0;
            return !link->ReadSync(&stream, count, &err) || (total += count) >= size;
        });
        return Written(stream);
    }

    /// Holds every worker in its callback at the gate.
    void HoldWorkers() {
        owner.inCallback = [this](CZoCommBufferInfo&) { gate.Pass(); };
    }

    eZoCommState State() const { return Inside::StateOf(*link); }
    int Workers() const { return Inside::WorkersOf(*link); }

    std::atomic<int> stations = 1;
    ScriptedDevice device;
    Rig rig;
    const std::wstring path = rig.Path();
    Owner owner;
    Gate gate;
    CZoError err;
    std::unique_ptr<ZoCommBase> link;

private:
    const Link m_kind;
};

class OnBothLinks : public testing::TestWithParam<Link>, public Harness {
protected:
    OnBothLinks() : Harness(GetParam()) {}
};

template <Link kind>
class OnLink : public testing::Test, public Harness {
protected:
    OnLink() : Harness(kind) {}
};

#define ZO_TEST_BOTH_LINKS(suite)                                                 \
    INSTANTIATE_TEST_SUITE_P(, suite, testing::Values(Link::kSerial, Link::kUsb), \
                             testing::PrintToStringParamName())

}  // namespace zo::test
