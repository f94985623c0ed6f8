#pragma once

#include <string>

#include "tests/support/virtual_tracker.h"

namespace zo::test {

/// What the tracker has received since the last call, as one line: "F1 F ^V". A text command lacks its
/// carriage return and is cut at its first comma or sign. A binary one is "**" and its letter.
inline std::string Transcript(VirtualTracker& tracker) {
    std::string line;
    for (std::string command : tracker.TakeCommands()) {
        const bool binary = tracker.Snapshot().model == Model::kKelmardon;
        command = binary ? "**" + command.substr(3, 1) : command.substr(0, command.find_first_of(",+-\r"));
        if (!line.empty()) line += ' ';
        if (command.empty()) line += "CR";
        for (const char c : command)
            line += c < ' ' ? std::string{'^', static_cast<char>(c + '@')} : std::string{c};
    }
    return line;
}

}  // namespace zo::test
