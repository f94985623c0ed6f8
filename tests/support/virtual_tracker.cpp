/*
 * Plays the tracker's end of the wire. Receive gathers bytes until the model's own rule makes a
 * command whole, logs it with its arrival time and passes it to Serve, which answers from the
 * oldest matching rule or from the state. Tick gives what the tracker sends unasked. One mutex
 * guards state, input, log and rules: the public methods take it once, and the private ones rely
 * on that and must not lock it again.
 */
#include "tests/support/virtual_tracker.h"

#include <algorithm>

#include "tests/support/tracker_commands.h"
#include "tests/support/tracker_encoding.h"

namespace zo::test {
namespace {

constexpr std::string_view kBinaryStart = "**";

bool IsWholeBinaryCommand(std::string_view input) {
    if (input.size() < kHeaderSize) return false;
    // The last two header bytes give the length of the data, so with 4 data bytes the command is
    // whole at kHeaderSize + 4. Equality is enough because Receive asks after each byte.
    const std::size_t length = Decoder(Text(input.substr(kHeaderSize - 2, 2))).Unsigned(2);
    return input.size() == kHeaderSize + length;
}

bool IsWholeCommand(Model model, std::string_view input) {
    switch (model) {
        case Model::kKelmardon: return IsWholeBinaryCommand(input);
        case Model::kTruno: return input.ends_with("01pq");
        case Model::kBriskel: return input.ends_with('S');
        // A lone P needs no carriage return, so "P\r" counts as two commands, "P" and "\r".
        default: return input == "P" || input.ends_with('\r');
    }
}

bool IsStray(Model model, std::string_view input) {
    // A single * passes, as it may still become the start; "*x" does not, and Receive drops both
    // bytes.
    return model == Model::kKelmardon && !kBinaryStart.starts_with(input.substr(0, kBinaryStart.size()));
}

Bytes Run(TrackerState& state, std::string_view command) {
    switch (state.model) {
        case Model::kKelmardon: return tracker::RunBinaryCommand(state, command);
        case Model::kTruno: return Text("01 " + state.whoAmI + "\r\n");
        case Model::kBriskel: return Text("21S " + state.whoAmI + "\r\n");
        default: return tracker::RunAsciiCommand(state, command);
    }
}

/// Takes a copy of the state, so that only the reply is left of the command.
Bytes RunWithoutEffect(TrackerState state, std::string_view command) {
    // Without its data a binary command is the one that reads the value.
    return Run(state, state.model == Model::kKelmardon ? command.substr(0, kHeaderSize) : command);
}

}  // namespace

std::vector<Bytes> VirtualTracker::Receive(const Bytes& bytes) {
    const std::lock_guard lock(m_mutex);
    std::vector<Bytes> replies;
    for (const unsigned char byte : bytes) {
        m_state.bannerDue = false;
        m_input += static_cast<char>(byte);
        if (IsStray(m_state.model, m_input)) m_input.clear();
        if (!IsWholeCommand(m_state.model, m_input)) continue;
        m_commands.push_back(std::exchange(m_input, {}));
        m_arrivals.push_back(std::chrono::steady_clock::now());
        if (Bytes reply = Serve(m_commands.back()); !reply.empty()) replies.push_back(std::move(reply));
    }
    return replies;
}

Bytes VirtualTracker::Tick() {
    const std::lock_guard lock(m_mutex);
    if (std::exchange(m_state.bannerDue, false)) return Text(m_state.whoAmI + " ready\r\n");
    return m_state.streaming ? TakeFrame(m_state, 'C') : Bytes();
}

TrackerState VirtualTracker::Snapshot() const {
    const std::lock_guard lock(m_mutex);
    return m_state;
}

std::vector<std::string> VirtualTracker::Commands() const {
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

std::vector<std::string> VirtualTracker::TakeCommands() {
    const std::lock_guard lock(m_mutex);
    // GapMs finds arrivals by command number, so both lists must be emptied together.
    m_arrivals.clear();
    return std::exchange(m_commands, {});
}

double VirtualTracker::GapMs(std::size_t earlier, std::size_t later) const {
    const std::lock_guard lock(m_mutex);
    return std::chrono::duration<double, std::milli>(m_arrivals.at(later) - m_arrivals.at(earlier)).count();
}

void VirtualTracker::Ignore(std::string_view prefix, Repeat repeat) {
    const std::lock_guard lock(m_mutex);
    m_rules.push_back({std::string(prefix), repeat, std::nullopt});
}

void VirtualTracker::Answer(std::string_view prefix, Bytes reply, Repeat repeat) {
    const std::lock_guard lock(m_mutex);
    m_rules.push_back({std::string(prefix), repeat, std::move(reply)});
}

void VirtualTracker::AlignReceptor(int receptor, const std::array<float, 6>& pose) {
    const std::lock_guard lock(m_mutex);
    // Goes first, since it throws for a receptor outside 1 to 16 before the map is touched.
    m_state.receptors.at(receptor - 1).pose = pose;
    m_state.aligned |= BitOf(receptor);
}

std::optional<VirtualTracker::Rule> VirtualTracker::TakeRule(std::string_view command) {
    const auto found =
        std::ranges::find_if(m_rules, [&](const Rule& rule) { return command.starts_with(rule.prefix); });
    if (found == m_rules.end()) return std::nullopt;
    Rule rule = *found;
    // The rule was copied first because erasing destroys the one found. A kAlways rule stays and
    // hides later rules for the same commands.
    if (rule.repeat == kOnce) m_rules.erase(found);
    return rule;
}

Bytes VirtualTracker::Serve(const std::string& command) {
    const std::optional<Rule> rule = TakeRule(command);
    if (!rule) return Run(m_state, command);
    // An empty reply is still a reply: Receive leaves it out and the state stays as it was.
    return rule->reply ? *rule->reply : RunWithoutEffect(m_state, command);
}

}  // namespace zo::test
