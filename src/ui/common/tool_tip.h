// ToolTip: balloon tooltips on the controls of one window. One object per window, created
// in the window's load step and destroyed with it.
#pragma once

#include <windows.h>

#include <string>

namespace vlm {

class ToolTip {
public:
    ToolTip();
    ~ToolTip() { Destroy(); }
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    // Creates the tooltip window owned by hwnd; balloon tips when roundRect is set.
    void Create(HWND hwnd, bool roundRect);
    // Registers a control; its text may hold "\r\n" line breaks.
    void Add(HWND control, const std::string& text, bool center = false);
    void SetText(HWND control, const std::string& text);
    void SetDelayTime(int delayTimeStyle, int time);
    void Destroy();

    HWND window() const { return tip_; }

private:
    HWND tip_ = nullptr;
    int maxWidth_;
};

}  // namespace vlm
