// frmLock, the lock screen: a borderless window over the whole screen, on top of every
// other, showing the lock pictures one after the other or a slowly changing colour. It
// closes only when the lock password is typed into its password box (revealed when the
// pointer passes over its spot) and Enter is pressed. While it is up, the keyboard filter
// holds back every key but those that type, the taskbar is hidden, the Task Manager is
// disabled and the screen saver cannot start; closing puts all of it back as it was.
#pragma once

#include <memory>
#include <optional>

#include "core/lists/item_list.h"
#include "core/security/lock_screen.h"
#include "core/security/password_store.h"
#include "platform/lock_desktop.h"
#include "platform/registry.h"
#include "platform/win32/scoped.h"
#include "ui/common/window.h"
#include "ui/common/companions.h"

namespace vlm {

struct LockScreenDeps {
    PasswordStore& store;
    Registry& registry;
    LockDesktop& desktop;
    ListServices& lists;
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
    // made.
    bool Open();

private:
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnTimer(UINT_PTR id) override;
    bool OnClose() override { return false; }  // only the password closes it
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    void cover();
    void showNextPicture();
    void paint();
    void onMouseMove(POINT pt);
    void checkPassword();
    static LRESULT CALLBACK BoxProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    LockScreenDeps deps_;
    LockDesktopState state_;
    ColourCycle colours_;
    std::optional<PictureShow> pictures_;
    ScopedBitmap picture_;
    COLORREF background_ = RGB(0, 0, 0);
    RECT hotSpot_{};  // where the password box is, shown or not
};

// The lock screen as the main window reaches it.
class AppLockScreen : public LockScreenWindow {
public:
    explicit AppLockScreen(const LockScreenDeps& deps) : deps_(deps) {}
    ~AppLockScreen() override { Close(); }

    bool Shown() override;
    void Show() override;
    HWND Handle() override;
    void Close() override;
    void RestoreLeftovers() override;

private:
    LockScreenDeps deps_;
    std::unique_ptr<LockScreenForm> form_;
};

}  // namespace vlm
