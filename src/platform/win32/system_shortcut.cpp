// Win32System: the target of a shortcut file, read with IShellLinkA (the scripting
// shell's TargetPath is not available everywhere).
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/win32_system.h"

namespace vlm {

std::optional<std::string> Win32System::ShortcutTarget(const std::string& path) {
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<std::string> result;
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
            std::wstring wide(static_cast<size_t>(n), L'\0');
            MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
            if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
                char target[MAX_PATH * 4] = {};
                if (SUCCEEDED(link->GetPath(target, sizeof target, nullptr, 0)) && target[0]) result = target;
            }
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return result;
}

}  // namespace vlm
