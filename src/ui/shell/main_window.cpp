#include "ui/shell/main_window.h"

#include "resources/resource_ids.h"
#include "shell/config_store.h"
#include "ui/common/dpi.h"

namespace vlm {

namespace {
constexpr char kClassName[] = "VelmoraMain";
constexpr int kWidth96 = 520, kHeight96 = 420;
}  // namespace

MainWindow::MainWindow(ConfigFile& config) : config_(config) {}

bool MainWindow::Create(int showCommand) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_VELMORA));
    RegisterClassOnce(kClassName, icon, GetSysColorBrush(COLOR_BTNFACE));
    // Fixed size, no maximise box.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    if (!CreateWindowExA(0, kClassName, VLM_PRODUCT_NAME, style, CW_USEDEFAULT, CW_USEDEFAULT, kWidth96,
                         kHeight96, nullptr, nullptr, GetModuleHandleA(nullptr), this))
        return false;
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    return true;
}

void MainWindow::onCreate() {
    WriteNote(config_);
    const UINT dpi = WindowDpi(hwnd_);
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    // Stored in twips; the default centres the window.
    int left = TwipsToPixels(ReadInt(config_, ConfigKey::MainLeft, PixelsToTwips(screenW / 2 - w / 2, dpi)), dpi);
    int top = TwipsToPixels(ReadInt(config_, ConfigKey::MainTop, PixelsToTwips(screenH / 2 - h / 2, dpi)), dpi);
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    LoadScheduleFields(config_, fields_);
}

void MainWindow::saveMain() {
    const UINT dpi = WindowDpi(hwnd_);
    RECT r;
    GetWindowRect(hwnd_, &r);
    WriteInt(config_, ConfigKey::MainLeft, PixelsToTwips(r.left, dpi));
    WriteInt(config_, ConfigKey::MainTop, PixelsToTwips(r.top, dpi));
    SaveScheduleFields(config_, fields_);
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            onCreate();
            return 0;
        case WM_CLOSE:
            WriteNote(config_);
            ShowWindow(hwnd_, SW_HIDE);
            saveMain();
            DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return Default(msg, wp, lp);
}

}  // namespace vlm
