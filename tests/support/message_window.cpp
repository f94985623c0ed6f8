/*
 * Ties window handles to objects through a map that each thread has for itself, so a window must
 * be made, pumped and destroyed on one thread. Pumping takes messages off the thread's queue and
 * dispatches them to the shared procedure, which finds the object and calls its handler. The
 * default handler records them, and waiting by id relies on that record.
 */
#include "tests/support/message_window.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <utility>

#include "tests/support/allocations.h"
#include "tests/support/wait.h"

namespace zo::test {
namespace {

constexpr const wchar_t* kClassName = L"ZoTestWindow";

// A condition may also turn true without any message.
constexpr DWORD kConditionCheckMs = 5;

thread_local std::map<HWND, MessageWindow*> windows;

ATOM Register(WNDPROC procedure) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = kClassName;
    return RegisterClassW(&windowClass);
}

bool DeliverOne() {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    DispatchMessageW(&message);
    return true;
}

}  // namespace

MessageWindow::MessageWindow()
    : MessageWindow([this](const Message& message) {
          const Uncounted uncounted;
          m_messages.push_back(message);
      }) {}

MessageWindow::MessageWindow(Handler handler) : m_handler(std::move(handler)) {
    // Runs once per process, since registering the same class name again would fail.
    [[maybe_unused]] static const ATOM windowClass = Register(&Procedure);
    m_window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!m_window) throw std::runtime_error("CreateWindowExW failed");
    windows[m_window] = this;
}

MessageWindow::~MessageWindow() {
    // Unlisted first, so that whatever DestroyWindow sends goes to DefWindowProcW and not to a
    // handler that is about to end.
    windows.erase(m_window);
    DestroyWindow(m_window);
}

void MessageWindow::Pump() {
    while (DeliverOne()) continue;
}

bool MessageWindow::PumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Wakes early when input arrives. The condition is tested before each delivery, so
        // messages behind the one that fulfils it stay queued.
        if (!DeliverOne()) MsgWaitForMultipleObjects(0, nullptr, FALSE, kConditionCheckMs, QS_ALLINPUT);
    }
    return true;
}

// With a custom handler nothing is recorded, so a count above 0 would time out.
bool MessageWindow::WaitFor(UINT id, std::size_t count) {
    const auto hasArrived = [&] { return Count(id) >= count; };
    return PumpUntil(std::cref(hasArrived));  // By reference, which allocates nothing.
}

std::vector<UINT> MessageWindow::Ids() const {
    std::vector<UINT> ids;
    for (const Message& message : m_messages) ids.push_back(message.id);
    return ids;
}

std::size_t MessageWindow::Count(UINT id) const { return std::ranges::count(m_messages, id, &Message::id); }

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
    const auto found = windows.find(window);
    if (id < WM_USER || found == windows.end()) return DefWindowProcW(window, id, wParam, lParam);
    found->second->m_handler({id, wParam, lParam});
    return 0;
}

}  // namespace zo::test
