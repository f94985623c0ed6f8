#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/device.h"
#include "tests/support/tracker_frames.h"
#include "tests/support/tracker_state.h"

namespace zo::test {

/// A tracker of any model, as far as the wire shows it. It shares no code with the library, so it can
/// judge it. Any thread may call it.
///
/// A command that sets answers nothing (a KELMARDON echoes the value), and one that is unknown or malformed
/// answers with a device error. "P" gives one frame and ends continuous output; after "C\r" each tick gives
/// one. A KELMARDON skips whatever is not a binary command. TRUNO and BRISKEL only answer their probes.
class VirtualTracker : public Device {
public:
    enum Repeat { kOnce, kAlways };

    explicit VirtualTracker(Model model = Model::kCorvane, int sensors = 2) : m_state(model, sensors) {}

    std::vector<Bytes> Receive(const Bytes& bytes) override;
    Bytes Tick() override;

    /// Calls `use(TrackerState&)` under the tracker's lock and returns its result.
    template <typename Use>
    auto With(Use&& use) {
        const std::lock_guard lock(m_mutex);
        return std::forward<Use>(use)(m_state);
    }
    TrackerState Snapshot() const;

    /// The whole commands received so far, byte for byte: "R3\r", "P", or a binary command with its header.
    std::vector<std::string> Commands() const;
    /// The same, and forgets them.
    std::vector<std::string> TakeCommands();
    /// Milliseconds from the arrival of command `earlier` to that of command `later`, numbered as in
    /// `Commands()`. A command arrives with its last byte. Throws if either is not there.
    double GapMs(std::size_t earlier, std::size_t later) const;

    // Each of the next three catches commands that begin with `prefix` and keeps them from taking effect.
    // "R3" catches only the setting, "R\r" only the reading. The oldest matching rule applies.

    /// Refuses a setting without saying so: reading it back, or a KELMARDON's echo, gives the old value.
    void Ignore(std::string_view prefix, Repeat repeat = kOnce);
    /// Sends `reply` instead, such as `Record("CV", 0, 'R', {}, error)`.
    void Answer(std::string_view prefix, Bytes reply, Repeat repeat = kOnce);
    void StaySilent(std::string_view prefix, Repeat repeat = kOnce) { Answer(prefix, {}, repeat); }

    /// What happens to one receptor after another in align mode.
    void AlignReceptor(int receptor, const std::array<float, 6>& pose);

private:
    struct Rule {
        std::string prefix;
        Repeat repeat;
        std::optional<Bytes> reply;  ///< None: the command is ignored.
    };

    std::optional<Rule> TakeRule(std::string_view command);
    Bytes Serve(const std::string& command);

    mutable std::mutex m_mutex;
    TrackerState m_state;
    std::string m_input;  ///< A command that is not complete yet.
    std::vector<std::string> m_commands;
    std::vector<std::chrono::steady_clock::time_point> m_arrivals;  ///< One for each of `m_commands`.
    std::vector<Rule> m_rules;
};

/// How much sooner than asked a wait of the library may seem to end by the clock of `GapMs`, for the
/// granularity of the clocks.
inline constexpr double kClockSlackMs = 2;

/// How a KELMARDON command begins, as the prefix of a rule.
inline std::string BinaryPrefix(int station, char letter) {
    return {'*', '*', static_cast<char>(station), letter};
}

}  // namespace zo::test
