#include "ui/security/lock_screen.h"

#include <commctrl.h>

#include "base/errors.h"
#include "platform/win32/picture_file.h"
#include "ui/security/keyboard_filter.h"
#include "ui/security/password_field.h"

namespace vlm {

namespace {
constexpr char kClassName[] = "VelmoraLock";
constexpr UINT kUnlock = WM_APP + 1;  // the right password was typed
constexpr UINT_PTR kBoxSubclass = 1;

// The lock screen goes on past what fails, without a word: a box on the locked screen would
// help nobody.
template <class Step>
void silently(Step&& step) {
    ErrorHandler previous = SetErrorHandler({});
    try {
        step();
    } catch (...) {}
    SetErrorHandler(std::move(previous));
}
}  // namespace

LockScreenForm::LockScreenForm(const LockScreenDeps& deps) : deps_(deps), state_(deps.registry, deps.desktop) {}

LockScreenForm::~LockScreenForm() {
    if (hwnd()) DestroyWindow(hwnd());
}

bool LockScreenForm::Open() {
    if (!CreateFrame({kClassName, "", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, nullptr,
                      static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))}))
        return false;
    // Every step goes on whatever the one before did: a lock with a part missing still locks.
    deps_.desktop.ToggleShowDesktop(deps_.lists.appDir);
    cover();
    ShowWindow(hwnd_, SW_SHOW);
    SetKeyboardFilter(true);
    state_.Lock();
    silently([&] {
        LockPictures pictures = LoadLockPictures(deps_.lists);
        if (pictures.paths.empty()) {
            SetTimer(hwnd_, kTmrColor, 100, nullptr);
            return;
        }
        pictures_.emplace(std::move(pictures.paths));
        SetTimer(hwnd_, kTmrPic, pictures.intervalMs, nullptr);
        showNextPicture();
    });
    SetTimer(hwnd_, kTmr, 200, nullptr);
    SetForegroundWindow(hwnd_);
    SetFocus(item(kPasswordBoxId));
    return true;
}

void LockScreenForm::OnCreate() {
    HWND box = makeControl(WC_EDITA, "", ES_AUTOHSCROLL | ES_PASSWORD, kPasswordBoxId, WS_EX_CLIENTEDGE);
    ProtectPasswordField(box);
    SetWindowSubclass(box, &LockScreenForm::BoxProc, kBoxSubclass, reinterpret_cast<DWORD_PTR>(this));
}

std::optional<SIZE> LockScreenForm::Layout() {
    // The password box in the middle of the screen; its spot is where it is.
    const int width = S(200), height = textSize("").cy + S(8);
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
              top = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    place(kPasswordBoxId, left, top, width, height);
    hotSpot_ = {left, top, left + width, top + height};
    return std::nullopt;
}

void LockScreenForm::cover() {
    // The whole screen, also after its size changed; above every other top-most window.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    RECT r;
    GetWindowRect(hwnd_, &r);
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    const bool resized = r.left != 0 || r.top != 0 || r.right != w || r.bottom != h;
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, w, h, SWP_NOACTIVATE | (resized ? 0 : SWP_NOMOVE | SWP_NOSIZE));
    if (resized) {
        Layout();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void LockScreenForm::showNextPicture() {
    // A picture that cannot be read leaves the last one up; the show moves on all the same.
    if (!pictures_ || pictures_->empty()) return;
    if (ScopedBitmap next = LoadPictureFile(pictures_->Next())) {
        picture_ = std::move(next);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void LockScreenForm::OnTimer(UINT_PTR id) {
    switch (id) {
        case kTmr: cover(); break;
        case kTmrColor: {
            const std::uint32_t colour = colours_.Tick();
            background_ = RGB(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
            InvalidateRect(hwnd_, nullptr, FALSE);
            break;
        }
        case kTmrPic: showNextPicture(); break;
    }
}

void LockScreenForm::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT client;
    GetClientRect(hwnd_, &client);
    BITMAP info{};
    if (picture_ && GetObjectA(picture_.get(), sizeof info, &info)) {
        ScopedMemoryDc memory(CreateCompatibleDC(dc));
        ScopedSelect selected(memory.get(), picture_.get());
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    } else {
        ScopedBrush brush(CreateSolidBrush(background_));
        FillRect(dc, &ps.rcPaint, brush.get());
    }
    EndPaint(hwnd_, &ps);
}

void LockScreenForm::onMouseMove(POINT pt) {
    // Over the spot the password box shows; anywhere else it hides and takes no keys.
    HWND box = item(kPasswordBoxId);
    const bool over = PtInRect(&hotSpot_, pt) != FALSE;
    if (over == (IsWindowVisible(box) != FALSE)) return;
    if (!over && GetFocus() == box) SetFocus(hwnd_);
    ShowWindow(box, over ? SW_SHOWNA : SW_HIDE);
}

void LockScreenForm::checkPassword() {
    if (deps_.store.Matches(StoredPassword::Lock, ReadPasswordField(item(kPasswordBoxId)))) {
        PostMessageA(hwnd_, kUnlock, 0, 0);
        return;
    }
    // A wrong password: nothing to see. The check took long enough for Windows to drop the
    // keyboard filter, so it is put in place again.
    SetKeyboardFilter(true);
}

LRESULT CALLBACK LockScreenForm::BoxProc(HWND box, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<LockScreenForm*>(data);
    if (msg == WM_KEYDOWN && wp == VK_RETURN) {
        RunStep([&] { self->checkPassword(); });
        return 0;
    }
    if (msg == WM_CHAR && wp == '\r') return 0;  // no beep
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(box, &LockScreenForm::BoxProc, kBoxSubclass);
    return DefSubclassProc(box, msg, wp, lp);
}

void LockScreenForm::OnDestroy() {
    for (UINT_PTR id : {kTmr, kTmrColor, kTmrPic}) KillTimer(hwnd_, id);
    SetKeyboardFilter(false);
    deps_.desktop.ToggleShowDesktop(deps_.lists.appDir);
    state_.Unlock();
}

std::optional<LRESULT> LockScreenForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: paint(); return 0;
        case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
        case WM_MOUSEMOVE: onMouseMove({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}); return 0;
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == SC_CLOSE || (wp & 0xFFF0) == SC_MINIMIZE) return 0;
            return std::nullopt;
        case kUnlock: DestroyWindow(hwnd_); return 0;
    }
    return std::nullopt;
}

// --- AppLockScreen -------------------------------------------------------------------------

bool AppLockScreen::Shown() { return form_ && form_->hwnd(); }

void AppLockScreen::Show() {
    if (Shown()) return;  // one lock screen at a time
    form_ = std::make_unique<LockScreenForm>(deps_);
    if (!form_->Open()) form_.reset();
}

HWND AppLockScreen::Handle() { return Shown() ? form_->hwnd() : nullptr; }

void AppLockScreen::Close() {
    // Destroyed while the object still hears it, so that the desktop is put back.
    if (Shown()) DestroyWindow(form_->hwnd());
    form_.reset();
}

void AppLockScreen::RestoreLeftovers() {
    if (!Shown()) LockDesktopState(deps_.registry, deps_.desktop).RestoreLeftovers();
}

}  // namespace vlm
