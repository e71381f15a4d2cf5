#include "ui/security/keyboard_filter.h"

#include <windows.h>

#include "core/security/lock_screen.h"
#include "platform/win32/scoped.h"

namespace vlm {

namespace {

ScopedHook filter;

LRESULT CALLBACK filterProc(int code, WPARAM wp, LPARAM lp) {
    if (code != HC_ACTION) return 0;
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    const int vk = static_cast<int>(key->vkCode);
    // Held down: the high bit of the key's state before this event.
    const bool heldDown = (GetKeyState(vk) & 0x8000) != 0;
    if (KeyPassesLockFilter(vk, heldDown)) return CallNextHookEx(nullptr, code, wp, lp);
    return 1;
}

}  // namespace

bool SetKeyboardFilter(bool on) {
    // Windows removes a hook that kept it waiting too long without a word (a slow password
    // check may have), so installing again replaces the old one rather than trusting it.
    filter.reset();
    if (!on) return false;
    filter.reset(SetWindowsHookExA(WH_KEYBOARD_LL, &filterProc, GetModuleHandleA(nullptr), 0));
    return static_cast<bool>(filter);
}

}  // namespace vlm
