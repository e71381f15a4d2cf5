// Waiting for what a test tests. A test waits for the event itself, polled to a deadline
// while the thread's own messages are handled, never for a fixed time. Where what is tested
// is that nothing happens, it waits for a positive sign that the moment has passed: ticks of
// a timer of its own beside the timer under test, or the uptime line of vlm.exe showing its
// next seconds.
#pragma once

#include <windows.h>

#include <string>

namespace vlm::test {

// Handles one message as the thread's message loop would, with the dialog manager's keys for
// a dialog that is not modal.
inline void HandleMessage(MSG& msg, HWND dialog) {
    if (msg.message == WM_QUIT) return;  // a closed main window asks to quit
    if (dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

// Handles the messages waiting in the thread's queue.
inline void HandlePending(HWND dialog = nullptr) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) HandleMessage(msg, dialog);
}

// Polls done() until it holds or timeoutMs have passed, handling messages meanwhile; the
// answer is done()'s last one.
template <class Done>
bool WaitFor(Done done, DWORD timeoutMs = 10000, HWND dialog = nullptr) {
    const DWORD start = GetTickCount();
    for (;;) {
        HandlePending(dialog);
        if (done()) return true;
        if (GetTickCount() - start >= timeoutMs) return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Polls done() until it holds or timeoutMs have passed, leaving the thread's messages
// unread: for state outside the thread, or a test of what happens while nobody reads them.
template <class Done>
bool Poll(Done done, DWORD timeoutMs = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start >= timeoutMs) return done();
        Sleep(10);
    }
    return true;
}

// Lets `count` ticks of a thread timer of the test's own pass, handling messages meanwhile.
// A window timer of the same interval that runs would have ticked meanwhile as often, less
// one: the sign that a timer under test had its moments and did nothing.
inline void WaitTicks(UINT intervalMs, int count, HWND dialog = nullptr) {
    const UINT_PTR id = SetTimer(nullptr, 0, intervalMs, nullptr);
    for (int ticks = 0; ticks < count;) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == id)
            ++ticks;
        else
            HandleMessage(msg, dialog);
    }
    KillTimer(nullptr, id);
}

// The text of a control, also of another process's (GetWindowText does not ask there).
inline std::string ControlText(HWND control) {
    char text[512] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &got);
    return text;
}

// The uptime line of vlm.exe's main window ("System has run: h:m:s"); null when not found.
inline HWND UptimeLine(HWND main) {
    for (HWND c = GetWindow(main, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (ControlText(c).starts_with("System has run: ")) return c;
    return nullptr;
}

// Waits until the main window's uptime line has shown `seconds` new seconds: the program
// has handled its timers that long. False when the line is missing or stands still.
inline bool WaitForProgramSeconds(HWND main, int seconds) {
    HWND line = nullptr;
    // A window just shown may not have written the line yet.
    if (!Poll([&] { return (line = UptimeLine(main)) != nullptr; }, 10000)) return false;
    std::string last = ControlText(line);
    for (int seen = 0; seen < seconds; ++seen) {
        if (!WaitFor([&] { return ControlText(line) != last; }, 5000)) return false;
        last = ControlText(line);
    }
    return true;
}

}  // namespace vlm::test
