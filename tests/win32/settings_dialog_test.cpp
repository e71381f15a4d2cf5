#include "ui/settings/settings_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/config/config_store.h"
#include "core/config/text_table.h"
#include "support/fake_list_services.h"
#include "platform/fakes/fake_data_protection.h"
#include "platform/fakes/fake_system.h"
#include "support/caption_fit.h"
#include "support/fake_companions.h"
#include "support/scratch.h"
#include "support/dialog_script.h"
#include "support/screenshot.h"
#include "ui/settings/settings_ids.h"

namespace vlm {
namespace {

using namespace std::string_literals;
using F = SettingsFlag;

struct Host : SettingsHost {
    int applied = 0, restored = 0;
    bool heldElsewhere = false;
    void ApplySettings() override { ++applied; }
    void RestoreMainWindow() override { ++restored; }
    bool HotkeyHeldElsewhere(const Hotkey&) override { return heldElsewhere; }
};

struct SettingsFixture : test::FakeListServices {
    FakeSystem system;
    AppSettings settings = AppSettings::Defaults();
    FakeDataProtection protection;
    test::FakeCompanions companions;
    Host host;
    int musicEditorOpened = 0;
    std::unique_ptr<SettingsDialog> dialog;
    HWND hwnd = nullptr;

    void open() {
        dialog =
            std::make_unique<SettingsDialog>(SettingsServices{config, prompter, system, lists, settings, protection},
                                             SettingsPartners{host, companions.passwords, companions.floating,
                                                              companions.sound, [this](HWND) { ++musicEditorOpened; }});
        hwnd = dialog->CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::PumpDialog(hwnd);
    }
    HWND c(int id) const { return SettingsControl(hwnd, id); }
    HWND panel() const { return GetDlgItem(GetDlgItem(hwnd, kSettingsViewportId), kSettingsPanelId); }
    void click(int id) {
        ASSERT_NE(c(id), nullptr) << id;
        SendMessageA(c(id), BM_CLICK, 0, 0);
        test::PumpDialog(hwnd);
    }
    bool checked(int n) const { return SendMessageA(c(SettingsChkId(n)), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool enabled(int id) const { return IsWindowEnabled(c(id)) != FALSE; }
    void choose(int n, int position) {
        SendMessageA(c(SettingsCboId(n)), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(SettingsCboId(n), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(c(SettingsCboId(n))));
        test::PumpDialog(hwnd);
    }
    void keyBox(UINT msg, WPARAM key) {
        SendMessageA(c(SettingsTxtId(3)), msg, key, 0);
        test::PumpDialog(hwnd);
    }
    int scroll() const { return GetScrollPos(GetDlgItem(hwnd, kSettingsVsId), SB_CTL); }
    int panelTop() const {
        RECT r;
        GetWindowRect(panel(), &r);
        MapWindowPoints(nullptr, GetDlgItem(hwnd, kSettingsViewportId), reinterpret_cast<POINT*>(&r), 2);
        return r.top;
    }
    void wheel(int delta) {
        SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
        test::PumpDialog(hwnd);
    }
};

void saveScreenshot(HWND window, const std::string& name) {
    test::SaveWindowBitmap(window, test::NewScratchFolder("screens") + name + ".bmp");
}

TEST(SettingsDialog, EveryCaptionShowsWholeAtEachDpiTopAndScrolled) {
    for (UINT dpi : {96u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        SettingsFixture f;
        f.open();
        test::ChangeDpi(f.hwnd, dpi);
        test::PumpDialog(f.hwnd);
        EXPECT_EQ(test::TextOf(f.hwnd), "Settings");
        for (HWND window : {f.hwnd, f.panel()})
            for (const auto& line : test::CutCaptions(window, dpi)) ADD_FAILURE() << line;
        const std::string percent = std::to_string(dpi * 100 / 96);
        saveScreenshot(f.hwnd, "settings-top-" + percent);
        for (int i = 0; i < 12; ++i) f.wheel(-WHEEL_DELTA);
        saveScreenshot(f.hwnd, "settings-scrolled-" + percent);
        // At the bottom, the lowest frame's lower edge shows inside the viewport.
        RECT frame{}, viewport;
        for (int n = 0; HWND box = f.c(SettingsFrameId(n)); ++n) {
            RECT r;
            GetWindowRect(box, &r);
            if (r.bottom > frame.bottom) frame = r;
        }
        GetWindowRect(GetDlgItem(f.hwnd, kSettingsViewportId), &viewport);
        EXPECT_LE(frame.bottom, viewport.bottom);
        EXPECT_GE(frame.bottom, viewport.bottom - MulDiv(40, static_cast<int>(dpi), 96));
    }
}

TEST(SettingsDialog, TheWheelScrollsThePanelTwoStepsPerNotchBetween0And23) {
    SettingsFixture f;
    f.open();
    EXPECT_EQ(f.scroll(), 0);
    EXPECT_EQ(f.panelTop(), 0);
    f.wheel(-WHEEL_DELTA);  // towards the user
    EXPECT_EQ(f.scroll(), 2);
    const int step = -f.panelTop() / 2;
    EXPECT_GT(step, 0);
    for (int i = 0; i < 15; ++i) f.wheel(-WHEEL_DELTA);
    EXPECT_EQ(f.scroll(), 23);
    EXPECT_EQ(f.panelTop(), -23 * step);
    f.wheel(WHEEL_DELTA);
    EXPECT_EQ(f.scroll(), 21);
    EXPECT_EQ(f.panelTop(), -21 * step);
    // The scroll bar itself moves the panel too.
    SendMessageA(f.hwnd, WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(GetDlgItem(f.hwnd, kSettingsVsId)));
    EXPECT_EQ(f.scroll(), 11);
    for (int i = 0; i < 10; ++i) f.wheel(WHEEL_DELTA);
    EXPECT_EQ(f.scroll(), 0);
    EXPECT_EQ(f.panelTop(), 0);
    // The wheel over a control of the panel scrolls the panel too.
    SendMessageA(f.c(SettingsChkId(7)), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(f.scroll(), 2);
    EXPECT_EQ(f.panelTop(), -2 * step);
}

TEST(SettingsDialog, ShowsTheSettingsWithTheirRulesAndOkStoresAndAppliesThem) {
    SettingsFixture f;
    f.settings.SetFlag(F::ChimeHourly, true);
    f.settings.SetFlag(F::RemindPlaySound, true);  // but "Remind before tasks for" is off
    f.settings.SoundFiles[1] = "C:\\hour.wav";
    f.settings.SettingsChoices = {59, 2, 0, 7};
    f.settings.Opacity = {200, 255};
    f.settings.PerformMissedTasks = true;
    f.open();
    EXPECT_FALSE(f.checked(kSettingsChkWakeForTasks));
    EXPECT_TRUE(f.checked(kSettingsChkPerformMissed));
    EXPECT_TRUE(f.checked(2));
    EXPECT_TRUE(f.checked(9));
    EXPECT_FALSE(f.checked(11));
    EXPECT_EQ(test::TextOf(f.c(SettingsTxtId(1))), "C:\\hour.wav");
    EXPECT_EQ(test::TextOf(f.c(SettingsLabelId(0))), "Minutes");
    EXPECT_EQ(SendMessageA(f.c(SettingsCboId(3)), CB_GETCURSEL, 0, 0), 7);
    EXPECT_EQ(GetScrollPos(f.c(SettingsHsId(0)), SB_CTL), 200);
    EXPECT_FALSE(f.enabled(SettingsChkId(1)));
    EXPECT_FALSE(f.enabled(SettingsTxtId(0)));  // "Play sound" checked, but disabled
    EXPECT_TRUE(f.enabled(SettingsTxtId(1)));
    EXPECT_FALSE(f.enabled(SettingsBtnId(6)));
    EXPECT_FALSE(f.enabled(SettingsCboId(1)));
    EXPECT_FALSE(f.enabled(SettingsTxtId(3)));  // the hotkey shown is off

    f.click(SettingsChkId(0));
    EXPECT_TRUE(f.enabled(SettingsChkId(1)));
    EXPECT_TRUE(f.enabled(SettingsTxtId(0)));
    f.click(SettingsChkId(15));
    EXPECT_TRUE(f.enabled(SettingsCboId(1)));
    f.click(SettingsChkId(0));  // off again
    f.click(SettingsChkId(11));
    f.click(SettingsChkId(kSettingsChkWakeForTasks));
    f.click(SettingsChkId(kSettingsChkPerformMissed));
    f.choose(0, 3);
    EXPECT_EQ(test::TextOf(f.c(SettingsLabelId(0))), "Seconds");
    SendMessageA(f.hwnd, WM_HSCROLL, SB_PAGELEFT, reinterpret_cast<LPARAM>(f.c(SettingsHsId(1))));
    f.click(SettingsBtnId(12));  // Ok
    EXPECT_FALSE(IsWindow(f.hwnd));
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_EQ(f.host.applied, 1);
    EXPECT_EQ(f.config.ReadConfigText("Settings", "CheckBox", ""), "01100000011100010000000");
    EXPECT_EQ(f.config.ReadConfigText("Settings", "ComboBox", ""), "003002000007");
    EXPECT_EQ(f.config.ReadConfigText("Settings", "HorizontalScrollbar", ""), "200245");
    EXPECT_EQ(f.config.ReadConfigText("Settings", "TextBox1", ""), "C:\\hour.wav");
    EXPECT_TRUE(f.settings.Flag(F::RunAtLogon));
    EXPECT_EQ(f.settings.Opacity[1], 245);
    EXPECT_EQ(f.config.ReadConfigText("Settings", "WakeForTasks", ""), "1");
    EXPECT_EQ(f.config.ReadConfigText("Settings", "PerformMissedTasks", ""), "0");
    EXPECT_TRUE(f.settings.WakeForTasks);
    EXPECT_FALSE(f.settings.PerformMissedTasks);
}

TEST(SettingsDialog, ACheckThatFailsAsksStoresNothingAndYesOpensWhatIsMissing) {
    SettingsFixture f;
    f.open();
    f.click(SettingsChkId(3));  // "Remind halfhourly" without a file
    f.prompter.answers = {PromptAnswer::Yes};
    f.dialogs.answers.push_back("C:\\half.wav\0"s);
    f.click(SettingsBtnId(13));  // Apply
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, LoadText(Text::AskAddHalfHourlySound));
    EXPECT_EQ(f.prompter.asked[0].buttons, PromptButtons::YesNo);
    EXPECT_FALSE(f.config.HasSection("Settings"));
    EXPECT_EQ(f.host.applied, 0);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);  // "Add" of the row, with the audio filter
    EXPECT_EQ(f.dialogs.shown[0].filters.front().patterns, "*.mid;*.midi;*.mp3;*.wav");
    EXPECT_EQ(test::TextOf(f.c(SettingsTxtId(2))), "C:\\half.wav");

    f.click(SettingsChkId(5));  // background music, its list empty
    f.prompter.answers = {PromptAnswer::Yes};
    f.click(SettingsBtnId(13));
    EXPECT_EQ(f.prompter.asked.back().text, LoadText(Text::AskAddMusic));
    EXPECT_EQ(f.musicEditorOpened, 1);
    f.files.Put("C:\\App\\bs.txt", "1C:\\m.wav\r\n");
    f.click(SettingsBtnId(13));
    EXPECT_EQ(f.host.applied, 1);
    EXPECT_TRUE(IsWindow(f.hwnd));  // Apply keeps the dialog open
    EXPECT_EQ(f.config.ReadConfigText("Settings", "TextBox2", ""), "C:\\half.wav");
    // The music the settings started keeps its own buttons waiting until it is stopped.
    f.companions.sound.playing = true;
    f.click(SettingsBtnId(13));
    EXPECT_FALSE(f.enabled(SettingsBtnId(10)));
    EXPECT_FALSE(f.enabled(SettingsChkId(5)));
    f.click(SettingsBtnId(11));
    EXPECT_EQ(f.companions.calls.back(), "music stopped");
    EXPECT_TRUE(f.enabled(SettingsBtnId(10)));
}

TEST(SettingsDialog, TheKeyBoxCapturesTheHotkeyAndADuplicateIsRefused) {
    SettingsFixture f;
    f.open();
    f.choose(2, 3);  // Logoff
    EXPECT_FALSE(f.enabled(SettingsTxtId(3)));
    EXPECT_EQ(test::TextOf(f.c(SettingsTxtId(3))), "D");
    f.click(SettingsChkId(97));  // Ctrl
    EXPECT_TRUE(f.enabled(SettingsTxtId(3)));
    f.keyBox(WM_KEYDOWN, VK_F12);
    EXPECT_EQ(test::TextOf(f.c(SettingsTxtId(3))), "F12");
    f.keyBox(WM_CHAR, 'a');
    EXPECT_EQ(test::TextOf(f.c(SettingsTxtId(3))), "A");
    f.keyBox(WM_CHAR, '-');
    EXPECT_EQ(test::TextOf(f.c(SettingsTxtId(3))), "A");
    f.choose(2, 4);  // Standby: Ctrl+A as well
    f.click(SettingsChkId(97));
    f.keyBox(WM_CHAR, 'a');
    f.click(SettingsBtnId(13));
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, "You set the reduplicate hotkey,it is not allowed!");
    EXPECT_EQ(f.prompter.asked[0].buttons, PromptButtons::Ok);
    EXPECT_FALSE(f.config.HasSection("Settings"));
    EXPECT_EQ(f.settings.Hotkeys[3], "000068");  // nothing in force yet

    f.keyBox(WM_KEYDOWN, VK_F9);
    f.click(SettingsBtnId(13));
    EXPECT_EQ(f.settings.Hotkeys[3], "100065");
    EXPECT_EQ(f.settings.Hotkeys[4], "100120");
    EXPECT_EQ(f.config.ReadConfigText("Settings", "Hotkey", "").substr(18, 12), "100065100120");
    EXPECT_EQ(f.settings.Choice(SettingsChoice::HotkeyShown), 4);

    // Edits that Cancel leaves behind change nothing in force.
    f.choose(2, 5);
    f.click(SettingsChkId(98));
    f.click(SettingsBtnId(14));
    EXPECT_EQ(f.settings.Hotkeys[5], "000070");
}

TEST(SettingsDialog, RestorePutsTheDefaultsBackAndDeletesTheListsAndSections) {
    SettingsFixture f;
    f.settings.SetFlag(F::RunAtLogon, true);
    f.settings.SetFlag(F::TrayIcon, false);
    f.settings.Hotkeys[2] = "110068";
    f.settings.AutoLogonUser = "kim";
    for (const auto& section : DialogSectionsToRestore()) f.config.WriteConfigValue(section, "k", "v");
    f.config.WriteConfigValue("Main", "ComboBox", "0000005900005900000000");
    for (const char* name : {"bs.txt", "of.txt", "lp.txt", "cp.txt", "mta.txt"})
        f.files.Put("C:\\App\\"s + name, "1x\r\n");
    f.open();
    f.prompter.answers = {PromptAnswer::No};
    f.click(SettingsBtnId(16));
    EXPECT_EQ(f.prompter.asked.back().text, "Do you want to restore all settings?");
    EXPECT_EQ(f.prompter.asked.back().icon, PromptIcon::Question);
    EXPECT_EQ(f.files.files.size(), 5u);  // No changes nothing
    EXPECT_EQ(f.host.applied, 0);

    f.prompter.answers = {PromptAnswer::Yes};
    f.click(SettingsBtnId(16));
    EXPECT_EQ(f.prompter.asked.size(), 2u);  // silently, once agreed
    EXPECT_TRUE(IsWindow(f.hwnd));
    EXPECT_TRUE(f.files.files.empty());
    for (const auto& section : DialogSectionsToRestore()) EXPECT_FALSE(f.config.HasSection(section)) << section;
    EXPECT_TRUE(f.config.HasSection("Main"));
    EXPECT_EQ(f.host.restored, 1);
    EXPECT_EQ(f.host.applied, 1);
    EXPECT_EQ(f.companions.calls, (std::vector<std::string>{"passwords restored", "floating restored"}));
    EXPECT_EQ(f.config.ReadConfigText("Settings", "CheckBox", ""), "00000000011000000000000");
    EXPECT_EQ(f.settings.Hotkeys[2], "000067");
    EXPECT_EQ(f.settings.AutoLogonUser, "kim");
    EXPECT_TRUE(f.checked(9));
    EXPECT_FALSE(f.checked(11));
}

}  // namespace
}  // namespace vlm
