#include "ui/security/lock_screen.h"

#include <commctrl.h>

#include "base/errors.h"
#include "platform/win32/picture_file.h"
#include "ui/security/keyboard_filter.h"
#include "ui/security/password_field.h"

namespace vlm {

namespace {
constexpr char kClassName[] = "VelmoraLock";
// Posted by the password check when it has an answer; the answer itself is only taken from
// the check, so the message alone, from anywhere, decides nothing.
constexpr UINT kCheckDone = WM_APP + 1;
constexpr UINT kTakeForeground = WM_APP + 2;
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
    if (hwnd()) close();
    if (checker_.joinable()) checker_.join();  // it posts to a window that is gone: harmless
}

bool LockScreenForm::Open() {
    if (deps_.store.Damaged(StoredPassword::Lock)) {
        ReportError(PasswordStore::DamagedMessage(StoredPassword::Lock));
        return false;
    }
    if (!CreateFrame({kClassName, "", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, nullptr,
                      static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))}))
        return false;
    // Every step goes on whatever the one before did: a lock with a part missing still locks.
    filter_.Start();
    deps_.desktop.ToggleShowDesktop(deps_.lists.appDir);
    cover();
    ShowWindow(hwnd_, SW_SHOW);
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
    takeForeground();
    SetFocus(item(kPasswordBoxId));
    return true;
}

void LockScreenForm::OnCreate() {
    HWND box = makeControl(WC_EDITA, "", ES_AUTOHSCROLL | ES_PASSWORD, kPasswordBoxId, WS_EX_CLIENTEDGE);
    MaskPasswordField(box);
    subclass(box, kBoxSubclass, &PasswordFieldFilter);
}

std::optional<SIZE> LockScreenForm::Layout() {
    // The password box in the middle of the primary monitor; its spot is where it is.
    const int width = S(200), height = textSize("").cy + S(8);
    const int left = placement_.boxCentreX - width / 2, top = placement_.boxCentreY - height / 2;
    place(kPasswordBoxId, left, top, width, height);
    hotSpot_ = {left, top, left + width, top + height};
    return std::nullopt;
}

void LockScreenForm::cover() {
    // Every monitor, also after one was added or the sizes changed; above every other
    // top-most window; the pointer kept on it.
    const LockPlacement placed = PlaceLockScreen(deps_.desktop.VirtualScreen(), deps_.desktop.PrimaryScreen());
    const ScreenRect& w = placed.window;
    RECT r;
    GetWindowRect(hwnd_, &r);
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    const bool resized = r.left != w.left || r.top != w.top || r.right - r.left != w.width ||
                         r.bottom - r.top != w.height || placed.boxCentreX != placement_.boxCentreX ||
                         placed.boxCentreY != placement_.boxCentreY;
    placement_ = placed;
    SetWindowPos(hwnd_, HWND_TOPMOST, w.left, w.top, w.width, w.height,
                 SWP_NOACTIVATE | (resized ? 0 : SWP_NOMOVE | SWP_NOSIZE));
    if (resized) {
        Layout();
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    const RECT clip{w.left, w.top, w.left + w.width, w.top + w.height};
    ClipCursor(&clip);
}

void LockScreenForm::takeForeground() {
    // The lock's own windows (the pre-task reminder it owns) may have the keyboard.
    HWND foreground = GetForegroundWindow();
    if (foreground == hwnd_ || (foreground && GetAncestor(foreground, GA_ROOTOWNER) == hwnd_)) return;
    SetForegroundWindow(hwnd_);
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND box = item(kPasswordBoxId);
    SetFocus(IsWindowVisible(box) ? box : hwnd_);
}

void LockScreenForm::showNextPicture() {
    // A picture that cannot be read leaves the last one up; the show moves on all the same.
    // When none of the list can be shown, the colours cycle instead.
    if (!pictures_ || pictures_->empty()) return;
    const std::string& path = pictures_->Next();
    ScopedBitmap next = LoadPictureFile(path);
    if (next) {
        picture_ = std::move(next);
        metafile_.Clear();
    } else if (metafile_.Load(path)) {
        picture_.reset();
    } else {
        if (++unreadable_ >= pictures_->size() && !picture_ && metafile_.Empty()) {
            KillTimer(hwnd_, kTmrPic);
            SetTimer(hwnd_, kTmrColor, 100, nullptr);
        }
        return;
    }
    unreadable_ = 0;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void LockScreenForm::OnTimer(UINT_PTR id) {
    switch (id) {
        case kTmr:
            cover();
            takeForeground();
            break;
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
    } else if (!metafile_.Empty()) {
        // A metafile draws only what it holds: the rest black, as behind a bitmap.
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        metafile_.Draw(dc, client);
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
    // The slow hash runs beside the window, which goes on covering and taking the keyboard
    // back; one check at a time.
    if (check_.valid()) return;
    if (checker_.joinable()) checker_.join();  // the last check, over
    HWND window = hwnd_;
    PasswordStore* store = &deps_.store;
    std::promise<bool> answer;
    check_ = answer.get_future();
    // The answer is in place before the window hears of it.
    checker_ = std::thread([window, store, typed = ReadPasswordField(item(kPasswordBoxId)),
                            answer = std::move(answer)]() mutable {
        answer.set_value(store->Matches(StoredPassword::Lock, typed));
        PostMessageA(window, kCheckDone, 0, 0);
    });
}

void LockScreenForm::onCheckDone() {
    if (!check_.valid() || check_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    const bool right = check_.get();
    if (!right) return;  // a wrong password: nothing to see
    close();
    if (deps_.unlocked) deps_.unlocked();
}

void LockScreenForm::close() {
    closing_ = true;
    DestroyWindow(hwnd_);
}

void LockScreenForm::CloseForSessionEnd() {
    if (hwnd_) close();
}

std::optional<LRESULT> LockScreenForm::OnControlMessage(UINT_PTR, HWND, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_KEYDOWN && wp == VK_RETURN) {
        checkPassword();
        return 0;
    }
    if (msg == WM_CHAR && wp == '\r') return 0;  // no beep
    return std::nullopt;
}

void LockScreenForm::OnDestroy() {
    // Only this object ends the lock; a destroy message from anywhere else changes nothing.
    if (!closing_) return;
    for (UINT_PTR id : {kTmr, kTmrColor, kTmrPic}) KillTimer(hwnd_, id);
    ClipCursor(nullptr);
    filter_.Stop();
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
        case WM_DISPLAYCHANGE: cover(); return 0;
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) PostMessageA(hwnd_, kTakeForeground, 0, 0);
            return std::nullopt;
        case WM_ACTIVATEAPP:
            if (!wp) PostMessageA(hwnd_, kTakeForeground, 0, 0);
            return std::nullopt;
        case kTakeForeground: takeForeground(); return 0;
        case kCheckDone: onCheckDone(); return 0;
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

void AppLockScreen::CloseForSessionEnd() {
    // Destroyed while the object still hears it, so that the desktop is put back.
    if (Shown()) form_->CloseForSessionEnd();
    form_.reset();
}

void AppLockScreen::RestoreLeftovers() {
    if (!Shown()) LockDesktopState(deps_.registry, deps_.desktop).RestoreLeftovers();
}

}  // namespace vlm
