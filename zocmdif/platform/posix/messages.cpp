#include "zocmdif/platform/posix/messages.h"

#include <map>
#include <string>
#include <utility>

#include "zocmdif/platform/posix/internal/failure.h"
#include "zocmdif/platform/posix/internal/thread.h"

using namespace zo::posix;

namespace {

struct Window : Object {
    explicit Window(WNDPROC windowProcedure) : procedure(windowProcedure) {}

    bool IsOwn() const { return thread.get() == &Thread::Current(); }

    const WNDPROC procedure;
    const std::shared_ptr<Thread> thread = Thread::Current().shared_from_this();
};

struct WindowClasses {
    std::mutex mutex;
    std::map<std::wstring, WNDPROC> procedures;
};

/// Never destroyed, like the windows themselves.
WindowClasses& Classes() {
    static auto* const classes = new WindowClasses;
    return *classes;
}

WNDPROC ProcedureOf(LPCWSTR className) {
    const std::lock_guard lock(Classes().mutex);
    const auto found = Classes().procedures.find(className ? className : L"");
    return found == Classes().procedures.end() ? nullptr : found->second;
}

/// Null, with the last error set, if there is no such window.
std::shared_ptr<Window> Find(HWND window) {
    std::shared_ptr<Window> found = Windows().Find<Window>(window);
    if (!found) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return found;
}

thread_local SentMessage* g_beingHandled = nullptr;

void Answer(SentMessage& sent, LRESULT result) {
    if (sent.handled.IsSignaled()) return;
    sent.result = result;
    sent.handled.Set();
}

void HandleSentMessages(MessageQueue& queue) {
    while (const std::shared_ptr<SentMessage> sent = queue.TakeSent()) {
        SentMessage* const outer = std::exchange(g_beingHandled, sent.get());
        Answer(*sent, DispatchMessageW(&sent->message));
        g_beingHandled = outer;
    }
}

/// The sender handles what is sent to it meanwhile, or two threads that send to each other would hang.
LRESULT SendTo(Thread& receiver, const MSG& message) {
    const auto sent = std::make_shared<SentMessage>();
    sent->message = message;
    if (!receiver.Messages().Send(sent)) return Fail(ERROR_INVALID_WINDOW_HANDLE);

    Thread& self = Thread::Current();
    WaitList* const lists[] = {&sent->handled.Waiters()};
    while (!sent->handled.IsSignaled()) {
        HandleSentMessages(self.Messages());
        self.WaitUntil(kNever, lists,
                       [&] { return sent->handled.IsSignaled() || self.Messages().HasNews(QS_SENDMESSAGE); });
    }
    return sent->result;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (!windowClass->lpszClassName || !windowClass->lpfnWndProc) return Fail(ERROR_INVALID_PARAMETER);
    const std::lock_guard lock(Classes().mutex);
    const bool isNew =
        Classes().procedures.emplace(windowClass->lpszClassName, windowClass->lpfnWndProc).second;
    return isNew ? Classes().procedures.size() : Fail(ERROR_CLASS_ALREADY_EXISTS);
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR, DWORD, int, int, int, int, HWND, void*, HINSTANCE,
                     LPVOID argument) {
    const WNDPROC procedure = ProcedureOf(className);
    if (!procedure) return Fail(ERROR_CANNOT_FIND_WND_CLASS, nullptr);

    MessageQueue& queue = Thread::Current().Messages();
    const auto window = static_cast<HWND>(Windows().Add(std::make_shared<Window>(procedure)));
    queue.AddWindow(window);

    CREATESTRUCTW creation{argument};
    const auto lParam = reinterpret_cast<LPARAM>(&creation);
    if (procedure(window, WM_NCCREATE, 0, lParam) && procedure(window, WM_CREATE, 0, lParam) != -1) {
        return window;
    }
    queue.RemoveWindow(window);
    return nullptr;
}

BOOL DestroyWindow(HWND window) {
    const auto found = Find(window);
    if (!found) return FALSE;
    if (!found->IsOwn()) return Fail(ERROR_ACCESS_DENIED);
    found->procedure(window, WM_DESTROY, 0, 0);
    found->thread->Messages().RemoveWindow(window);
    return TRUE;
}

LRESULT DefWindowProcW(HWND, UINT message, WPARAM, LPARAM) { return message == WM_NCCREATE; }

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG posted{window, message, wParam, lParam};
    if (!window) return Report(Thread::Current().Messages().Post(posted));
    const auto found = Find(window);
    return found && Report(found->thread->Messages().Post(posted));
}

void PostQuitMessage(int exitCode) { Thread::Current().Messages().PostQuit(exitCode); }

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto found = Find(window);
    if (!found) return 0;
    if (found->IsOwn()) return found->procedure(window, message, wParam, lParam);
    return SendTo(*found->thread, {window, message, wParam, lParam});
}

BOOL ReplyMessage(LRESULT result) {
    if (g_beingHandled) Answer(*g_beingHandled, result);
    return g_beingHandled != nullptr;
}

BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
    Thread& self = Thread::Current();
    while (!PeekMessageW(message, window, first, last, PM_REMOVE)) {
        if (window && !Find(window)) return -1;
        self.WaitUntil(kNever, {}, [&] { return self.Messages().HasNews(QS_ALLINPUT); });
    }
    return message->message != WM_QUIT;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT flags) {
    MessageQueue& queue = Thread::Current().Messages();
    HandleSentMessages(queue);

    const UINT kinds = HIWORD(flags);
    if (kinds != 0 && !(kinds & QS_POSTMESSAGE)) return FALSE;
    const std::optional<MSG> posted = queue.Peek({window, first, last}, flags & PM_REMOVE);
    if (posted) *message = *posted;
    return posted.has_value();
}

LRESULT DispatchMessageW(const MSG* message) {
    const auto found = message->hwnd ? Find(message->hwnd) : nullptr;
    return found ? found->procedure(message->hwnd, message->message, message->wParam, message->lParam) : 0;
}
