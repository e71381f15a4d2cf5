// Whether every caption of a window shows whole: each control's text measured in the
// control's own font against the room the control gives it, at the DPI the window was laid
// out for. The room is the usual one of the standard controls (check box glyph and gap,
// push button border, group box indent, drop-down arrow).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vlm::test {

inline std::string WithoutAccessKeys(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && ++i >= text.size()) break;
        out += text[i];
    }
    return out;
}

inline SIZE TextExtent(HWND control, const std::string& text) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

// One line per caption that does not fit: "caption: needs N, has M" (empty when all fit).
inline std::vector<std::string> CutCaptions(HWND window, UINT dpi) {
    auto at = [dpi](int px96) { return MulDiv(px96, static_cast<int>(dpi), 96); };
    std::vector<std::string> cut;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(c, cls, sizeof cls);
        const std::string kind = cls;
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(c, GWL_STYLE));
        RECT r;
        GetWindowRect(c, &r);
        const int width = r.right - r.left, height = r.bottom - r.top;
        char buffer[512] = {};
        GetWindowTextA(c, buffer, sizeof buffer);
        const std::string text = WithoutAccessKeys(buffer);
        int needed = 0, neededHeight = 0;
        std::string name = text;
        if (_stricmp(cls, "Button") == 0) {
            const SIZE extent = TextExtent(c, text);
            switch (style & BS_TYPEMASK) {
                case BS_CHECKBOX:
                case BS_AUTOCHECKBOX:
                case BS_RADIOBUTTON:
                case BS_AUTORADIOBUTTON: needed = extent.cx + at(13) + at(3); break;  // glyph and gap
                case BS_GROUPBOX: needed = extent.cx + at(12); break;                 // indent both sides
                default: needed = extent.cx + at(6); break;                           // borders
            }
            neededHeight = (style & BS_TYPEMASK) == BS_GROUPBOX ? 0 : extent.cy;
        } else if (_stricmp(cls, "Static") == 0) {
            if ((style & SS_TYPEMASK) > SS_RIGHT || text.empty()) continue;  // pictures
            const SIZE extent = TextExtent(c, text);
            needed = extent.cx;
            neededHeight = extent.cy;
            if (needed > width) {
                // A label that wraps: its lines must all show.
                RECT wrapped{0, 0, width, 0};
                HDC dc = GetDC(c);
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)));
                DrawTextA(dc, text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                SelectObject(dc, old);
                ReleaseDC(c, dc);
                if (wrapped.right <= width) needed = wrapped.right;
                neededHeight = wrapped.bottom;
            }
        } else if (_stricmp(cls, "ComboBox") == 0) {
            const int count = static_cast<int>(SendMessageA(c, CB_GETCOUNT, 0, 0));
            int widest = TextExtent(c, text).cx;
            for (int i = 0; i < count; ++i) {
                char entry[256] = {};
                if (SendMessageA(c, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof entry))
                    continue;
                SendMessageA(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
                const int w = TextExtent(c, entry).cx;
                if (w > widest) {
                    widest = w;
                    name = entry;
                }
            }
            needed = widest + at(17) + at(4);  // the arrow and the borders
        } else {
            continue;  // edit boxes and lists scroll their text
        }
        if (needed > width || neededHeight > height)
            cut.push_back("\"" + name + "\": needs " + std::to_string(needed) + "x" + std::to_string(neededHeight) +
                          ", has " + std::to_string(width) + "x" + std::to_string(height));
    }
    return cut;
}

// Lays a window out for dpi as Windows does when it moves to a screen of that DPI; the
// suggested place is the screen's top left corner, so that even a large window can be seen.
inline void ChangeDpi(HWND window, UINT dpi) {
    RECT r;
    GetWindowRect(window, &r);
    RECT suggested{0, 0, MulDiv(r.right - r.left, static_cast<int>(dpi), 96),
                   MulDiv(r.bottom - r.top, static_cast<int>(dpi), 96)};
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

}  // namespace vlm::test
