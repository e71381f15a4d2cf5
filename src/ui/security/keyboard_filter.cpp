#include "ui/security/keyboard_filter.h"

#include <future>

#include "platform/win32/scoped.h"

namespace vlm {

namespace {

LRESULT CALLBACK filterProc(int code, WPARAM wp, LPARAM lp) {
    if (code != HC_ACTION) return CallNextHookEx(nullptr, code, wp, lp);
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    LockKey key;
    key.virtualKey = static_cast<int>(event->vkCode);
    key.scanCode = static_cast<int>(event->scanCode | ((event->flags & LLKHF_EXTENDED) ? 0x100 : 0));
    key.injected = (event->flags & LLKHF_INJECTED) != 0;
    // This thread has no keyboard state of its own: the system's, which a low-level hook
    // sees before the event changes it.
    key.heldDown = (GetAsyncKeyState(key.virtualKey) & 0x8000) != 0;
    if (KeyPassesLockFilter(key)) return CallNextHookEx(nullptr, code, wp, lp);
    return 1;
}

HHOOK install() { return SetWindowsHookExA(WH_KEYBOARD_LL, &filterProc, GetModuleHandleA(nullptr), 0); }

}  // namespace

bool KeyboardFilter::Start() {
    if (thread_.joinable()) return true;
    std::promise<bool> installed;
    std::future<bool> result = installed.get_future();
    thread_ = std::thread([this, &installed] {
        MSG msg;
        PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue, for Stop
        threadId_ = GetCurrentThreadId();
        ScopedHook hook(install());
        const UINT_PTR renew = SetTimer(nullptr, 0, 1000, nullptr);
        installed.set_value(static_cast<bool>(hook));
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
                if (HHOOK fresh = install()) hook.reset(fresh);
                continue;
            }
            DispatchMessageA(&msg);
        }
        KillTimer(nullptr, renew);
    });
    return result.get();
}

void KeyboardFilter::Stop() {
    if (!thread_.joinable()) return;
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);  // its queue was made before Start returned
    thread_.join();
    threadId_ = 0;
}

std::optional<KeyStroke> KeyOnLayout(char c) {
    const SHORT scan = VkKeyScanExA(c, GetKeyboardLayout(0));
    if (scan == -1 || LOBYTE(scan) == 0xFF) return std::nullopt;
    return KeyStroke{LOBYTE(scan), HIBYTE(scan)};
}

}  // namespace vlm
