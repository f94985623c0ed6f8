#pragma once

#include <tuple>
#include <type_traits>

#include "fuzz/input.h"
#include "fuzz/tracker/host.h"
#include "fuzz/tracker/hostile_tracker.h"
#include "tests/support/message_window.h"

namespace zo::fuzz {

class Client;
using Step = void (*)(Client& client);

/// A program that uses the interface by its rules, in whatever order the input chooses.
class Client {
public:
    explicit Client(Input& source) : input(source), tracker(source) {}

    /// Takes one step after another until the input is used up. The first connects.
    void Run();

    /// One step against the lies that the input chooses, and then whatever it has set going.
    void Perform(Step step);

    /// Makes a call with arguments that the input chooses. A failure must come with its reason.
    template <class Result, class... Parameters>
    void Call(Result (CZoCmdIF::*operation)(Parameters...)) {
        std::tuple<std::remove_cvref_t<Parameters>...> arguments{
            Choose<std::remove_cvref_t<Parameters>>()...};
        const auto call = [&](auto&... values) { return (host.*operation)(values...); };
        if constexpr (std::is_same_v<Result, int> && (std::is_same_v<Parameters, CZoError*> || ...)) {
            Require(std::apply(call, arguments) || m_err != ZOERR_NONE);
        } else {
            std::apply(call, arguments);
        }
    }

    /// The same for a command that may throw, but only for a station that the configuration lacks. The
    /// station is the argument at `kStationAt`.
    template <std::size_t kStationAt, class... Parameters>
    void CallForStation(int (CZoCmdIF::*command)(Parameters...)) {
        std::tuple<std::remove_cvref_t<Parameters>...> arguments{
            Choose<std::remove_cvref_t<Parameters>>()...};
        try {
            Require(std::apply([&](auto&... values) { return (host.*command)(values...); }, arguments) ||
                    m_err != ZOERR_NONE);
        } catch (int) {
            Require(Lacks(std::get<kStationAt>(arguments)));
        }
    }

    template <class T>
    T Choose() {
        if constexpr (std::is_same_v<T, CZoError*>) {
            return &(m_err = CZoError());
        } else if constexpr (std::is_same_v<T, HWND>) {
            return m_window.Handle();
        } else if constexpr (std::is_same_v<T, const char*>) {
            return "Label";
        } else if constexpr (std::is_same_v<T, CZoOutputList>) {
            return ChooseList();
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            return static_cast<T>(ChooseNumber());
        } else {
            return T{};
        }
    }

    /// Reads a frame by the host's configuration.
    void Decode(const unsigned char* bytes, unsigned long size);

    Input& input;
    HostileTracker tracker;
    Bytes ring;
    unsigned char* lastFrame = nullptr;
    unsigned long lastSize = 0;
    Host host{tracker};

private:
    int ChooseNumber();
    CZoOutputList ChooseList();
    bool Lacks(int station);
    void Connect();
    void Settle();
    void Take(const test::Message& message);

    CZoError m_err;
    int m_linksAtLastPump = 0;
    test::MessageWindow m_window{[this](const test::Message& message) { Take(message); }};
};

}  // namespace zo::fuzz
