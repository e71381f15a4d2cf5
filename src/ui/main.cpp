// vlm.exe: start-up of the process and its message loop.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "base/errors.h"
#include "base/text_util.h"
#include "platform/win32/app_paths.h"
#include "platform/win32/profile_config_file.h"
#include "platform/win32/win_ansi_code_page.h"
#include "platform/win32/system_clock.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/file_helpers.h"
#include "platform/win32/win_data_protection.h"
#include "platform/win32/win_file_dialogs.h"
#include "platform/win32/win_file_store.h"
#include "platform/win32/win_sound.h"
#include "core/execution/error_report.h"
#include "core/lists/item_list.h"
#include "core/config/app_settings.h"
#include "core/config/text_table.h"
#include "ui/shell/app_companions.h"
#include "ui/shell/hand_over.h"
#include "ui/shell/main_window.h"
#include "ui/shell/message_box_prompter.h"

namespace {

// The one argument string: everything after the program name.
std::string commandArgument() {
    const char* line = GetCommandLineA();
    bool quoted = false;
    for (; *line; ++line) {
        if (*line == '"')
            quoted = !quoted;
        else if (!quoted && (*line == ' ' || *line == '\t'))
            break;
    }
    std::string argument = vlm::Trim(line);
    // The argument may come quoted as one word (vlm.exe "SD 0 1,30,0"), as shells and
    // shortcuts pass text with blanks.
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = vlm::Trim(argument.substr(1, argument.size() - 2));
    return argument;
}

// For the end-to-end tests only: VLM_POSTPONE_MINUTE_SECONDS makes a postpone minute 1-60
// seconds long.
int postponeMinuteSeconds() {
    char minute[8] = {};
    const DWORD n = GetEnvironmentVariableA("VLM_POSTPONE_MINUTE_SECONDS", minute, sizeof minute);
    if (n > 0 && n < sizeof minute) {
        const int seconds = std::atoi(minute);
        if (seconds >= 1 && seconds <= 60) return seconds;
    }
    return 60;
}

bool isDialog(HWND window) {
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    return std::string(cls) == "#32770";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // One Velmora per program file: a later start hands its command line to the running copy
    // and ends, before it reads or writes any file.
    const std::string argument = commandArgument();
    vlm::InstanceSlot instance;
    if (const std::optional<int> exitCode = vlm::HandOverToRunningCopy(instance, argument)) return *exitCode;

    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    vlm::GuardWindowLifetime();

    vlm::MessageBoxPrompter prompter;
    // Every error is shown in an information box and the program goes on.
    vlm::SetErrorHandler([&](const std::string& description) { prompter.Inform(description); });
    // A task sequence's errors come as one report, a long run of them cut short.
    vlm::SetErrorJoiner(&vlm::JoinErrorReport);

    vlm::SystemClock clock;
    vlm::Win32System system(clock, vlm::LoadText(vlm::Text::DryRunRefused));
    vlm::ProfileConfigFile config(vlm::ConfigFilePath(vlm::LoadText(vlm::Text::IniExtension)),
                                  vlm::LoadText(vlm::Text::ConfigWriteFailed));
    vlm::WinDataProtection protection;
    vlm::ProgramFlags flags;
    vlm::AppSettings settings = vlm::AppSettings::Defaults();
    vlm::RunStep([&] { settings = vlm::LoadAppSettings(config, protection); });
    vlm::WinFileStore files;
    vlm::WinFileHelpers fileHelpers;
    vlm::WinFileDialogs dialogs;
    vlm::PerEntryState perEntry;
    vlm::WinAnsiCodePage ansi;
    vlm::ListServices lists{files, prompter, config, fileHelpers, dialogs, perEntry, vlm::AppDir(), ansi};
    vlm::WinSound sound;
    vlm::AppCompanions companions(
        {config, prompter, system, clock, lists, settings, protection, [&](HWND hwnd) { prompter.SetOwner(hwnd); }},
        sound);

    vlm::MainProgram program({config, system, clock, flags, settings, prompter, companions.companions(), lists,
                              companions.registry(),
                              [&](HWND hwnd) {
                                  prompter.SetOwner(hwnd);
                                  instance.Publish(hwnd);
                              }},
                             postponeMinuteSeconds());
    vlm::MainWindow& main = program.window;
    vlm::SetErrorHandler([&](const std::string& description) { main.Report(description); });
    if (!main.Create(argument)) return 1;

    MSG msg;
    for (;;) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1) break;
        // The program ends only after its main window is gone: a quit message that another
        // program posted to this thread is not an exit (it would take the lock screen along).
        if (got == 0) {
            if (main.hwnd() && IsWindow(main.hwnd())) continue;
            break;
        }
        // Tab, Enter and Esc for the main window and for the dialogs that are not modal
        // (the reminder popups).
        HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && (root == main.hwnd() || isDialog(root)) && IsDialogMessageA(root, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
