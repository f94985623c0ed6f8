// What the tests of single commands share.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/cmdif/transcript.h"
#include "tests/support/bytes.h"
#include "tests/support/memory_link.h"
#include "tests/support/virtual_tracker.h"

namespace zo::test {

/// A host that has read all of a virtual tracker in memory, and nothing sent since.
///
/// Text commands are written with ^U for that control character.
struct Desk {
    explicit Desk(Model trackerModel = Model::kCorvane, int sensors = 2, eZoCommType type = ZOCNX_USB)
        : model(trackerModel), tracker(model, sensors), host(tracker) {
        // Probing for a KELMARDON would take four seconds.
        const bool known =
            host.Open(type) && (model == Model::kKelmardon ? host.CmdKD(ZOCMD_KD_WHO_AM_I, nullptr)
                                                           : host.FlushIF(nullptr, ZOTRK_CORVANE));
        if (!known || !host.CmdPullConfig()) throw std::runtime_error("the virtual tracker was not read");
        tracker.TakeCommands();
    }

    /// The text commands since the last call, with a blank between them.
    std::string Sent() {
        std::string text;
        for (const std::string& command : tracker.TakeCommands()) {
            if (!text.empty()) text += ' ';
            text += Printable(command);
        }
        return text;
    }

    Bytes SentBytes() {
        Bytes bytes;
        for (const std::string& command : tracker.TakeCommands()) bytes += Text(command);
        return bytes;
    }

    /// The next command that begins so gets this payload, and has no effect.
    void Reply(std::string_view command, const Bytes& payload, int error = ' ', int station = 0) {
        const std::string prefix = Wire(command);
        tracker.Answer(prefix, Record(PreambleOf(model), station, prefix[0], payload, error));
    }

    void Ignore(std::string_view command) { tracker.Ignore(Wire(command)); }

    /// The bytes that a command stands for.
    static std::string Wire(std::string_view command) {
        const std::string bytes(command);
        return bytes[0] == '^' ? static_cast<char>(bytes[1] - '@') + bytes.substr(2) : bytes;
    }

    CZoDevConfig& Config() { return host.DevConfig(); }

    const Model model;
    VirtualTracker tracker;
    MemoryCmdIF host;
    CZoError err;
};

inline CZoOutputList ListOf(std::initializer_list<int> codes) {
    CZoOutputList list;
    list.Empty();
    for (const int code : codes) list.Append(static_cast<eZoOutputData>(code));
    return list;
}

}  // namespace zo::test
