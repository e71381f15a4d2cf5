#include "ui/common/window.h"

#include <commctrl.h>

#include <algorithm>

#include "base/errors.h"
#include "platform/win32/scoped.h"
#include "ui/common/dpi.h"

namespace vlm {

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

Window::~Window() {
    if (hwnd_) {
        // The object goes first: no message may reach it any more.
        HWND hwnd = hwnd_;
        detach();
        DestroyWindow(hwnd);
    }
}

void Window::attach(HWND hwnd) {
    hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, isDialog_ ? DWLP_USER : GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Window::detach() {
    if (hwnd_) SetWindowLongPtrA(hwnd_, isDialog_ ? DWLP_USER : GWLP_USERDATA, 0);
    hwnd_ = nullptr;
}

bool Window::CreateFrame(const FrameArgs& args) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    if (!GetClassInfoExA(instance, args.className, &wc)) {
        wc.cbSize = sizeof wc;
        wc.style = args.classStyle;
        wc.lpfnWndProc = &Window::FrameProc;
        wc.hInstance = instance;
        wc.hIcon = args.icon;
        wc.hIconSm = args.icon;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = args.background ? args.background : GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = args.className;
        if (!RegisterClassExA(&wc)) return false;
    }
    return CreateWindowExA(args.exStyle, args.className, args.title.c_str(), args.style, CW_USEDEFAULT, CW_USEDEFAULT,
                           100, 100, args.owner, nullptr, instance, this) != nullptr;
}

namespace {
// The messages of a window's making and ending come from the system, sent on the window's
// own thread; the same from another thread or posted is forged.
bool lifetimeMessage(UINT msg) {
    return msg == WM_NCCREATE || msg == WM_CREATE || msg == WM_DESTROY || msg == WM_NCDESTROY;
}

LRESULT CALLBACK lifetimeGuard(int code, WPARAM wp, LPARAM lp) {
    auto* msg = reinterpret_cast<MSG*>(lp);
    if (code == HC_ACTION && msg && lifetimeMessage(msg->message)) msg->message = WM_NULL;
    return CallNextHookEx(nullptr, code, wp, lp);
}
}  // namespace

void GuardWindowLifetime() {
    // Every message taken from this thread's queue passes the guard, in the program's own
    // loops and in the system's (message boxes, modal dialogs). For the program's lifetime.
    SetWindowsHookExA(WH_GETMESSAGE, &lifetimeGuard, nullptr, GetCurrentThreadId());
}

LRESULT CALLBACK Window::FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (lifetimeMessage(msg) && (InSendMessageEx(nullptr) & ISMEX_SEND)) return 0;
    Window* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
        self->attach(hwnd);
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
    std::optional<LRESULT> result = self->dispatch(msg, wp, lp);
    if (msg == WM_NCDESTROY) self->detach();
    return result ? *result : DefWindowProcA(hwnd, msg, wp, lp);
}

void Window::subclass(HWND control, UINT_PTR id, ControlFilter filter) {
    if (filter) filters_.emplace_back(control, filter);
    SetWindowSubclass(control, &Window::SubclassProc, id, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Window::SubclassProc(HWND control, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data) {
    auto* self = reinterpret_cast<Window*>(data);
    // The filter first, and to the end: ~Window lets go of the object before it destroys the
    // window, and the controls' last messages come after that, while the filters still stand.
    const auto isThis = [control](const auto& f) { return f.first == control; };
    auto filter = std::find_if(self->filters_.begin(), self->filters_.end(), isThis);
    if (filter != self->filters_.end()) msg = filter->second(msg);
    // A window being destroyed has let go of its object: its controls go on alone.
    std::optional<LRESULT> result = self->hwnd_ ? self->dispatch(control, id, msg, wp, lp) : std::nullopt;
    if (msg == WM_NCDESTROY) {
        auto& filters = self->filters_;
        filters.erase(std::remove_if(filters.begin(), filters.end(), isThis), filters.end());
        RemoveWindowSubclass(control, &Window::SubclassProc, id);
    }
    return result ? *result : DefSubclassProc(control, msg, wp, lp);
}

std::optional<LRESULT> Window::dispatch(UINT msg, WPARAM wp, LPARAM lp) { return dispatch(nullptr, 0, msg, wp, lp); }

std::optional<LRESULT> Window::dispatch(HWND control, UINT_PTR id, UINT msg, WPARAM wp, LPARAM lp) {
    // The boundary: what a handler throws is told and stops here, never crossing into the
    // system's code.
    std::optional<LRESULT> result;
    RunStep([&] {
        if (control) {
            result = OnControlMessage(id, control, msg, wp, lp);
            return;
        }
        switch (msg) {
            case WM_CREATE:
            case WM_INITDIALOG:
                setDpi(WindowDpi(hwnd_));
                // The controls took the font as they were made (makeControl).
                OnCreate();
                relayout(nullptr);
                result = isDialog_ ? TRUE : 0;
                return;
            case WM_COMMAND:
                OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
                result = isDialog_ ? TRUE : 0;
                return;
            case WM_TIMER:
                OnTimer(wp);
                result = 0;
                return;
            case WM_DPICHANGED:
                setDpi(HIWORD(wp));
                applyFontToChildren();
                relayout(reinterpret_cast<const RECT*>(lp));
                result = isDialog_ ? TRUE : 0;
                return;
            case WM_CLOSE:
                if (isDialog_) break;  // the dialog manager turns it into Cancel
                if (OnClose()) DestroyWindow(hwnd_);
                result = isDialog_ ? TRUE : 0;
                return;
            case WM_DESTROY: OnDestroy(); break;
        }
        result = OnMessage(msg, wp, lp);
    });
    return result;
}

void Window::setDpi(UINT dpi) {
    dpi_ = dpi;
    font_.reset(CreateMessageFont(dpi));
    if (isDialog_) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

void Window::applyFontToChildren() {
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

void Window::relayout(const RECT* suggested) {
    std::optional<SIZE> client;
    {
        // Getting a device context and selecting the font for each caption measured costs
        // more than the measuring: one for the whole layout.
        ScopedWindowDc dc(hwnd_);
        ScopedSelect font(dc.get(), font_.get());
        measureDc_ = dc.get();
        struct Forget {
            HDC& dc;
            ~Forget() { dc = nullptr; }
        } forget{measureDc_};
        client = Layout();
    }
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!suggested) flags |= SWP_NOMOVE;
    int w = 0, h = 0;
    if (client) {
        const SIZE outer = WindowSizeForClient(hwnd_, client->cx, client->cy, dpi_);
        w = outer.cx;
        h = outer.cy;
    } else if (suggested) {
        w = suggested->right - suggested->left;
        h = suggested->bottom - suggested->top;
    } else {
        flags |= SWP_NOSIZE;
    }
    SetWindowPos(hwnd_, nullptr, suggested ? suggested->left : 0, suggested ? suggested->top : 0, w, h, flags);
    // The controls were moved without painting: the whole window, children included.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND Window::makeControl(const char* cls, const std::string& text, DWORD style, int id, DWORD exStyle) {
    HWND c = CreateWindowExA(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (c && font_) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return c;
}

int Window::S(int value96) const { return Scale(value96, dpi_); }

SIZE Window::textSize(const std::string& text) const {
    return measureDc_ ? CaptionExtent(measureDc_, text) : CaptionExtent(hwnd_, font_.get(), text);
}

void Window::place(HWND control, int x, int y, int w, int h) const { MoveWindow(control, x, y, w, h, FALSE); }

LRESULT Window::Default(UINT msg, WPARAM wp, LPARAM lp) { return isDialog_ ? 0 : DefWindowProcA(hwnd_, msg, wp, lp); }

}  // namespace vlm
