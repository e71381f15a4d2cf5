#include "ui/editors/fit_list_width.h"

#include <string>
#include <vector>

#include "ui/common/dpi.h"
#include "platform/win32/scoped.h"

namespace vlm {

int FitListWidth(HWND list) {
    ScopedWindowDc windowDc(list);
    HDC dc = windowDc.get();
    ScopedSelect font(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0) continue;
        std::vector<char> text(static_cast<size_t>(length) + 1);
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(length), &size);
        if (size.cx > widest) widest = size.cx;
    }
    // The margin keeps the last characters clear of the border, at any DPI.
    const int extent = widest + Scale(30, WindowDpi(list));
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
    return extent;
}

std::string ItemAtPoint(HWND list, int x, int y) {
    const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
    if (HIWORD(hit) != 0) return {};
    const auto index = static_cast<WPARAM>(LOWORD(hit));
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length <= 0) return {};
    std::vector<char> text(static_cast<size_t>(length) + 1);
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return std::string(text.data(), static_cast<size_t>(length));
}

}  // namespace vlm
