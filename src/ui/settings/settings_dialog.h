// frmSz, "Settings": every program-wide setting on one tall panel that scrolls inside a
// viewport (the scroll bar beside it, or the mouse wheel), with "&Restore", "&Ok", "&Apply"
// and "&Cancel" below. The values being edited are held in an AppSettings of the dialog's
// own until Ok or Apply stores them and brings them into force; the rules are in
// core/settings/settings_dialog.h.
#pragma once

#include <functional>
#include <string>

#include "core/config/app_settings.h"
#include "core/lists/item_list.h"
#include "core/settings/settings_dialog.h"
#include "platform/config_file.h"
#include "platform/data_protection.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "ui/common/dialog.h"
#include "ui/common/tool_tip.h"
#include "ui/common/companions.h"

namespace vlm {

struct SettingsServices {
    ConfigFile& config;
    Prompter& prompter;
    System& system;
    ListServices& lists;
    AppSettings& settings;
    DataProtection& protection;
};

// The other windows the dialog reaches.
struct SettingsPartners {
    SettingsHost& host;
    PasswordWindows& passwords;
    FloatingWindow& floating;
    SoundPlayer& sound;
    std::function<void(HWND owner)> openMusicEditor;  // FrmBjyy, modal
};

class SettingsDialog : public Dialog {
public:
    SettingsDialog(const SettingsServices& services, const SettingsPartners& partners);
    ~SettingsDialog() override;

private:
    // The subclassed controls: the viewport and the panel, and the hotkey's key box.
    enum : UINT_PTR { kSubclassPanel = 1, kSubclassKeyBox };

    std::string Caption() const override;
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    std::optional<LRESULT> OnControlMessage(UINT_PTR id, HWND control, UINT msg, WPARAM wp, LPARAM lp) override;

    HWND ctl(int id) const;
    HWND panelControl(const char* cls, const std::string& text, DWORD style, int id, DWORD exStyle = 0);
    void createControls();
    void addTips();
    // The controls from form_, and what they enable.
    void showForm();
    void showHotkey();
    void applyEnables();
    void readTexts();
    void setScroll(int value);
    void onScrollBar(HWND bar, int request);
    void onCheck(int n);
    void onButton(int n);
    bool store();  // Ok and Apply: false when a check refused
    void addSound(int row);
    void playSound(int row);
    void playMusic();
    void stopMusic();
    void restore();
    void onHotkeyKey(const std::optional<std::string>& entry);


    SettingsServices services_;
    SettingsPartners partners_;
    AppSettings form_;
    ToolTip tips_;
    HWND viewport_ = nullptr;
    HWND panel_ = nullptr;
    int scroll_ = 0;      // VS
    int scrollStep_ = 0;  // pixels per step of VS
};

}  // namespace vlm
