#pragma once

#include <string>

#include "tests/support/virtual_tracker.h"

namespace zo::test {

/// The command with ^U for that control character. A carriage return stays as it is.
inline std::string Printable(const std::string& command) {
    std::string text;
    for (const char c : command) {
        const bool isControl = c >= 0 && c < ' ' && c != '\r';
        text += isControl ? std::string{'^', static_cast<char>(c + '@')} : std::string{c};
    }
    return text;
}

/// What the tracker has received since the last call, as one line: "F1 F ^V". A text command lacks its
/// carriage return and is cut at its first comma or sign. A binary one is "**" and its letter.
inline std::string Transcript(VirtualTracker& tracker) {
    std::string line;
    for (std::string command : tracker.TakeCommands()) {
        const bool binary = tracker.Snapshot().model == Model::kKelmardon;
        command = binary ? "**" + command.substr(3, 1) : command.substr(0, command.find_first_of(",+-\r"));
        if (!line.empty()) line += ' ';
        if (command.empty()) line += "CR";
        line += Printable(command);
    }
    return line;
}

}  // namespace zo::test
