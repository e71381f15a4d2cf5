// frmDsdc1 and FrmDsdc2 as the user meets them: captions, order, enabled states, the boxes
// and the list driven by messages, and how they look at 100, 150 and 200 %.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/fake_list_services.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/memory_config_file.h"
#include "support/caption_fit.h"
#include "support/process.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "ui/editors/advanced_editor_dialog.h"
#include "ui/editors/grid_editor_dialog.h"

namespace vlm {
namespace {

std::string textOf(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

void saveScreenshot(HWND window, const std::string& name) {
    test::SaveWindowBitmap(window, test::NewScratchFolder("screens") + name + ".bmp");
}

// Top-left corners of the controls named, to compare their order on the screen.
POINT cornerOf(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    POINT p{r.left, r.top};
    ScreenToClient(dialog, &p);
    return p;
}

// --- frmDsdc1 ------------------------------------------------------------------------------

struct GridFixture {
    MemoryConfigFile config;
    std::unique_ptr<GridEditorDialog> dialog;
    HWND hwnd = nullptr;

    void open() {
        dialog = std::make_unique<GridEditorDialog>(config);
        hwnd = dialog->CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::Pump();
    }
    HWND chk(int box) const { return GetDlgItem(hwnd, kGridChkId + box); }
    bool checked(int box) const { return SendMessageA(chk(box), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool enabled(int box) const { return IsWindowEnabled(chk(box)) != FALSE; }
    void click(HWND control) {
        SendMessageA(control, BM_CLICK, 0, 0);
        test::Pump();
    }
    std::string stored() { return config.ReadConfigText("Multi-Running(general)", "CheckBox", "<missing>"); }
};

TEST(GridEditorDialog, BoxesInTheirFramesTheEnableRulesAndOk) {
    GridFixture f;
    std::string stored(94, '0');
    stored[1] = '1';  // Monday
    f.config.WriteConfigValue("Multi-Running(general)", "CheckBox", stored);
    f.open();
    EXPECT_EQ(textOf(f.hwnd), "Multi-Running(general)");
    const std::pair<int, const char*> captions[] = {{0, "&Daily"}, {1, "&Mon."},     {4, "T&hu."},    {7, "S&un."},
                                                    {8, "00"},     {31, "23"},       {32, "H&ourly"}, {33, "00"},
                                                    {92, "59"},    {93, "M&inutely"}};
    for (auto [box, caption] : captions) EXPECT_EQ(textOf(f.chk(box)), caption) << box;
    EXPECT_EQ(textOf(GetDlgItem(f.hwnd, kGridFrameId)), "Select what day perform task(Multiple-choice)");
    EXPECT_EQ(textOf(GetDlgItem(f.hwnd, kGridFrameId + 2)), "Select what minute perform task(Multiple-choice)");
    EXPECT_EQ(textOf(GetDlgItem(f.hwnd, IDOK)), "O&k");
    EXPECT_EQ(LOWORD(SendMessageA(f.hwnd, DM_GETDEFID, 0, 0)), IDOK);
    // Weekdays in one row with "&Daily" below; hours in two rows of twelve; minutes in rows of ten.
    EXPECT_EQ(cornerOf(f.hwnd, f.chk(1)).y, cornerOf(f.hwnd, f.chk(7)).y);
    EXPECT_GT(cornerOf(f.hwnd, f.chk(0)).y, cornerOf(f.hwnd, f.chk(1)).y);
    EXPECT_EQ(cornerOf(f.hwnd, f.chk(8 + 11)).y, cornerOf(f.hwnd, f.chk(8)).y);
    EXPECT_GT(cornerOf(f.hwnd, f.chk(8 + 12)).y, cornerOf(f.hwnd, f.chk(8)).y);
    EXPECT_EQ(cornerOf(f.hwnd, f.chk(33 + 10)).x, cornerOf(f.hwnd, f.chk(33)).x);
    saveScreenshot(f.hwnd, "grid-editor");

    EXPECT_TRUE(f.checked(1));
    EXPECT_TRUE(f.enabled(1));
    f.click(f.chk(0));  // "&Daily" disables the weekdays, Monday keeps its mark
    EXPECT_FALSE(f.enabled(1));
    EXPECT_TRUE(f.checked(1));
    f.click(f.chk(32));
    EXPECT_FALSE(f.enabled(8));
    EXPECT_TRUE(f.enabled(33));
    f.click(f.chk(33 + 30));
    f.click(GetDlgItem(f.hwnd, GridBtnId(1)));  // Apply
    EXPECT_TRUE(IsWindow(f.hwnd));
    std::string expected(94, '0');
    for (size_t i : {0, 1, 32, 63}) expected[i] = '1';
    EXPECT_EQ(f.stored(), expected);

    f.click(f.chk(93));
    f.click(GetDlgItem(f.hwnd, IDCANCEL));
    EXPECT_FALSE(IsWindow(f.hwnd));
    EXPECT_EQ(f.stored(), expected);  // Cancel stores nothing

    f.open();
    EXPECT_FALSE(f.enabled(1));
    f.click(GetDlgItem(f.hwnd, IDOK));
    EXPECT_FALSE(IsWindow(f.hwnd));
}

// --- FrmDsdc2 ------------------------------------------------------------------------------

const char kLockLine[] = "100000Yearly Monthly Mon. 8Hour 30Minute Per sec.     Lock     task code:----003209310004";
const char kOldLine[] = "0000001999Year 1Month 1Date 0Hour 0Minute 0Second     Restart     task code:1999010101010101";

struct AdvancedFixture : test::FakeListServices {
    FakeClock clock{LocalTime{2026, 12, 15, 9, 5, 7, 0}};
    AppSettings settings = AppSettings::Defaults();
    std::vector<std::string> opened;
    std::unique_ptr<AdvancedEditorDialog> dialog;
    HWND hwnd = nullptr;

    void open() {
        dialog = std::make_unique<AdvancedEditorDialog>(lists, clock, settings, [this](HWND owner, TaskKind kind) {
            opened.push_back(TaskName(kind) + (perEntry.PerEntryDataActive ? " active" : "") +
                             (owner == hwnd ? " owned" : ""));
        });
        hwnd = dialog->CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::Pump();
    }
    HWND list() const { return GetDlgItem(hwnd, kAdvancedListId); }
    HWND box(int n) const { return GetDlgItem(hwnd, kAdvancedCboId + n); }
    HWND button(int n) const { return GetDlgItem(hwnd, AdvancedBtnId(n)); }
    int count() const { return static_cast<int>(SendMessageA(list(), LB_GETCOUNT, 0, 0)); }
    void choose(int n, int position) {
        SendMessageA(box(n), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(kAdvancedCboId + n, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box(n)));
        test::Pump();
    }
    void click(HWND control) {
        SendMessageA(control, BM_CLICK, 0, 0);
        test::Pump();
    }
    // A click on the check box of entry i.
    void clickCheck(int i) {
        RECT r;
        SendMessageA(list(), LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        const LPARAM at = MAKELPARAM(r.left + 6, (r.top + r.bottom) / 2);
        SendMessageA(list(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list(), WM_LBUTTONUP, 0, at);
        test::Pump();
    }
};

TEST(AdvancedEditorDialog, ControlsInTheirOrderAndStates) {
    AdvancedFixture f;
    f.files.Put("C:\\App\\mta.txt", std::string(kLockLine) + "\r\n" + kOldLine + "\r\n");
    f.open();
    EXPECT_EQ(textOf(f.hwnd), "Multi-Running(advanced)");
    EXPECT_EQ(f.count(), 2);
    EXPECT_EQ(textOf(GetDlgItem(f.hwnd, kAdvancedListLabelId)), "&Multi-Running(advanced)Task list:");
    const char* captions[] = {"Ok",
                              "Apply",
                              "Cancel",
                              "&Add",
                              "&Replace",
                              "&Delete unchecked",
                              "D&elete checked",
                              "&Clear",
                              "E&xport...",
                              "&Import...",
                              "&Select all",
                              "&Unselect all",
                              "Cu&rrent date and time",
                              "Se&ttings..."};
    for (int n = 0; n < 14; ++n) EXPECT_EQ(textOf(f.button(n)), captions[n]) << n;
    const char* labels[] = {"&Year", "Mo&nth", "Date", "&Hour", "Minute", "Second", "Tas&k"};
    for (int n = 0; n < 7; ++n) EXPECT_EQ(textOf(GetDlgItem(f.hwnd, kAdvancedLabelId + n)), labels[n]) << n;
    // Row one Add ... Export, row two Import ... Settings, the boxes left to right, Ok,
    // Cancel and Apply at the bottom right.
    EXPECT_EQ(cornerOf(f.hwnd, f.button(3)).y, cornerOf(f.hwnd, f.button(8)).y);
    EXPECT_GT(cornerOf(f.hwnd, f.button(9)).y, cornerOf(f.hwnd, f.button(3)).y);
    EXPECT_EQ(cornerOf(f.hwnd, f.button(9)).y, cornerOf(f.hwnd, f.button(13)).y);
    for (int n = 1; n < 7; ++n) EXPECT_GT(cornerOf(f.hwnd, f.box(n)).x, cornerOf(f.hwnd, f.box(n - 1)).x) << n;
    EXPECT_LT(cornerOf(f.hwnd, f.button(0)).x, cornerOf(f.hwnd, f.button(2)).x);
    EXPECT_LT(cornerOf(f.hwnd, f.button(2)).x, cornerOf(f.hwnd, f.button(1)).x);
    EXPECT_GT(cornerOf(f.hwnd, f.button(0)).y, cornerOf(f.hwnd, f.box(0)).y);
    EXPECT_EQ(LOWORD(SendMessageA(f.hwnd, DM_GETDEFID, 0, 0)), IDOK);
    // Today's day and the current time, Shutdown: no settings for that.
    EXPECT_EQ(textOf(f.box(0)), "Yearly");
    EXPECT_EQ(textOf(f.box(2)), "15");
    EXPECT_EQ(textOf(f.box(3)), "9");
    EXPECT_EQ(textOf(f.box(6)), "Shutdown");
    EXPECT_FALSE(IsWindowEnabled(f.button(13)));
    saveScreenshot(f.hwnd, "advanced-editor");
    f.choose(6, 4);
    EXPECT_TRUE(IsWindowEnabled(f.button(13)));
    f.choose(6, 9);
    EXPECT_FALSE(IsWindowEnabled(f.button(13)));
}

TEST(AdvancedEditorDialog, TheListTheBoxesAndTheButtonsWork) {
    AdvancedFixture f;
    f.files.Put("C:\\App\\mta.txt", std::string(kLockLine) + "\r\n" + kOldLine + "\r\n");
    f.open();

    // Check marks: a click on the box, or Space on the selected entry.
    f.clickCheck(1);
    EXPECT_TRUE(f.dialog->model().Entries()[1].checked);
    SendMessageA(f.list(), LB_SETCURSEL, 0, 0);
    SendMessageA(f.list(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(f.dialog->model().Entries()[0].checked);

    // A double click puts the entry's code into the boxes.
    SendMessageA(f.list(), LB_SETCURSEL, 1, 0);
    SendMessageA(f.hwnd, WM_COMMAND, MAKEWPARAM(kAdvancedListId, LBN_DBLCLK), reinterpret_cast<LPARAM>(f.list()));
    test::Pump();
    EXPECT_EQ(textOf(f.box(0)), "1999");
    EXPECT_EQ(textOf(f.box(6)), "Restart");

    // A year typed with a letter in it: text 141 once, and the box goes back to "Yearly".
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(f.box(0), &info);
    auto type = [&](const char* text) {  // as a paste would: the whole text at once
        SendMessageA(info.hwndItem, EM_SETSEL, 0, -1);
        SendMessageA(info.hwndItem, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
        test::Pump();
    };
    type("20a5");
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, "Please enter the integer between 1 and 9999");
    EXPECT_EQ(textOf(f.box(0)), "Yearly");
    type("2031");
    EXPECT_EQ(f.dialog->model().Code().substr(0, 4), "2031");

    // Settings... opens the kind's window, owned by the editor, in entry-settings mode.
    f.choose(6, 10);
    f.click(f.button(13));
    EXPECT_EQ(f.opened, std::vector<std::string>{"Reminder active owned"});
    EXPECT_FALSE(f.perEntry.PerEntryDataActive);

    f.click(f.button(3));  // Add
    EXPECT_EQ(f.count(), 3);
    EXPECT_EQ(f.dialog->model().Entries()[2].text.substr(0, 9), "2031Year ");
    f.click(f.button(5));  // Delete unchecked: the Lock entry goes
    EXPECT_EQ(f.count(), 2);
    f.click(f.button(0));  // Ok
    EXPECT_FALSE(IsWindow(f.hwnd));
    const std::string written = *f.files.Content("C:\\App\\mta.txt");
    EXPECT_EQ(written.substr(0, 8),
              "100000"
              "19");
    EXPECT_NE(written.find("\r\n1000002031Year "), std::string::npos) << written;
    // Closing removed the working folder.
    EXPECT_EQ(f.helpers.operations.back(),
              (FakeFileHelpers::Operation{FileOperation::Delete, "C:\\App\\Multi-Running(advanced)\\temp", ""}));
}

TEST(CalendarEditors, EveryCaptionShowsWholeAt100150And200Percent) {
    for (UINT dpi : {96u, 144u, 192u}) {
        const std::string percent = std::to_string(dpi * 100 / 96);
        {
            SCOPED_TRACE("grid at " + percent);
            GridFixture f;
            f.open();
            test::ChangeDpi(f.hwnd, dpi);
            for (const auto& line : test::CutCaptions(f.hwnd, dpi)) ADD_FAILURE() << line;
            saveScreenshot(f.hwnd, "grid-editor-" + percent);
        }
        {
            SCOPED_TRACE("advanced at " + percent);
            AdvancedFixture f;
            f.files.Put("C:\\App\\mta.txt", std::string(kLockLine) + "\r\n" + kOldLine + "\r\n");
            f.open();
            test::ChangeDpi(f.hwnd, dpi);
            for (const auto& line : test::CutCaptions(f.hwnd, dpi)) ADD_FAILURE() << line;
            saveScreenshot(f.hwnd, "advanced-editor-" + percent);
        }
    }
}

}  // namespace
}  // namespace vlm
