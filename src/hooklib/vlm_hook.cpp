// vlm.dll: opening files as the shell does, and the input hooks of the idle probe.
#include "hooklib/vlm_hook.h"

#include <objbase.h>
#include <shellapi.h>

namespace {

HINSTANCE g_instance = nullptr;
HHOOK g_keyboard = nullptr;
HHOOK g_mouse = nullptr;
volatile LONG g_lastInput = 0;

void noteInput() { InterlockedExchange(&g_lastInput, static_cast<LONG>(GetTickCount())); }

LRESULT CALLBACK inputHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) noteInput();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void unhook(HHOOK& hook) {
    if (hook) UnhookWindowsHookEx(hook);
    hook = nullptr;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Unloaded while the process goes on: the hook procedures are about to vanish.
        unhook(g_keyboard);
        unhook(g_mouse);
    }
    return TRUE;
}

extern "C" BOOL WINAPI diyOpenFile(HWND owner, const char* path, const char* folder) {
    // The shell may use COM for the file's handler; the caller's thread may not have it yet.
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // NOASYNC: the launch is complete on return (so COM can be released); the started
    // program is not waited for. NO_UI: a failure is the caller's to report.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpFile = path;
    info.lpDirectory = folder && *folder ? folder : nullptr;
    info.nShow = SW_SHOWNORMAL;
    BOOL ok = ShellExecuteExA(&info);
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (SUCCEEDED(init)) CoUninitialize();
    SetLastError(error);
    return ok;
}

extern "C" BOOL WINAPI StartHook(void) {
    if (!g_keyboard && !g_mouse) noteInput();
    if (!g_keyboard) g_keyboard = SetWindowsHookExA(WH_KEYBOARD_LL, inputHook, g_instance, 0);
    if (!g_mouse) g_mouse = SetWindowsHookExA(WH_MOUSE_LL, inputHook, g_instance, 0);
    return g_keyboard && g_mouse;
}

extern "C" BOOL WINAPI StopHook(void) {
    unhook(g_keyboard);
    unhook(g_mouse);
    return TRUE;
}

extern "C" DWORD WINAPI GetLastInputTime(void) { return static_cast<DWORD>(g_lastInput); }
