#pragma once

#include "zocmdif/platform/posix/types.h"

// Message-only windows. A window belongs to the thread that made it, and goes when that thread ends.

#define HWND_MESSAGE (reinterpret_cast<HWND>(-3))

constexpr UINT WM_CREATE = 0x01;
constexpr UINT WM_DESTROY = 0x02;
constexpr UINT WM_QUIT = 0x12;
constexpr UINT WM_NCCREATE = 0x81;
constexpr UINT WM_USER = 0x400;

constexpr UINT QS_POSTMESSAGE = 0x08;
constexpr UINT QS_SENDMESSAGE = 0x40;
constexpr UINT QS_ALLINPUT = 0x1CFF;

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
constexpr UINT PM_QS_SENDMESSAGE = QS_SENDMESSAGE << 16;

using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct WNDCLASSW {
    WNDPROC lpfnWndProc;
    HINSTANCE hInstance;
    LPCWSTR lpszClassName;
};

/// What the lParam of WM_NCCREATE and WM_CREATE points to.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

ZO_API ATOM RegisterClassW(const WNDCLASSW* windowClass);
ZO_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                            int width, int height, HWND parent, void* menu, HINSTANCE module,
                            LPVOID argument);
ZO_API BOOL DestroyWindow(HWND window);
ZO_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// Fails with ERROR_NOT_ENOUGH_QUOTA while 10000 messages wait. A null window means the calling thread.
ZO_API BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ZO_API void PostQuitMessage(int exitCode);

/// Waits until the window's thread has handled the message, which it does inside GetMessageW, PeekMessageW
/// or a SendMessageW of its own.
ZO_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// Lets the sender of the message that is being handled go on at once. FALSE if no other thread sent one.
ZO_API BOOL ReplyMessage(LRESULT result);

ZO_API BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last);
ZO_API BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT flags);
ZO_API LRESULT DispatchMessageW(const MSG* message);
