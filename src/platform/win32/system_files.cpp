// Win32System: opening files.
#include <windows.h>
#include <shellapi.h>

#include "platform/win32/win32_system.h"

namespace vlm {

void Win32System::OpenFile(WindowHandle owner, const std::string& path, const std::string& folder) {
    if (loggedInstead(action::OpenFile(path, folder))) return;
    // Until the helper library is in place, the shell opens the file directly.
    ShellExecuteA(reinterpret_cast<HWND>(owner), nullptr, path.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL);
}

}  // namespace vlm
