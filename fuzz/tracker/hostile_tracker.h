#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/input.h"
#include "tests/support/virtual_tracker.h"

namespace zo::fuzz {

/// A virtual tracker whose words the input tampers with. Left alone it is honest, so that even the shortest
/// input gets past recognition and a lie can be placed anywhere behind it. Any thread may call it.
class HostileTracker {
public:
    explicit HostileTracker(Input& input);

    /// Chooses which of the next replies and frames to tamper with, and how.
    void Plot(Input& input);

    /// Makes the payload of the very next reply begin with these bytes.
    void PatchNextReply(Bytes bytes);

    /// Sends a reply that nobody asked for, with one of the letters that mean something to a listening host.
    void Interject(Input& input);

    void Write(const Bytes& command);

    /// Sends a frame, if the tracker is streaming, or else only what tampering makes of silence.
    void Tick();

    /// Takes from the oldest transfer, and gives 0 for silence. Silence that lasts gives nothing: that is an
    /// error, after which a worker pauses instead of reading on.
    std::optional<std::size_t> Read(std::span<unsigned char> room);

private:
    struct Lie {
        enum Kind { kSilence, kPatch, kCut, kResize, kReplace, kInsert, kSplit, kRepeat, kKinds };

        int honestWordsBefore;
        Kind kind;
        std::size_t number;
        Bytes bytes;
    };

    void Say(Bytes words);
    static std::vector<Bytes> Tell(const Lie& lie, Bytes words);

    std::mutex m_mutex;
    test::VirtualTracker m_honest;
    std::deque<Lie> m_lies;
    std::deque<Bytes> m_transfers;
    int m_silentReads = 0;
};

}  // namespace zo::fuzz
