// vlm.exe: start-up of the process and its message loop.
#include <windows.h>
#include <commctrl.h>

#include "common/errors.h"
#include "platform/win32/app_paths.h"
#include "platform/win32/profile_config_file.h"
#include "ui/shell/main_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    // Every error is shown in an information box and the program goes on.
    vlm::SetErrorHandler([](const std::string& description) {
        MessageBoxA(nullptr, description.c_str(), "Velmora", MB_OK | MB_ICONINFORMATION);
    });

    vlm::ProfileConfigFile config(vlm::ConfigFilePath());
    vlm::MainWindow main(config);
    if (!main.Create(showCommand)) return 1;

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
