#include "ui/common/tool_tip.h"

#include <commctrl.h>

namespace vlm {

ToolTip::ToolTip() : maxWidth_(GetSystemMetrics(SM_CXSCREEN)) {}

void ToolTip::Create(HWND hwnd, bool roundRect) {
    Destroy();
    DWORD style = TTS_NOPREFIX | TTS_ALWAYSTIP | (roundRect ? TTS_BALLOON : 0);
    tip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, hwnd, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The screen width as maximum: tips break only at their own line breaks.
    if (tip_) SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, maxWidth_);
}

void ToolTip::Add(HWND control, const std::string& text, bool center) {
    if (!tip_ || !control) return;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS | (center ? TTF_CENTERTIP : 0);
    ti.hwnd = GetParent(control);
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    GetClientRect(control, &ti.rect);
    ti.hinst = GetModuleHandleA(nullptr);
    ti.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    SetDelayTime(TTDT_RESHOW, static_cast<int>(GetDoubleClickTime()));
}

void ToolTip::SetText(HWND control, const std::string& text) {
    if (!tip_) return;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = GetParent(control);
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.hinst = GetModuleHandleA(nullptr);
    ti.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void ToolTip::SetDelayTime(int delayTimeStyle, int time) {
    if (tip_) SendMessageA(tip_, TTM_SETDELAYTIME, static_cast<WPARAM>(delayTimeStyle), MAKELPARAM(time, 0));
}

void ToolTip::Destroy() {
    if (tip_) DestroyWindow(tip_);
    tip_ = nullptr;
}

}  // namespace vlm
