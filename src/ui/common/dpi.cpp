#include "ui/common/dpi.h"
#include "platform/win32/scoped.h"

namespace vlm {

namespace {
// Windows 10 1607 and later; looked up so that older systems still run.
template <class Fn>
Fn user32(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}
}  // namespace

UINT WindowDpi(HWND hwnd) {
    // GetDpiForWindow exists from Windows 10 1607 on; look it up so older systems still run.
    static auto fn = user32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (hwnd && fn) {
        UINT dpi = fn(hwnd);
        if (dpi) return dpi;
    }
    ScopedWindowDc screen(nullptr);
    UINT dpi = static_cast<UINT>(GetDeviceCaps(screen.get(), LOGPIXELSY));
    return dpi ? dpi : 96;
}

HFONT CreateMessageFont(UINT dpi) {
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    LOGFONTA lf = ncm.lfMessageFont;
    // The system gives the font for the primary screen; scale it to the window's DPI.
    lf.lfHeight = MulDiv(lf.lfHeight, static_cast<int>(dpi), static_cast<int>(WindowDpi(nullptr)));
    return CreateFontIndirectA(&lf);
}

SIZE CaptionExtent(HDC dc, const std::string& caption) {
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') shown += caption[++i];
            continue;
        }
        shown += caption[i];
    }
    SIZE size{};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    if (shown.empty()) {
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        size.cy = tm.tmHeight;
    }
    return size;
}

SIZE CaptionExtent(HWND window, HFONT font, const std::string& caption) {
    ScopedWindowDc windowDc(window);
    ScopedSelect selected(windowDc.get(), font);
    return CaptionExtent(windowDc.get(), caption);
}

SIZE WindowSizeForClient(HWND window, int clientWidth, int clientHeight, UINT dpi) {
    RECT r{0, 0, clientWidth, clientHeight};
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
    const BOOL menu = (style & WS_CHILD) == 0 && GetMenu(window) != nullptr;
    if (auto adjust = user32<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi"))
        adjust(&r, style, menu, exStyle, dpi);
    else
        AdjustWindowRectEx(&r, style, menu, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace vlm
