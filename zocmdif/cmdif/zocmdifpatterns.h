// The few patterns that nearly every command follows. Internal to the command interface.
#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/foundation/zobytes.h"
#include "zocmdif/foundation/zodebug.h"
#include "zocmdif/foundation/zoformatcheck.h"
#include "zocmdif/transport/zocmmbase.h"

namespace zo {

// How many bytes of reply to wait for, besides a plain count.
inline constexpr int kAnyReply = -1;
inline constexpr int kOptionalReply = 0;

/// In place of a command's id: the reply may carry any letter.
inline constexpr int kAnyCommand = -1;

/// The bits of a station map that a tracker keeps.
inline constexpr unsigned long kStationMapMask = (1UL << kStationMapBits) - 1;

/// A tracker cannot be asked for all at once, so number 1 speaks for them.
inline int OneForAll(int number) { return number == kAllStations ? 1 : number; }

/// The record with that number, which must exist, or all of them.
template <class T>
std::span<T> Addressed(DevObjArray<T>& records, int number) {
    return number == kAllStations ? std::span<T>(records.Array(), records.Size())
                                  : std::span<T>(&records[number - 1], 1);
}

/// How much of its payload follows the header at the start of `record`.
inline std::size_t PayloadSize(const _BIN_HDR_STRUCT& header, ByteView record) {
    return std::clamp<std::ptrdiff_t>(header.length, 0, std::ssize(record) - std::ptrdiff_t{kHeaderSize});
}

/// A control character in a text would end the command and could begin another.
inline bool IsPlainText(const char* text) {
    constexpr unsigned char kDelete = 0x7F;
    return text && std::ranges::none_of(std::string_view(text),
                                        [](unsigned char c) { return c < ' ' || c == kDelete; });
}

/// The row of a command table's column; an id outside the table has an empty one.
template <class T>
T RowOf(const std::vector<T>& column, int id) {
    return id >= 0 && id < std::ssize(column) ? column[id] : T{};
}

/// Has `extract(record, buf)` read into a copy, so that a short reply leaves no half-written value behind.
bool ExtractWhole(auto& record, CZoStreamBuf& buf, const auto& extract) {
    auto copy = record;
    if (!std::invoke(extract, copy, buf)) return false;
    record = copy;
    return true;
}

/// A value as a command carries it: a record as its command text, anything else as it is.
template <class T>
auto CommandValue(const T& value) {
    if constexpr (requires(std::string text) { value.ToCmdString(text); }) {
        std::string text;
        value.ToCmdString(text);
        return text;
    } else if constexpr (requires(std::string text) { value.ToCmdString(text, 0, 0, ' '); }) {
        return CmdText(value);
    } else {
        return value;
    }
}

inline const char* FormatArgument(const std::string& text) { return text.c_str(); }
/// The command table's formats read numbers as 32-bit integers and doubles, so no wider number may reach
/// them.
auto FormatArgument(Scalar auto value) {
    using format_check::Fits;
    using format_check::Reads;
    static_assert(Fits<decltype(value)>(Reads::kInt32) || Fits<decltype(value)>(Reads::kDouble),
                  "a command's formats read numbers as 32-bit integers and doubles");
    return value;
}

/// Passes a step's result on, with a debug line if it failed.
inline bool Noted(int succeeded, DebugFormat<> failure) {
    if (!succeeded) ZoDebug::ZODOUT5(failure);
    return succeeded;
}

/// Posts a message, unless there is no window: that would post it to the calling worker's own queue.
bool Post(HWND window, eZoMessage message, auto first, auto second) {
    const auto word = []<class T>(T value) {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<LPARAM>(value);
        } else {
            return static_cast<LPARAM>(value);
        }
    };
    return window && PostMessageW(window, message, static_cast<WPARAM>(word(first)), word(second));
}

}  // namespace zo

/// Runs `request(link, error)` and reports its outcome in both error objects.
int CZoCmdIF::UseLink(CZoError* err, const auto& request) {
    if (!m_pComm) return Fail(err, ZOERR_NO_CONNECTION);
    m_LastResult.Clear(FALSE, FALSE);

    // A worker may report into the last result at any time. Its error is not this request's, and a success
    // here must not wipe it out before the client has seen it.
    CZoError result = m_LastResult;
    result.Clear(FALSE, FALSE);
    const int hadExtra = result.HasExtra();
    const int succeeded = request(*m_pComm, &result);
    if (result != ZOERR_NONE || result.HasExtra() != hadExtra) m_LastResult = result;
    CZoError::Set(err, result);
    return succeeded;
}

/// Sends a command with its values and checks the header of the reply, if one comes.
int CZoCmdIF::Send(eZoCommand id, CZoError* err, const auto&... values) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    return Exchange(BuildCmd(id, zo::FormatArgument(zo::CommandValue(values))...), id, err);
}

/// The same for a command whose reply may have any form.
int CZoCmdIF::SendUnchecked(eZoCommand id, CZoError* err, const auto&... values) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    return Exchange(BuildCmd(id, zo::FormatArgument(zo::CommandValue(values))...), id, err, false);
}

/// The same as `Send` for a station command.
int CZoCmdIF::SendTo(int station, eZoCommand id, CZoError* err, const auto&... values) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    return Exchange(BuildStaCmd(id, station, zo::FormatArgument(zo::CommandValue(values))...), id, err);
}

/// Has `read()` take the payload of the last reply from `m_strbuf` into the host's records.
int CZoCmdIF::TakePayload(eZoCommand id, CZoError* err, const auto& read) {
    if (RefuseDeviceText(id, err)) return m_bSim;
    const CZoCriticalSectionLock lock(&m_csDelivery);
    return read() || FailUnlessSimulated(err, ZOERR_PARSE_RESPONSE, id);
}

int CZoCmdIF::ReadReply(eZoCommand id, CZoError* err, const auto& read, const auto&... values) {
    const CZoCriticalSectionLock lock(&m_csCmd);
    return Send(id, err, values...) && TakePayload(id, err, read);
}

/// Reads a reply that is one value, and calls `store()` once it is whole.
int CZoCmdIF::ReadSetting(eZoCommand id, auto& value, CZoError* err, const auto& store,
                          const auto&... values) {
    const auto read = [&] {
        if (!zo::ExtractAll(m_strbuf, value)) return false;
        store();
        return true;
    };
    return ReadReply(id, err, read, values...);
}

/// The second half of a setting command: `readBack(held)` must give what is wanted.
///
/// `wanted` is a copy because the caller's value may lie in the very record that the read-back overwrites.
int CZoCmdIF::Confirm(eZoCommand id, auto wanted, CZoError* err, const auto& readBack) {
    decltype(wanted) held{};
    return readBack(held) && (held == wanted || FailUnlessSimulated(err, ZOERR_COMMAND_FAILED, id));
}

/// The same, except that in simulation, where nothing is read, `store(wanted)` does what reading would have.
int CZoCmdIF::Confirm(eZoCommand id, auto wanted, CZoError* err, const auto& readBack, const auto& store) {
    const CZoCriticalSectionLock request(&m_csCmd);
    if (!Confirm(id, wanted, err, readBack)) return FALSE;
    const CZoCriticalSectionLock records(&m_csDelivery);
    if (m_bSim) store(wanted);
    return TRUE;
}

// Settings that `m_DevConfig` keeps. Its member `setter` stores one, and our command `twin` reads it.

int CZoCmdIF::ReadConfig(eZoCommand id, auto& value, CZoError* err, auto setter) {
    return ReadSetting(id, value, err, [&] { std::invoke(setter, m_DevConfig, value); });
}

int CZoCmdIF::SetConfig(eZoCommand id, const auto& value, CZoError* err, auto twin, auto setter) {
    // The tracker may answer these two in the form that they have just changed.
    const bool changesReplies = id == ZOCMD_SET_FORMAT || id == ZOCMD_SET_ECHO;
    const auto readBack = [&](auto& held) { return std::invoke(twin, this, held, err); };
    const auto store = [&](const auto& wanted) { std::invoke(setter, m_DevConfig, wanted); };
    return (changesReplies ? SendUnchecked(id, err, value) : Send(id, err, value)) &&
           Confirm(id, value, err, readBack, store);
}

int CZoCmdIF::ReadStation(eZoCommand id, auto& value, int station, CZoError* err, auto setter) {
    const auto store = [&] { std::invoke(setter, m_DevConfig, value, station); };
    return ReadSetting(id, value, err, store, zo::OneForAll(station));
}

int CZoCmdIF::SetStation(eZoCommand id, const auto& value, int station, CZoError* err, auto twin, auto setter,
                         const auto&... more) {
    const auto readBack = [&](auto& held) { return std::invoke(twin, this, held, station, err); };
    const auto store = [&](const auto& wanted) { std::invoke(setter, m_DevConfig, wanted, station); };
    return SendTo(station, id, err, value, more...) && Confirm(id, value, err, readBack, store);
}
