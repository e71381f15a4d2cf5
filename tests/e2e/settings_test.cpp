#include <gtest/gtest.h>

#include "support/process.h"
#include "support/program_run.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "ui/lists/list_editor_ids.h"
#include "ui/settings/settings_ids.h"

namespace vlm {
namespace {

const char kRunKey[] = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Run value "vlm" as the registry tool shows it; empty when there is none.
std::string runValue() {
    const std::string out =
        test::CaptureOutput(std::string("C:\\windows\\system32\\reg.exe query ") + kRunKey + " /v vlm");
    const size_t type = out.find("REG_SZ");
    if (type == std::string::npos) return {};
    std::string value = out.substr(out.find_first_not_of(' ', type + 6));
    return value.substr(0, value.find_first_of("\r\n"));
}

void click(HWND dialog, int id) {
    HWND control = SettingsControl(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    PostMessageA(control, BM_CLICK, 0, 0);
}

bool checked(HWND dialog, int n) {
    return SendMessageA(SettingsControl(dialog, SettingsChkId(n)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

HWND openSettings(test::ProgramRun& run, HWND main) {
    EXPECT_TRUE(test::ClickButton(main, "Setti&ngs..."));
    return run.process.WaitForWindow("Settings", 10000, "#32770");
}

TEST(SettingsEndToEnd, OkWritesTheSettingsAndTheUsersRunValue) {
    test::ProgramRun run("settings-ok", "");
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    HWND dialog = openSettings(run, main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    test::SaveWindowBitmap(dialog, test::NewScratchFolder("screens") + "settings-from-main.bmp");
    click(dialog, SettingsChkId(11));  // Run Velmora on system startup
    click(dialog, SettingsChkId(19));  // Hide main window when minimizing
    click(dialog, SettingsBtnId(12));  // Ok
    EXPECT_TRUE(test::Poll([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(run.Ini("Settings", "CheckBox"), "00000000011100000001000");
    EXPECT_EQ(run.Ini("Settings", "Hotkey"),
              "000065000066000067000068000069000070000071000072000073000074000075000076000077");
    EXPECT_EQ(runValue(), "\"" + run.folder + "vlm.exe\"");
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.process.exited(10000));
    // Left in place at exit, as start at log-on needs it.
    EXPECT_EQ(runValue(), "\"" + run.folder + "vlm.exe\"");
    test::CaptureOutput(std::string("C:\\windows\\system32\\reg.exe delete ") + kRunKey + " /v vlm /f");
}

TEST(SettingsEndToEnd, RestoreDeletesTheListsAndSectionsAndTheNextStartShowsTheDefaults) {
    const std::string ini =
        "[Settings]\r\nCheckBox=00000000010100000001000\r\n"
        "[Main]\r\nComboBox=0100005900005900000000\r\nCheckBox=000000000100\r\n"
        "[Monitor CPU]\r\nComboBox=000000059000042\r\n"
        "[Reminder]\r\nCheckBox=011\r\n"
        "[Time synchronization]\r\nServer address=time.example.org\r\n"
        "[Lock picture]\r\nComboBox=5\r\n";
    test::ProgramRun run("settings-restore", "", test::RunOptions::WithIni(ini));
    const std::vector<std::string> lists = {"cp.txt", "of.txt", "lp.txt", "bs.txt", "mta.txt"};
    for (const auto& name : lists) test::WriteWholeFile(run.folder + name, "1C:\\item\r\n");
    const std::string entries = run.folder + "Multi-Running(advanced)";
    CreateDirectoryA(entries.c_str(), nullptr);
    test::WriteWholeFile(entries + "\\----003209310004-00001.txt", "1C:\\x.bmp\r\n0\r\n");

    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    // The start applies flag 11 just after the window shows.
    EXPECT_TRUE(test::Poll([&] { return runValue() == "\"" + run.folder + "vlm.exe\""; }));
    HWND dialog = openSettings(run, main);
    ASSERT_NE(dialog, nullptr);
    click(dialog, SettingsBtnId(16));  // Restore
    HWND question = run.MessageBox();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(test::MessageBoxText(question), "Do you want to restore all settings?");
    PostMessageA(question, WM_COMMAND, IDYES, 0);

    EXPECT_TRUE(test::Poll([&] { return !test::FileExists(entries); }));
    for (const auto& name : lists) EXPECT_FALSE(test::FileExists(run.folder + name)) << name;
    for (const char* section : {"Monitor CPU", "Reminder", "Time synchronization", "Lock picture"})
        EXPECT_EQ(run.Ini(section, "ComboBox") + run.Ini(section, "CheckBox") + run.Ini(section, "Server address"),
                  "<missing><missing><missing>")
            << section;
    EXPECT_EQ(run.Ini("Settings", "CheckBox"), "00000000011000000000000");
    EXPECT_EQ(runValue(), "");
    EXPECT_TRUE(IsWindow(dialog));  // the dialog stays open
    EXPECT_TRUE(checked(dialog, 9));
    EXPECT_FALSE(checked(dialog, 11));
    EXPECT_EQ(run.process.FindWindowOf("Velmora", "#32770"), nullptr);  // nothing else was asked
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(test::Poll([&] { return !IsWindow(dialog); }));
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.process.exited(10000));
    EXPECT_EQ(run.Ini("Main", "ComboBox"), "0000005900005900000000");
    EXPECT_EQ(run.Ini("Main", "CheckBox"), "000000000000");

    // The next start: the defaults everywhere.
    test::Process again(run.folder + "vlm.exe", "", {"VLM_DRY_RUN=" + run.log});
    HWND main2 = again.WaitForWindow("Velmora");
    ASSERT_NE(main2, nullptr);
    EXPECT_TRUE(IsWindowVisible(test::ChildByText(main2, "Countdown")));
    EXPECT_EQ(SendMessageA(test::ChildByText(main2, "Close &monitor"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ASSERT_TRUE(test::ClickButton(main2, "Setti&ngs..."));
    HWND dialog2 = again.WaitForWindow("Settings", 10000, "#32770");
    ASSERT_NE(dialog2, nullptr);
    EXPECT_TRUE(checked(dialog2, 9));
    EXPECT_TRUE(checked(dialog2, 10));
    EXPECT_FALSE(checked(dialog2, 11));
    EXPECT_FALSE(checked(dialog2, 19));
    PostMessageA(dialog2, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(test::Poll([&] { return !IsWindow(dialog2); }));
    PostMessageA(main2, WM_CLOSE, 0, 0);
    EXPECT_TRUE(again.exited(10000));
    EXPECT_FALSE(test::FileExists(run.log));  // nothing was performed
}

TEST(SettingsEndToEnd, ARightClickOnOpenFileOpensItsListEditorWhichSavesTheList) {
    test::ProgramRun run("list-editor", "");
    test::WriteWholeFile(run.folder + "of.txt", "1C:\\a.txt\r\n0C:\\b.txt\r\n");
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    HWND box = test::ChildByText(main, "Open &file");
    ASSERT_NE(box, nullptr);
    PostMessageA(box, WM_RBUTTONUP, 0, 0);
    HWND editor = run.process.WaitForWindow("Open file", 10000, "#32770");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetWindow(editor, GW_OWNER), main);
    HWND list = GetDlgItem(editor, kListBoxId);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    PostMessageA(GetDlgItem(editor, ListButtonId(6)), BM_CLICK, 0, 0);  // Delete checked
    EXPECT_TRUE(test::Poll([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 1; }));
    PostMessageA(GetDlgItem(editor, ListButtonId(0)), BM_CLICK, 0, 0);  // Ok
    EXPECT_TRUE(test::Poll([&] { return !IsWindow(editor); }));
    EXPECT_EQ(test::ReadWholeFile(run.folder + "of.txt"), "0C:\\b.txt\r\n");
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.process.exited(10000));
}

}  // namespace
}  // namespace vlm
