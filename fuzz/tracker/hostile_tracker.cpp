/*
 * Passes on the words of an honest virtual tracker, after tampering with those that the plotted
 * lies pick out. A command or a tick makes the honest tracker speak. Say then counts down the
 * first lie and queues either the words or what Tell makes of them, and Read hands out the queue
 * piece by piece. Public calls take the lock, since workers and the client use the tracker at
 * once, and Say expects it to be held.
 */
#include "fuzz/tracker/hostile_tracker.h"

#include <algorithm>
#include <utility>

#include "tests/support/tracker_encoding.h"

namespace zo::fuzz {
namespace {

using test::Model;
using test::operator+;

constexpr Model kModels[] = {Model::kCorvane, Model::kTalmere, Model::kVirel, Model::kKelmardon,
                             Model::kVirel2,  Model::kBriskel, Model::kTruno};
constexpr int kMostLies = 3;
constexpr std::size_t kMostRepeats = 80;
constexpr std::size_t kLongestPayload = 3000;
constexpr int kMostSilentReads = 3;

test::VirtualTracker ChooseTracker(Input& input) {
    const Model model = kModels[input.Byte() % std::size(kModels)];
    return test::VirtualTracker(model, 1 + input.Byte() % test::kMostStations);
}

/// Both kinds of value come as often: those that suit a header or a short reply, and large ones.
std::size_t ChooseNumber(Input& input) {
    constexpr unsigned char kIsLarge = 0x80;
    const unsigned char first = input.Byte();
    // A first byte below 0x80 gives 0 to 31. Otherwise its low seven bits and the next byte form
    // the number, so 0x81 and 0x02 give 258, and the largest is 32767.
    return first & kIsLarge ? (first - kIsLarge) << 8 | input.Byte() : first / 4;
}

/// The same record with a payload of another size, which the header admits to.
Bytes Resized(Bytes record, std::size_t payloadSize, unsigned char filler) {
    record.resize(test::kHeaderSize + payloadSize, filler);
    std::ranges::copy(test::U16(static_cast<int>(payloadSize)), &record[test::kHeaderSize - 2]);
    return record;
}

}  // namespace

HostileTracker::HostileTracker(Input& input) : m_honest(ChooseTracker(input)) {
    m_honest.With([](test::TrackerState& state) { state.slots[0]->binary = 1; });
}

void HostileTracker::Plot(Input& input) {
    const std::lock_guard lock(m_mutex);
    m_lies.clear();
    for (int count = input.Byte() % (kMostLies + 1); count > 0; --count) {
        const unsigned char choice = input.Byte();
        // One byte sets both place and kind: with 8 kinds, 21 lets 2 words pass and makes the
        // third a kInsert.
        m_lies.push_back({choice / Lie::kKinds, static_cast<Lie::Kind>(choice % Lie::kKinds),
                          ChooseNumber(input), input.Take(ChooseNumber(input))});
    }
}

void HostileTracker::PatchNextReply(Bytes bytes) {
    const std::lock_guard lock(m_mutex);
    // At the front, with no honest words before it, this lie meets the very next word. The number
    // kHeaderSize puts the cut, and so the patch, right behind the header.
    m_lies.push_front({0, Lie::kPatch, test::kHeaderSize, std::move(bytes)});
}

void HostileTracker::Interject(Input& input) {
    constexpr char kLetters[] = {0, 0x15, 'N', 'P', 'u', 'c'};
    const char letter = kLetters[input.Byte() % std::size(kLetters)];
    const int station = static_cast<int>(ChooseNumber(input));
    const std::lock_guard lock(m_mutex);
    Say(test::Record("CV", station, letter, input.Take(ChooseNumber(input))));
}

void HostileTracker::Write(const Bytes& command) {
    const std::lock_guard lock(m_mutex);
    std::vector<Bytes> replies = m_honest.Receive(command);
    // A command without a reply still counts as a word, so that a lie can answer it.
    if (replies.empty()) Say({});
    for (Bytes& reply : replies) Say(std::move(reply));
}

void HostileTracker::Tick() {
    const std::lock_guard lock(m_mutex);
    Say(m_honest.Tick());
}

std::optional<std::size_t> HostileTracker::Read(std::span<unsigned char> room) {
    const std::lock_guard lock(m_mutex);
    // Three reads of silence give 0 and the fourth gives nothing, until new words reset the count.
    if (m_transfers.empty()) return ++m_silentReads <= kMostSilentReads ? std::optional(0) : std::nullopt;

    Bytes& transfer = m_transfers.front();
    const std::size_t count = std::min(room.size(), transfer.size());
    std::copy_n(transfer.begin(), count, room.begin());
    transfer.erase(transfer.begin(), transfer.begin() + std::ptrdiff_t(count));
    if (transfer.empty()) m_transfers.pop_front();
    return count;
}

void HostileTracker::Say(Bytes words) {
    m_silentReads = 0;
    // The count falls with each word, so a lie with 2 lets two words through and takes the third.
    if (m_lies.empty() || m_lies.front().honestWordsBefore-- > 0) {
        if (!words.empty()) m_transfers.push_back(std::move(words));
        return;
    }
    for (Bytes& transfer : Tell(m_lies.front(), std::move(words))) m_transfers.push_back(std::move(transfer));
    m_lies.pop_front();
}

/// An empty transfer is a read's worth of silence.
std::vector<Bytes> HostileTracker::Tell(const Lie& lie, Bytes words) {
    // The remainder keeps the cut within the words, their end included: 23 in 10 bytes cuts at 23
    // % 11 = 1.
    const auto cut = words.begin() + std::ptrdiff_t(lie.number % (words.size() + 1));
    const Bytes head(words.begin(), cut);
    const Bytes tail(cut, words.end());
    switch (lie.kind) {
        case Lie::kPatch:
            std::copy_n(lie.bytes.begin(), std::min(lie.bytes.size(), tail.size()), cut);
            return {words};
        case Lie::kCut: return {head};
        case Lie::kResize:
            return {Resized(words, lie.number % kLongestPayload, lie.bytes.empty() ? 0 : lie.bytes[0])};
        case Lie::kReplace: return {lie.bytes};
        case Lie::kInsert: return {head + lie.bytes + tail};
        case Lie::kSplit: return {head, lie.bytes, tail};
        case Lie::kRepeat: return std::vector(lie.number % kMostRepeats, words + lie.bytes);
        default: return {};
    }
}

}  // namespace zo::fuzz
