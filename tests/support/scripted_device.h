#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/device.h"

namespace zo::test {

/// A device that does what the test tells it, which the test may change at any time:
///
///     device.On(Text("P"), Record("CV", 1, 'P'));
///     device.OnTick([](int n) { return Record("CV", 1, 'C', U32(n)); });
///
/// The functions run under the device's lock, so they need none among themselves and must not call it.
class ScriptedDevice : public Device {
public:
    /// Answers the request, however it is cut, whenever it arrives. Bytes that belong to no request are
    /// ignored. Of two requests that end at the same byte, the one given last is answered.
    void On(const Bytes& request, const Bytes& reply);
    void On(const Bytes& request, std::function<Bytes()> reply);

    /// Gives the frame for each period. Periods are numbered from 0, and an empty frame is not sent.
    void OnTick(std::function<Bytes(int)> frame);

    std::vector<Bytes> Receive(const Bytes& bytes) override;
    Bytes Tick() override;

private:
    struct Rule {
        Bytes request;
        std::function<Bytes()> reply;
    };

    const Rule* Match() const;

    std::mutex m_mutex;
    std::vector<Rule> m_rules;
    Bytes m_unanswered;
    std::function<Bytes(int)> m_frame;
    int m_ticks = 0;
};

}  // namespace zo::test
