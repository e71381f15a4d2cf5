// vlm.dll: opens files as the shell does, with the file's folder as the working folder.
#include "hooklib/vlm_hook.h"

#include <objbase.h>
#include <shellapi.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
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
