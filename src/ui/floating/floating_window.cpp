#include "ui/floating/floating_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "base/errors.h"
#include "core/config/text_table.h"
#include "core/lists/file_dialog.h"
#include "resources/resource_ids.h"
#include "ui/common/dpi.h"

namespace vlm {

namespace {

constexpr char kClassName[] = "VelmoraFloating";
constexpr char kFontFace[] = "Tahoma";

// Tools of the tooltip: the grip, then the rest of the window.
enum : UINT_PTR { kTipGrip = 1, kTipClock = 2 };

RECT toRect(const Rect& r, UINT dpi) {
    return {TwipsToPixels(r.left, dpi), TwipsToPixels(r.top, dpi), TwipsToPixels(r.left + r.width, dpi),
            TwipsToPixels(r.top + r.height, dpi)};
}

bool keyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

void fill(HDC dc, const RECT& r, COLORREF color) {
    SetBkColor(dc, color);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

}  // namespace

FrmSx::FrmSx(ConfigFile& config, Clock& clock, FileDialogs& dialogs)
    : config_(config), clock_(clock), dialogs_(dialogs) {
    customColors_.fill(RGB(255, 255, 255));
}

FrmSx::~FrmSx() = default;

void FrmSx::Create(HWND owner, FloatingHost& host) {
    owner_ = owner;
    host_ = &host;
    settings_ = LoadFloatingSettings(config_, static_cast<int>(GetSysColor(COLOR_BTNFACE)));
    // Not owned by the main window: a minimised or hidden main window must not take it along.
    if (!CreateFrame({kClassName, LoadText(Text::FloatingWindowSection), WS_POPUP, WS_EX_TOOLWINDOW, nullptr, nullptr,
                      nullptr, CS_DBLCLKS}))
        return;
    moveTo(settings_.window, true);
    if (settings_.enabled) Show(true);
    frmSxShengXiao();
}

void FrmSx::OnCreate() {
    text_ = ClockTextAt(clock_.Local());
    tip_.reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_BALLOON | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleA(nullptr), nullptr));
    if (!tip_) return;
    SendMessageA(tip_.get(), TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
    // The grip's tool comes first: the tooltip takes the first tool under the pointer.
    const std::string gripText = LoadText(Text::TipResizeFloating);
    for (UINT_PTR id : {kTipGrip, kTipClock}) {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        // No TTF_SUBCLASS: the window relays the pointer itself (OnMessage). A subclass
        // would put the tooltip's lookup in front of every message, each second's included.
        tool.uFlags = 0;
        tool.hwnd = hwnd_;
        tool.uId = id;
        // The clock's tip is asked for when it shows, not set every second.
        tool.lpszText = id == kTipGrip ? const_cast<char*>(gripText.c_str()) : LPSTR_TEXTCALLBACKA;
        SendMessageA(tip_.get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

int FrmSx::screenWidth() const { return PixelsToTwips(GetSystemMetrics(SM_CXSCREEN), dpi()); }
int FrmSx::screenHeight() const { return PixelsToTwips(GetSystemMetrics(SM_CYSCREEN), dpi()); }

Rect FrmSx::windowTwips() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    auto tw = [&](int px) { return PixelsToTwips(px, dpi()); };
    return {tw(r.left), tw(r.top), tw(r.right - r.left), tw(r.bottom - r.top)};
}

void FrmSx::moveTo(const Rect& w, bool size) {
    const RECT r = toRect(w, dpi());
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (size ? 0 : SWP_NOSIZE));
}

// --- The interface the main window calls ----------------------------------------------------

void FrmSx::Show(bool show) {
    settings_.enabled = show;
    if (!hwnd_) return;
    pointedHidden_ = false;
    setTimer(kTm4, 100, false);
    ShowWindow(hwnd_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    setTimer(kTm2, 100, show && settings_.autoHide);
}

bool FrmSx::Visible() { return hwnd_ && IsWindowVisible(hwnd_); }

void FrmSx::Close() {
    if (!hwnd_) return;
    ShowWindow(hwnd_, SW_HIDE);
    settings_.window = windowTwips();
    RunStep([&] { SaveFloatingSettings(config_, settings_); });
    DestroyWindow(hwnd_);
}

bool FrmSx::ShowsTrafficLight() { return settings_.mode == FloatingMode::TrafficLight; }

void FrmSx::SetTrafficLight(int iconId) {
    if (iconId == trafficIcon_) return;
    trafficIcon_ = iconId;
    if (hwnd_ && image_ == FloatingDisplay::Image::TrafficLight) {
        const RECT inner = toRect(layout_.inner, dpi());
        InvalidateRect(hwnd_, &inner, FALSE);
    }
}

void FrmSx::SetTopmost(bool onTop) {
    if (!hwnd_) return;
    SetForegroundWindow(hwnd_);
    SetWindowPos(hwnd_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FrmSx::SetOpacity(int alpha) {
    if (!hwnd_) return;
    const LONG_PTR ex = GetWindowLongPtrA(hwnd_, GWL_EXSTYLE);
    if (alpha >= 255) {
        SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
        return;
    }
    SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), LWA_ALPHA);
}

void FrmSx::RestoreDefaults() {
    settings_ = DefaultFloatingSettings(static_cast<int>(GetSysColor(COLOR_BTNFACE)));
    if (!hwnd_) return;
    moveTo(settings_.window, true);
    Show(settings_.enabled);
    frmSxShengXiao();
}

FloatingMenuState FrmSx::MenuState(bool coloursEnabled) { return FloatingMenuFor(settings_, coloursEnabled); }

void FrmSx::MenuCommand(int item) {
    const FloatingCommandResult result = ApplyFloatingCommand(settings_, item);
    switch (result.dialog) {
        case FloatingDialog::FrameColor: chooseColor(settings_.frameColor); break;
        case FloatingDialog::BackColor: chooseColor(settings_.backColor); break;
        case FloatingDialog::FontColor: chooseColor(settings_.fontColor); break;
        case FloatingDialog::Picture: choosePicture(); break;
        case FloatingDialog::None: break;
    }
    if (result.apply) frmSxShengXiao();
}

void FrmSx::ChooseEdge(ScreenEdge edge) { ChooseFloatingEdge(settings_, edge); }

void FrmSx::chooseColor(int& color) {
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = hwnd_;
    cc.rgbResult = static_cast<COLORREF>(color);
    // The custom colours stay for the session.
    cc.lpCustColors = customColors_.data();
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (ChooseColorA(&cc)) color = static_cast<int>(cc.rgbResult);
}

void FrmSx::choosePicture() {
    const FileDialogResult chosen = ShowFileDialog(dialogs_, reinterpret_cast<WindowHandle>(owner_),
                                                   FileDialogMode::Open, LoadText(Text::ImageFileFilter), true);
    if (chosen.ok && !chosen.paths.empty()) settings_.picture = chosen.paths.front();
}

// --- Display ----------------------------------------------------------------------------------

void FrmSx::frmSxShengXiao() {
    if (!hwnd_) return;
    SetTopmost(settings_.onTop);
    setTimer(kTm2, 100, settings_.autoHide && Visible());
    setFlash(false);
    if (settings_.autoHide) {
        SetTopmost(true);
    } else {
        const Rect w = windowTwips();
        const Rect placed = PlaceOnApply(settings_, w, screenWidth(), screenHeight());
        if (!(placed == w)) moveTo(placed, false);
    }
    display_ = DisplayFor(settings_.mode);
    if (!display_.shaped) SetWindowRgn(hwnd_, nullptr, TRUE);
    if (display_.image != FloatingDisplay::Image::Unchanged) image_ = display_.image;
    if (display_.image == FloatingDisplay::Image::TrafficLight) trafficIcon_ = IDI_LIGHT_1;
    if (display_.image == FloatingDisplay::Image::Picture) picture_.Load(settings_.picture);
    layout();
}

std::optional<SIZE> FrmSx::Layout() {
    layout();
    return std::nullopt;
}

void FrmSx::layout() {
    RECT client;
    GetClientRect(hwnd_, &client);
    const UINT d = dpi();
    layout_ = LayoutFloating(PixelsToTwips(client.right, d), PixelsToTwips(client.bottom, d), settings_.noBorder);
    if (layout_.fontPoints != fontPoints_ || d != fontDpi_) {
        fontPoints_ = layout_.fontPoints;
        fontDpi_ = d;
        HFONT font = CreateFontA(-MulDiv(fontPoints_, static_cast<int>(d), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_SWISS, kFontFace);
        // Measuring and the shape's path use a memory context of their own, with the font
        // selected once: no window context fetched each second.
        if (!measureDc_) measureDc_.reset(CreateCompatibleDC(nullptr));
        SelectObject(measureDc_.get(), font);
        SetBkMode(measureDc_.get(), TRANSPARENT);
        clockFont_.reset(font);
    }
    // The traffic light's pictures at the size they are shown.
    const RECT inner = toRect(layout_.inner, d);
    for (int i = 0; i < 3; ++i)
        lights_[static_cast<size_t>(i)].reset(static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_LIGHT_1 + i), IMAGE_ICON,
                       std::max(1L, inner.right - inner.left), std::max(1L, inner.bottom - inner.top), 0)));
    measureTime();
    if (tip_) {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = hwnd_;
        tool.uId = kTipGrip;
        tool.rect = toRect(layout_.grip, d);
        SendMessageA(tip_.get(), TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
        tool.uId = kTipClock;
        tool.rect = client;
        SendMessageA(tip_.get(), TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    if (display_.shaped) shape();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FrmSx::measureTime() {
    if (!measureDc_) return;
    HDC dc = measureDc_.get();
    SIZE date{}, time{};
    GetTextExtentPoint32A(dc, text_.date.c_str(), static_cast<int>(text_.date.size()), &date);
    GetTextExtentPoint32A(dc, text_.time.c_str(), static_cast<int>(text_.time.size()), &time);
    lineHeight_ = time.cy;
    RECT client;
    GetClientRect(hwnd_, &client);
    const int w = std::max(date.cx, time.cx), h = 2 * lineHeight_;
    const int left = (client.right - w) / 2, top = (client.bottom - h) / 2;
    timeRect_ = {left, top, left + w, top + h};
}

void FrmSx::shape() {
    if (!measureDc_) return;
    HDC dc = measureDc_.get();
    BeginPath(dc);
    TextOutA(dc, timeRect_.left, timeRect_.top, text_.date.c_str(), static_cast<int>(text_.date.size()));
    TextOutA(dc, timeRect_.left, timeRect_.top + lineHeight_, text_.time.c_str(), static_cast<int>(text_.time.size()));
    EndPath(dc);
    ScopedRegion region(PathToRegion(dc));
    // The window owns the region from here on.
    if (region && SetWindowRgn(hwnd_, region.get(), TRUE)) region.release();
}

void FrmSx::clockTick() {
    const LocalTime now = clock_.Local();
    const ClockText text = ClockTextAt(now);
    // Only what changed: the time line (both lines when the date changed), and the shape
    // only for a new text.
    if (text != text_) {
        const bool newDate = text.date != text_.date;
        RECT changed = timeRect_;
        text_ = text;
        measureTime();
        UnionRect(&changed, &changed, &timeRect_);
        if (!newDate) changed.top = std::min(changed.bottom, timeRect_.top + lineHeight_);
        if (display_.time) InvalidateRect(hwnd_, &changed, FALSE);
        if (display_.shaped) shape();
    }
    // Next just after the coming second.
    setTimer(kTm, static_cast<UINT>(1000 - now.millisecond + 10), true);
}

void FrmSx::setFlash(bool shown) {
    if (shown == flash_) return;
    flash_ = shown;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FrmSx::setTimer(UINT_PTR id, UINT ms, bool on) {
    if (on)
        SetTimer(hwnd_, id, ms, nullptr);
    else
        KillTimer(hwnd_, id);
}

void FrmSx::paint(HDC dc, const RECT& area) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const RECT inner = toRect(layout_.inner, dpi());
    fill(dc, client, static_cast<COLORREF>(settings_.frameColor));
    fill(dc, inner, static_cast<COLORREF>(settings_.backColor));
    if (image_ == FloatingDisplay::Image::TrafficLight) {
        HICON light = lights_[static_cast<size_t>(std::clamp(trafficIcon_ - IDI_LIGHT_1, 0, 2))].get();
        if (light)
            DrawIconEx(dc, inner.left, inner.top, light, inner.right - inner.left, inner.bottom - inner.top, 0, nullptr,
                       DI_NORMAL);
    } else if (image_ == FloatingDisplay::Image::Picture) {
        picture_.Draw(dc, inner);
    }
    if (!settings_.noBorder) {
        ScopedBrush frame(CreateSolidBrush(RGB(0, 0, 0)));
        FrameRect(dc, &inner, frame.get());
    }
    if (display_.time) {
        const auto font = static_cast<COLORREF>(settings_.fontColor);
        if (display_.timeOpaque) fill(dc, timeRect_, font);
        ScopedSelect selected(dc, clockFont_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, font);
        TextOutA(dc, timeRect_.left, timeRect_.top, text_.date.c_str(), static_cast<int>(text_.date.size()));
        TextOutA(dc, timeRect_.left, timeRect_.top + lineHeight_, text_.time.c_str(),
                 static_cast<int>(text_.time.size()));
    }
    if (flash_) fill(dc, area, RGB(0, 0, 0));
}

// --- Mouse and timers ----------------------------------------------------------------------

bool FrmSx::inGrip(POINT p) const {
    const RECT grip = toRect(layout_.grip, dpi());
    return PtInRect(&grip, p) != FALSE;
}

void FrmSx::onButtonDown(POINT p) {
    if (inGrip(p)) {
        gripping_ = true;
        SetCapture(hwnd_);
        return;
    }
    // The body drags the window as a title bar would.
    ReleaseCapture();
    SendMessageA(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void FrmSx::onMouseMove(WPARAM keys, POINT p) {
    const bool button = (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
    if (gripping_ && (keys & MK_LBUTTON)) {
        const RECT grip = toRect(layout_.grip, dpi());
        Rect w = windowTwips();
        w.width = GripResize(w.width, PixelsToTwips(p.x - grip.left, dpi()));
        w.height = GripResize(w.height, PixelsToTwips(p.y - grip.top, dpi()));
        if (!(w == windowTwips())) moveTo(w, true);
    }
    if (HideWhenPointed(settings_.hideWhenPointed, button,
                        keyDown(VK_SHIFT) || keyDown(VK_CONTROL) || keyDown(VK_MENU))) {
        pointedHidden_ = true;
        ShowWindow(hwnd_, SW_HIDE);
        setTimer(kTm4, 100, true);
    } else {
        pointedHidden_ = false;
        setTimer(kTm4, 100, false);
    }
}

void FrmSx::pointedTick() {
    POINT pt;
    GetCursorPos(&pt);
    auto tw = [&](int px) { return PixelsToTwips(px, dpi()); };
    switch (WatchPointer(settings_, Visible(), windowTwips(), tw(pt.x), tw(pt.y))) {
        case PointedWatch::Stop:
            pointedHidden_ = false;
            setTimer(kTm4, 100, false);
            break;
        case PointedWatch::Show: ShowWindow(hwnd_, SW_SHOWNOACTIVATE); break;
        case PointedWatch::Wait: break;
    }
}

void FrmSx::autoHideTick() {
    POINT pt;
    GetCursorPos(&pt);
    const Rect w = windowTwips();
    auto tw = [&](int px) { return PixelsToTwips(px, dpi()); };
    const FloatingAutoHideStep step = FloatingAutoHideTick(settings_, w, tw(pt.x), tw(pt.y), pointedHidden_,
                                                           clock_.Local().second, screenWidth(), screenHeight());
    if (!(step.window == w)) moveTo(step.window, false);
    setFlash(step.flash);
}

void FrmSx::OnTimer(UINT_PTR id) {
    switch (id) {
        case kTm: clockTick(); break;
        case kTm2: autoHideTick(); break;
        case kTm4: pointedTick(); break;
    }
}

void FrmSx::OnDestroy() {
    for (UINT_PTR id : {kTm, kTm2, kTm4}) KillTimer(hwnd_, id);
    tip_.reset();
}

std::optional<LRESULT> FrmSx::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    if (tip_ && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
        const DWORD at = GetMessagePos();
        MSG relayed{hwnd_, msg, wp, lp, static_cast<DWORD>(GetMessageTime()),
                    {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))}};
        SendMessageA(tip_.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            // Drawn off screen and copied once: no flicker, and only the changed part.
            const RECT& r = ps.rcPaint;
            RECT client;
            GetClientRect(hwnd_, &client);
            const SIZE size{client.right, client.bottom};
            if (r.right > r.left && r.bottom > r.top && size.cx > 0 && size.cy > 0) {
                if (!paintDc_) paintDc_.reset(CreateCompatibleDC(dc));
                if (size.cx != paintSize_.cx || size.cy != paintSize_.cy) {
                    ScopedBitmap bitmap(CreateCompatibleBitmap(dc, size.cx, size.cy));
                    SelectObject(paintDc_.get(), bitmap.get());
                    paintBitmap_ = std::move(bitmap);  // the one before, no longer selected, goes
                    paintSize_ = size;
                }
                HDC memory = paintDc_.get();
                IntersectClipRect(memory, r.left, r.top, r.right, r.bottom);
                paint(memory, r);
                SelectClipRgn(memory, nullptr);
                BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
            }
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_SIZE: layout(); return 0;
        case WM_NOTIFY: {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
            if (info->hdr.code != TTN_GETDISPINFOA || info->hdr.idFrom != kTipClock) return std::nullopt;
            const LocalTime now = clock_.Local();
            tipText_ = ClockTip(now, host_ ? host_->RunningTimeLeft() : std::nullopt);
            info->lpszText = tipText_.data();
            return 0;
        }
        case WM_SHOWWINDOW:
            // A hidden window updates nothing.
            if (wp)
                clockTick();
            else
                setTimer(kTm, 0, false);
            return std::nullopt;
        case WM_LBUTTONDOWN: onButtonDown(p); return 0;
        case WM_LBUTTONUP:
            if (gripping_) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED: gripping_ = false; return 0;
        case WM_MOUSEMOVE: onMouseMove(wp, p); return 0;
        case WM_LBUTTONDBLCLK:
            if (host_) host_->ToggleMainWindow();
            return 0;
        case WM_RBUTTONUP:
            if (host_) host_->PopupMainMenu();
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lp) == HTCLIENT) {
                POINT c;
                GetCursorPos(&c);
                ScreenToClient(hwnd_, &c);
                SetCursor(LoadCursor(nullptr, inGrip(c) ? IDC_SIZENWSE : IDC_ARROW));
                return TRUE;
            }
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vlm
