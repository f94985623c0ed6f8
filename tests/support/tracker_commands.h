// How the virtual tracker carries out commands. Tests need only virtual_tracker.h.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/tracker_encoding.h"
#include "tests/support/tracker_state.h"

namespace zo::test::tracker {

/// Each carries out one whole command and returns the reply, which may be empty.
Bytes RunAsciiCommand(TrackerState& state, std::string_view command);
Bytes RunBinaryCommand(TrackerState& state, std::string_view command);

/// A command throws one of these to have it answered as the error byte.
enum DeviceError {
    kInvalidCommand = 1,
    kStationOutOfRange = 2,
    kInvalidParameter = 3,
    kTooFewParameters = 4,
    kTooManyParameters = 5,
    kNoMarkerInstalled = 31,
    kInstallFailed = 34,
    kSerialNotFound = 35,
    kPromFailed = 36,
};

inline void Require(bool condition, DeviceError otherwise) {
    if (!condition) throw otherwise;
}

constexpr char Ctrl(char letter) { return static_cast<char>(letter - '@'); }

/// An ASCII command being carried out. Its arguments are taken from the front.
class Request {
public:
    Request(TrackerState& trackerState, char letter, std::string_view arguments)
        : state(trackerState), m_letter(letter), m_rest(arguments) {}

    bool AtEnd() const { return m_rest.empty(); }
    std::size_t ArgumentsLeft() const { return AtEnd() ? 0 : std::ranges::count(m_rest, ',') + 1; }
    std::string_view Peek() const { return m_rest.substr(0, m_rest.find(',')); }

    int Integer();
    int Integer(int first, int last, DeviceError otherwise = kInvalidParameter);
    std::uint32_t Hexadecimal();
    /// All that is left, commas included.
    std::string_view Rest();
    /// Any ten digits.
    void AccessNumber();
    /// One number from `first` to `last`, or for '*' all from 1 to `last`.
    std::vector<int> Numbers(int first, int last);
    std::vector<int> Stations() { return Numbers(1, state.StationCount()); }
    void End() const { Require(AtEnd(), kTooManyParameters); }

    /// Takes all that is left as the new value. Leaves `value` alone if that fails.
    template <typename T>
    void Assign(T& value) {
        T parsed{};
        Parse(parsed);
        End();
        value = parsed;
    }

    void Reply(const Bytes& payload = {}, int station = 0) {
        reply += EncodeReply(state, station, m_letter, payload);
    }

    /// Replies with the value if no arguments are left, and otherwise sets it.
    template <typename T>
    void ReadOrSet(T& value, int station = 0) {
        AtEnd() ? Reply(Encode(value), station) : Assign(value);
    }

    /// Calls `run(number)` for each number, with the same arguments.
    template <typename Run>
    void ForEach(const std::vector<int>& numbers, Run run) {
        const std::string_view arguments = m_rest;
        for (const int number : numbers) {
            m_rest = arguments;
            run(number);
        }
    }

    StationSettings& Station(int number) { return state.settings.stations[number - 1]; }

    TrackerState& state;
    Bytes reply;

private:
    std::string_view Next();
    void Parse(int& value) { value = Integer(); }
    void Parse(float& value);
    void Parse(std::vector<int>& outputList);

    template <typename T, std::size_t N>
    void Parse(std::array<T, N>& values) {
        for (T& value : values) Parse(value);
    }

    char m_letter;
    std::string_view m_rest;
};

struct AsciiCommand {
    std::string_view letters;  ///< "^X" stands for the control character.
    void (*run)(Request&);
};

/// The commands of the trackers with wired sensors, and those of the VIREL, beside the ones they share.
std::span<const AsciiCommand> SensorCommands();
std::span<const AsciiCommand> MarkerCommands();

// Most commands only read or set one field.

template <auto Field>
void Setting(Request& request) {
    request.ReadOrSet(request.state.settings.*Field);
}

template <auto Field>
void StationSetting(Request& request) {
    request.ForEach(request.Stations(), [&](int n) { request.ReadOrSet(request.Station(n).*Field, n); });
}

template <auto Field>
void PromField(Request& request) {
    request.ForEach(request.Numbers(0, request.state.sensors),
                    [&](int n) { request.ReadOrSet(request.state.proms[n].*Field, n); });
}

}  // namespace zo::test::tracker
