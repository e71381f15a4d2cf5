// Win32System: opening files, through the helper library.
#include "platform/win32/helper_library.h"
#include "platform/win32/win32_system.h"

namespace vlm {

void Win32System::OpenFile(WindowHandle owner, const std::string& path, const std::string& folder) {
    if (loggedInstead(action::OpenFile(path, folder))) return;
    // A failure is reported by the library's loader; the next item still runs.
    HelperLibrary::ForProgram().diyOpenFile(reinterpret_cast<HWND>(owner), path, folder);
}

}  // namespace vlm
