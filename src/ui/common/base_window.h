// One window-procedure pattern for every window of the program: the object arrives through
// lpCreateParams on WM_NCCREATE and every message is forwarded to its HandleMessage.
#pragma once

#include <windows.h>

namespace vlm {

template <class Derived>
class BaseWindow {
public:
    virtual ~BaseWindow() = default;
    HWND hwnd() const { return hwnd_; }

protected:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        Derived* self = nullptr;
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
            self = static_cast<Derived*>(cs->lpCreateParams);
            self->hwnd_ = hwnd;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<Derived*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        }
        if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
        LRESULT result = self->HandleMessage(msg, wp, lp);
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return result;
    }

    // Registers the class once per process.
    static bool RegisterClassOnce(const char* className, HICON icon, HBRUSH background) {
        WNDCLASSEXA wc{};
        if (GetClassInfoExA(GetModuleHandleA(nullptr), className, &wc)) return true;
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &BaseWindow::WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hIcon = icon;
        wc.hIconSm = icon;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        wc.lpszClassName = className;
        return RegisterClassExA(&wc) != 0;
    }

    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(hwnd_, msg, wp, lp); }

    HWND hwnd_ = nullptr;
};

}  // namespace vlm
