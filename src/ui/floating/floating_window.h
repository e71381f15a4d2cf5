// frmSx, the floating window: a small borderless window over the desktop that shows a
// clock, a picture, the traffic light of a running task, or the clock cut out of the
// desktop. A view: its rules are in core/floating.
#pragma once

#include <windows.h>

#include <array>

#include "core/floating/floating_rules.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/file_dialogs.h"
#include "platform/win32/scoped.h"
#include "ui/common/window.h"
#include "ui/common/companions.h"
#include "ui/common/picture.h"

namespace vlm {

class FrmSx : public Window, public FloatingWindow {
public:
    // Timers: tm (clock text, tip and, in mode 2, the shape), tm2 (auto-hide), tm4 (hidden
    // while pointed at).
    enum Timer : UINT_PTR { kTm = 1, kTm2 = 2, kTm4 = 4 };

    FrmSx(ConfigFile& config, Clock& clock, FileDialogs& dialogs);
    ~FrmSx() override;

    // FloatingWindow
    void Create(HWND owner, FloatingHost& host) override;
    bool Exists() override { return hwnd_ != nullptr; }
    void Show(bool show) override;
    bool Visible() override;
    void Close() override;
    bool ShowsTrafficLight() override;
    void SetTrafficLight(int iconId) override;
    bool OnTop() override { return settings_.onTop; }
    void SetTopmost(bool onTop) override;
    void SetOpacity(int alpha) override;
    void RestoreDefaults() override;
    FloatingMenuState MenuState(bool coloursEnabled) override;
    void MenuCommand(int item) override;
    void ChooseEdge(ScreenEdge edge) override;

    // Applies the display settings: on top, auto-hide, the mode's picture, text and shape,
    // the layout.
    void frmSxShengXiao();

    const FloatingSettings& settings() const { return settings_; }
    // The clock text's rectangle in client pixels (the window's shape in mode 2).
    RECT timeRect() const { return timeRect_; }

protected:
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    Rect windowTwips() const;
    void moveTo(const Rect& twips, bool size);
    void layout();
    void measureTime();
    void shape();
    void clockTick();
    void autoHideTick();
    void pointedTick();
    void onMouseMove(WPARAM keys, POINT client);
    void onButtonDown(POINT client);
    bool inGrip(POINT client) const;
    void chooseColor(int& color);
    void choosePicture();
    void paint(HDC dc, const RECT& area);
    void setFlash(bool shown);
    void setTimer(UINT_PTR id, UINT ms, bool on);
    int screenWidth() const;
    int screenHeight() const;

    ConfigFile& config_;
    Clock& clock_;
    FileDialogs& dialogs_;
    FloatingHost* host_ = nullptr;
    HWND owner_ = nullptr;
    FloatingSettings settings_;
    FloatingLayout layout_;
    FloatingDisplay display_;
    FloatingDisplay::Image image_ = FloatingDisplay::Image::None;  // what `im` holds
    int trafficIcon_ = 101;
    std::array<ScopedIcon, 3> lights_;  // 101-103 at the picture's size
    Picture picture_;
    ScopedFont clockFont_;
    ScopedMemoryDc measureDc_;  // holds clockFont_: goes first
    // The off-screen picture that a paint draws into and copies from, kept from one paint
    // to the next (the clock repaints every second): the size of the client area.
    ScopedBitmap paintBitmap_;
    ScopedMemoryDc paintDc_;  // holds paintBitmap_: goes first
    SIZE paintSize_{};
    int fontPoints_ = 0;
    UINT fontDpi_ = 0;
    ClockText text_;
    RECT timeRect_{};
    int lineHeight_ = 0;
    bool flash_ = false;
    bool gripping_ = false;
    bool pointedHidden_ = false;  // hidden by the pointer, watched by tm4
    ScopedWindow tip_;
    std::string tipText_;
    std::array<COLORREF, 16> customColors_{};
};

}  // namespace vlm
