// frmLock, the lock screen: a borderless window over every monitor, on top of every other,
// showing the lock pictures one after the other or a slowly changing colour. It closes only
// when the lock password is typed into its password box (revealed when the pointer passes
// over its spot) and Enter is pressed, and the check, made on a thread of its own, finds it
// right; no message from outside closes it. While it is up, the keyboard filter holds back
// every key but those that type, the taskbars are hidden, the Task Manager is disabled, the
// screen saver cannot start and the accessibility shortcuts are off; it takes the keyboard
// back whenever another window takes it, and keeps the pointer on itself. Closing puts
// everything back as it was.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "core/lists/item_list.h"
#include "core/security/lock_screen.h"
#include "core/security/password_store.h"
#include "platform/lock_desktop.h"
#include "platform/registry.h"
#include "platform/win32/scoped.h"
#include "ui/common/picture.h"
#include "ui/common/window.h"
#include "ui/common/companions.h"
#include "ui/security/keyboard_filter.h"

namespace vlm {

struct LockScreenDeps {
    PasswordStore& store;
    Registry& registry;
    LockDesktop& desktop;
    ListServices& lists;
    // Called (on the lock's thread) after the lock closed at the right password.
    std::function<void()> unlocked;
};

class LockScreenForm : public Window {
public:
    // Timers: Tmr keeps the window over the screen, TmrColor cycles the colour, TmrPic
    // shows the next picture.
    static constexpr UINT_PTR kTmr = 1, kTmrColor = 2, kTmrPic = 3;
    static constexpr int kPasswordBoxId = 100;

    explicit LockScreenForm(const LockScreenDeps& deps);
    ~LockScreenForm() override;

    // Changes the desktop (recorded first) and shows the window; false when it could not be
    // made, or the stored lock password is damaged (said in a box).
    bool Open();
    bool CheckUnderWay() const { return check_.valid(); }
    // The end of the Windows session: closes without the password.
    void CloseForSessionEnd();

private:
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnTimer(UINT_PTR id) override;
    bool OnClose() override { return false; }  // only the password closes it
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    void cover();
    void takeForeground();
    void showNextPicture();
    void paint();
    void onMouseMove(POINT pt);
    void checkPassword();
    void onCheckDone();
    void close();
    std::optional<LRESULT> OnControlMessage(UINT_PTR id, HWND control, UINT msg, WPARAM wp, LPARAM lp) override;

    LockScreenDeps deps_;
    LockDesktopState state_;
    ColourCycle colours_;
    std::optional<PictureShow> pictures_;
    ScopedBitmap picture_;
    Picture metafile_;         // a picture the imaging component cannot read (metafiles)
    size_t unreadable_ = 0;    // pictures in a row that could not be shown
    COLORREF background_ = RGB(0, 0, 0);
    RECT hotSpot_{};  // where the password box is, shown or not
    LockPlacement placement_{};
    KeyboardFilter filter_;
    std::future<bool> check_;  // the password check under way
    std::thread checker_;      // the thread that makes it
    bool closing_ = false;     // set by this object alone, before it destroys its window
};

// The lock screen as the main window reaches it.
class AppLockScreen : public LockScreenWindow {
public:
    explicit AppLockScreen(const LockScreenDeps& deps) : deps_(deps) {}
    ~AppLockScreen() override { CloseForSessionEnd(); }

    bool Shown() override;
    void Show() override;
    HWND Handle() override;
    void CloseForSessionEnd() override;
    void RestoreLeftovers() override;
    void SetUnlocked(std::function<void()> then) override { deps_.unlocked = std::move(then); }
    // Whether a password typed is being checked.
    bool CheckUnderWay() const { return form_ && form_->CheckUnderWay(); }

private:
    LockScreenDeps deps_;
    std::unique_ptr<LockScreenForm> form_;
};

}  // namespace vlm
