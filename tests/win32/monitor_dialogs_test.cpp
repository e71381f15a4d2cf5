#include "ui/editors/monitor_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/fakes/fake_system.h"
#include "platform/fakes/memory_config_file.h"
#include "support/dialog_script.h"
#include "support/caption_fit.h"
#include "support/process.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "ui/common/dpi.h"
#include "ui/editors/editor_ids.h"
#include "ui/editors/process_picker_dialog.h"
#include "platform/fakes/scripted_prompter.h"

namespace vlm {
namespace {

using K = ScheduleKind;

std::string textOf(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

std::vector<std::string> comboEntries(HWND combo) {
    std::vector<std::string> entries;
    const auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

void saveScreenshot(HWND window, const std::string& name) {
    test::SaveWindowBitmap(window, test::NewScratchFolder("screens") + name + ".bmp");
}

struct DialogFixture {
    MemoryConfigFile config;
    ScriptedPrompter prompter;
    FakeSystem system;
    std::unique_ptr<MonitorDialog> dialog;
    HWND hwnd = nullptr;

    void open(K kind) {
        dialog = std::make_unique<MonitorDialog>(config, prompter, system, kind);
        hwnd = dialog->CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::PumpDialog(hwnd);
    }
    bool isOpen() const { return IsWindow(hwnd) != FALSE; }
    HWND co(int n) const { return GetDlgItem(hwnd, kMonitorCoId + n); }
    int position(int n) const { return static_cast<int>(SendMessageA(co(n), CB_GETCURSEL, 0, 0)); }
    // Chooses a list entry as the user's click would, with its notification.
    void choose(int n, int position) {
        SendMessageA(co(n), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(kMonitorCoId + n, CBN_SELCHANGE), reinterpret_cast<LPARAM>(co(n)));
    }
    void type(HWND box, const std::string& text) {
        SetWindowTextA(box, text.c_str());
        test::PumpDialog(hwnd);
    }
    void click(const std::string& caption) {
        HWND button = test::ChildByText(hwnd, caption);
        ASSERT_NE(button, nullptr) << caption;
        SendMessageA(button, BM_CLICK, 0, 0);
        test::PumpDialog(hwnd);
    }
    void key(WPARAM vk) {
        HWND focus = GetFocus();
        PostMessageA(focus ? focus : hwnd, WM_KEYDOWN, vk, 0);
        PostMessageA(focus ? focus : hwnd, WM_KEYUP, vk, 0xC0000000);
        test::PumpDialog(hwnd);
    }
};

// --- The four dialogs: what they show, store and restore ---------------------------------

TEST(MonitorDialogs, OkStoresEveryChoiceAndTheNextOpeningShowsIt) {
    struct Case {
        K kind;
        const char* caption;
        const char* firstLabel;
        std::vector<int> defaults;  // Co(0).. as first opened
        std::vector<int> chosen;
        const char* typed;  // number box or te
        const char* section;
        const char* comboBox;
    };
    const Case cases[] = {
        {K::MonitorMemory,
         "Monitor memory",
         "Start tasks when detecting the available physical memor&y",
         {0, 0, 59, 0},
         {1, 30, 5, 1},
         "102400",
         "Monitor memory",
         "01300501"},
        {K::MonitorCpu,
         "Monitor CPU",
         "Start tasks when detecting CPU Usag&e",
         {0, 0, 59, 0, 0},
         {0, 0, 10, 0, 90},
         nullptr,
         "Monitor CPU",
         "000000010000090"},
        {K::MonitorNetwork,
         "Monitor network",
         "Start tasks when detectin&g",
         {0, 0, 59, 0, 0},
         {0, 5, 0, 1, 1},
         "512",
         "Monitor network",
         "0005000101"},
        {K::MonitorProgram,
         "Monitor program",
         "Start tasks when detecting the specified prog&ram",
         {0, 0, 59, 0},
         {2, 99, 99, 1},
         "Untitled - Notepad",
         "Monitor program",
         "02999901"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        DialogFixture f;
        f.open(c.kind);
        EXPECT_EQ(textOf(f.hwnd), c.caption);
        EXPECT_NE(test::ChildByText(f.hwnd, c.firstLabel), nullptr);
        for (size_t n = 0; n < c.defaults.size(); ++n) EXPECT_EQ(f.position(static_cast<int>(n)), c.defaults[n]) << n;
        saveScreenshot(f.hwnd, std::string("monitor-") + c.section);

        for (size_t n = 0; n < c.chosen.size(); ++n) f.choose(static_cast<int>(n), c.chosen[n]);
        const int typedId = c.kind == K::MonitorProgram  ? kMonitorTeId
                            : c.kind == K::MonitorMemory ? kMonitorCoId + 4
                                                         : kMonitorCoId + 5;
        if (c.typed) f.type(GetDlgItem(f.hwnd, typedId), c.typed);
        f.click("&Ok");
        EXPECT_FALSE(f.isOpen());
        EXPECT_TRUE(f.prompter.asked.empty());
        EXPECT_EQ(f.config.ReadConfigText(c.section, "ComboBox", "<missing>"), c.comboBox);

        f.open(c.kind);
        for (size_t n = 0; n < c.chosen.size(); ++n) EXPECT_EQ(f.position(static_cast<int>(n)), c.chosen[n]) << n;
        if (c.typed) {
            HWND typedInto = GetDlgItem(f.hwnd, typedId);
            EXPECT_EQ(textOf(typedInto), c.typed);
            if (c.kind != K::MonitorProgram) {
                EXPECT_EQ(comboEntries(typedInto), (std::vector<std::string>{c.typed}));
            }
        }
    }
    // The stored values where the other parts of the program read them.
    DialogFixture memory;
    memory.open(K::MonitorMemory);
    memory.type(memory.co(4), "2048");
    memory.click("&Ok");
    EXPECT_EQ(memory.config.ReadConfigText("History of memory inspecting", "0", ""), "2048");
    EXPECT_EQ(memory.config.ReadConfigText("History of memory inspecting", "1", ""), "2048");
}

TEST(MonitorDialogs, ListsReadAsTheirNumbersAndTheProgramSpanRunsTo99) {
    struct Case {
        K kind;
        int co;
        size_t count;
        const char* last;
    };
    const Case cases[] = {{K::MonitorMemory, 0, 100, "99"},    {K::MonitorMemory, 1, 60, "59"},
                          {K::MonitorMemory, 2, 60, "59"},     {K::MonitorCpu, 4, 101, "100"},
                          {K::MonitorProgram, 1, 100, "99"},   {K::MonitorProgram, 2, 100, "99"},
                          {K::MonitorNetwork, 3, 2, "Upload"}, {K::MonitorNetwork, 4, 2, "Less than"}};
    for (const auto& c : cases) {
        DialogFixture f;
        f.open(c.kind);
        auto entries = comboEntries(f.co(c.co));
        ASSERT_EQ(entries.size(), c.count) << ScheduleName(c.kind) << " Co(" << c.co << ")";
        EXPECT_EQ(entries.back(), c.last);
        // A drop-down list: the user picks, never types.
        EXPECT_EQ(GetWindowLongPtrA(f.co(c.co), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    }
}

TEST(MonitorDialogs, ApplyStoresAndStaysOpenCancelAndEscStoreNothing) {
    DialogFixture f;
    f.open(K::MonitorCpu);
    f.choose(4, 25);
    f.click("&Apply");
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(f.config.ReadConfigText("Monitor CPU", "ComboBox", ""), "000000059000025");
    f.choose(4, 50);
    f.click("&Cancel");
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.config.ReadConfigText("Monitor CPU", "ComboBox", ""), "000000059000025");

    f.open(K::MonitorCpu);
    EXPECT_EQ(f.position(4), 25);
    f.choose(4, 75);
    f.key(VK_ESCAPE);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.config.ReadConfigText("Monitor CPU", "ComboBox", ""), "000000059000025");

    f.open(K::MonitorCpu);
    f.choose(4, 80);
    f.key(VK_RETURN);  // Ok is the default button
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.config.ReadConfigText("Monitor CPU", "ComboBox", ""), "000000059000080");
    EXPECT_EQ(f.config.writes(), 2);
}

TEST(MonitorDialogs, LeavingTheNumberBoxRefusesWhatIsNotAWholeNumber) {
    struct Case {
        const char* typed;
        bool refused;
    };
    const Case cases[] = {{"3.5", true}, {"-1", true}, {"2147483648", true}, {"12345678901", true}, {"0", false}};
    DialogFixture f;
    f.open(K::MonitorNetwork);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.prompter.asked.clear();
        SetFocus(f.co(5));
        f.type(f.co(5), c.typed);
        SetFocus(f.co(0));
        test::PumpDialog(f.hwnd);
        EXPECT_EQ(GetFocus(), f.co(0));
        if (c.refused) {
            ASSERT_EQ(f.prompter.asked.size(), 1u);
            EXPECT_EQ(f.prompter.asked[0].text, "Please enter the integer between 1 and 2147483647");
            EXPECT_EQ(textOf(f.co(5)), "0");
        } else {
            EXPECT_TRUE(f.prompter.asked.empty());
            EXPECT_EQ(textOf(f.co(5)), c.typed);
        }
    }
    EXPECT_EQ(comboEntries(f.co(5)), (std::vector<std::string>{"0"}));
    EXPECT_EQ(f.config.writes(), 0);  // leaving the box stores nothing
}

TEST(MonitorDialogs, AFixedCentredDialogWithTooltipsOnItsButtons) {
    for (K kind : {K::MonitorMemory, K::MonitorCpu, K::MonitorNetwork, K::MonitorProgram}) {
        SCOPED_TRACE(ScheduleName(kind));
        DialogFixture f;
        f.open(kind);
        const LONG_PTR style = GetWindowLongPtrA(f.hwnd, GWL_STYLE);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_EQ(LOWORD(SendMessageA(f.hwnd, DM_GETDEFID, 0, 0)), IDOK);
        EXPECT_EQ(GetDlgItem(f.hwnd, IDOK), test::ChildByText(f.hwnd, "&Ok"));
        EXPECT_EQ(GetDlgItem(f.hwnd, IDCANCEL), test::ChildByText(f.hwnd, "&Cancel"));

        RECT r, work;
        GetWindowRect(f.hwnd, &r);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);

        // Every control inside the client area, none on top of another.
        RECT client;
        GetClientRect(f.hwnd, &client);
        std::vector<std::pair<RECT, std::string>> placed;
        for (HWND c = GetWindow(f.hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT cr;
            GetWindowRect(c, &cr);
            MapWindowPoints(nullptr, f.hwnd, reinterpret_cast<POINT*>(&cr), 2);
            const std::string name = textOf(c) + "#" + std::to_string(GetDlgCtrlID(c));
            EXPECT_TRUE(cr.left >= 0 && cr.top >= 0 && cr.right <= client.right && cr.bottom <= client.bottom) << name;
            for (const auto& [other, otherName] : placed) {
                RECT overlap;
                EXPECT_FALSE(IntersectRect(&overlap, &cr, &other)) << name << " on " << otherName;
            }
            placed.emplace_back(cr, name);
        }

        // The balloon tips of Ok, Apply and Cancel.
        std::pair<HWND, HWND> search{f.hwnd, nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM lp) -> BOOL {
                char cls[64] = {};
                GetClassNameA(w, cls, sizeof cls);
                auto* s = reinterpret_cast<std::pair<HWND, HWND>*>(lp);
                if (std::string(cls) == TOOLTIPS_CLASSA && GetWindow(w, GW_OWNER) == s->first) s->second = w;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        HWND tip = search.second;
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(GetWindowLongPtrA(tip, GWL_STYLE) & TTS_BALLOON);
        const std::pair<const char*, const char*> tips[] = {{"&Ok", "Save the changes and close window"},
                                                            {"&Apply", "Save the changes"},
                                                            {"&Cancel", "Cancel and close window"}};
        for (const auto& [caption, expected] : tips) {
            char text[256] = {};
            TOOLINFOA ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = f.hwnd;
            ti.uId = reinterpret_cast<UINT_PTR>(test::ChildByText(f.hwnd, caption));
            ti.lpszText = text;
            SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
            EXPECT_STREQ(text, expected) << caption;
        }
    }
}

TEST(MonitorDialogs, EveryCaptionShowsWholeAt100150And200Percent) {
    for (UINT dpi : {96u, 144u, 192u}) {
        for (K kind : {K::MonitorMemory, K::MonitorCpu, K::MonitorNetwork, K::MonitorProgram}) {
            SCOPED_TRACE(ScheduleName(kind) + " at " + std::to_string(dpi));
            DialogFixture f;
            f.open(kind);
            test::ChangeDpi(f.hwnd, dpi);
            for (const auto& line : test::CutCaptions(f.hwnd, dpi)) ADD_FAILURE() << line;
            saveScreenshot(f.hwnd,
                           "monitor-" + std::to_string(static_cast<int>(kind)) + "-" + std::to_string(dpi * 100 / 96));
        }
        for (auto target : {ProcessPickerTarget::CloseProgramList, ProcessPickerTarget::ProgramMonitor}) {
            SCOPED_TRACE("picker at " + std::to_string(dpi));
            FakeSystem system;
            system.processes = {{4, "System"}, {8, "a-rather-long-program-name-for-the-list.exe"}};
            ProcessPickerDialog picker(system, target, nullptr);
            HWND hwnd = picker.CreateModeless(nullptr);
            ASSERT_NE(hwnd, nullptr);
            test::PumpDialog(hwnd);
            test::ChangeDpi(hwnd, dpi);
            for (const auto& line : test::CutCaptions(hwnd, dpi)) ADD_FAILURE() << line;
            saveScreenshot(hwnd,
                           "picker-" + std::to_string(static_cast<int>(target)) + "-" + std::to_string(dpi * 100 / 96));
        }
    }
}

// --- The program dialog's own buttons -----------------------------------------------------

TEST(MonitorDialogs, CaptureShowsTheFocusWindowTitleUntilStopped) {
    DialogFixture f;
    f.open(K::MonitorProgram);
    HWND te = GetDlgItem(f.hwnd, kMonitorTeId);
    // Ticks of the capture timer: the titles it asked for.
    auto ticks = [&](int n) {
        const int from = f.system.foregroundReads;
        return test::WaitFor([&] { return f.system.foregroundReads >= from + n; }, 5000, f.hwnd);
    };
    f.system.foregroundTitle = "Report - Notepad";
    test::WaitTicks(kCaptureIntervalMs, 3, f.hwnd);
    EXPECT_EQ(f.system.foregroundReads, 0);  // the timer is off at first
    EXPECT_EQ(textOf(te), "");

    f.click("S&tart capture the program name automatically");
    EXPECT_NE(test::ChildByText(f.hwnd, "S&top auto capture program name"), nullptr);
    EXPECT_TRUE(test::WaitFor([&] { return textOf(te) == "Report - Notepad"; }, 5000, f.hwnd)) << textOf(te);
    f.system.foregroundTitle = "";  // this dialog, or a window without a title
    ASSERT_TRUE(ticks(2));
    EXPECT_EQ(textOf(te), "Report - Notepad");

    f.click("S&top auto capture program name");
    EXPECT_NE(test::ChildByText(f.hwnd, "S&tart capture the program name automatically"), nullptr);
    f.system.foregroundTitle = "Calculator";
    const int readsWhenStopped = f.system.foregroundReads;
    test::WaitTicks(kCaptureIntervalMs, 3, f.hwnd);
    EXPECT_EQ(f.system.foregroundReads, readsWhenStopped);
    EXPECT_EQ(textOf(te), "Report - Notepad");

    f.click("&Help");
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text.rfind("This function can capture the name of most programs", 0), 0u);
    EXPECT_EQ(f.prompter.asked[0].icon, PromptIcon::Information);
    EXPECT_EQ(f.config.writes(), 0);
}

TEST(MonitorDialogs, AddProcessPutsOnlyTheFocusedNameIntoTheProgramBox) {
    DialogFixture f;
    f.system.processes = {
        {4, "System"}, {8, "a-rather-long-service-host-name.exe"}, {12, "notepad.exe"}, {16, "calc.exe"}};
    f.open(K::MonitorProgram);
    struct {
        std::string label;
        int count = 0;
        bool warning = false;
        int extent = 0;
        int widest = 0;
        bool ownerDisabled = false;
        std::string teAfterAdd;
    } seen;
    // Capturing goes on while the picker is open, but the picker's own title is not taken.
    f.click("S&tart capture the program name automatically");
    f.system.foregroundTitle = "Add process";
    test::DialogScript picker({[&](HWND box) {
                                  seen.label = textOf(GetDlgItem(box, kPickerLabelId));
                                  seen.warning = GetDlgItem(box, kPickerWarningId) != nullptr;
                                  seen.ownerDisabled = !IsWindowEnabled(GetWindow(box, GW_OWNER));
                                  HWND list = GetDlgItem(box, kPickerListId);
                                  seen.count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
                                  seen.extent = static_cast<int>(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
                                  HDC dc = GetDC(list);
                                  HGDIOBJ old =
                                      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
                                  const char* longest = "a-rather-long-service-host-name.exe";
                                  SIZE size{};
                                  GetTextExtentPoint32A(dc, longest, static_cast<int>(strlen(longest)), &size);
                                  SelectObject(dc, old);
                                  ReleaseDC(list, dc);
                                  seen.widest = size.cx;
                                  // Three lines selected, the focus on the second of them.
                                  for (int i : {0, 2, 3}) SendMessageA(list, LB_SETSEL, TRUE, i);
                                  SendMessageA(list, LB_SETCARETINDEX, 2, FALSE);
                                  saveScreenshot(box, "process-picker-monitor");
                                  SendMessageA(test::ChildByText(box, "&Add"), BM_CLICK, 0, 0);
                                  // Capture ticks while the picker stays in front.
                                  const int reads = f.system.foregroundReads;
                                  test::WaitFor([&] { return f.system.foregroundReads >= reads + 2; }, 5000);
                                  seen.teAfterAdd = textOf(GetDlgItem(GetWindow(box, GW_OWNER), kMonitorTeId));
                                  f.system.foregroundTitle = "";  // the program dialog is in front again
                                  SendMessageA(test::ChildByText(box, "&Close"), BM_CLICK, 0, 0);
                              }},
                              "Add process");
    f.click("A&dd process...");
    ASSERT_TRUE(picker.finished());
    EXPECT_EQ(seen.label, "&Process list:");
    EXPECT_FALSE(seen.warning);
    EXPECT_TRUE(seen.ownerDisabled);
    EXPECT_EQ(seen.count, 4);
    EXPECT_EQ(seen.extent, seen.widest + Scale(30, WindowDpi(f.hwnd)));
    EXPECT_EQ(seen.teAfterAdd, "notepad.exe");
    EXPECT_EQ(textOf(GetDlgItem(f.hwnd, kMonitorTeId)), "notepad.exe");
    EXPECT_TRUE(IsWindowEnabled(f.hwnd));
    f.click("&Ok");
    EXPECT_EQ(f.config.ReadConfigText("Monitor program", "TextBox", ""), "notepad.exe");
}

TEST(ProcessPickerDialog, TheCloseProgramListGetsEverySelectedNameAndAWarning) {
    FakeSystem system;
    system.processes = {{4, "System"}, {8, "explorer.exe"}, {12, "notepad.exe"}, {16, "calc.exe"}};
    std::vector<std::vector<std::string>> added;
    ProcessPickerDialog picker(system, ProcessPickerTarget::CloseProgramList,
                               [&](const std::vector<std::string>& names) { added.push_back(names); });
    HWND hwnd = picker.CreateModeless(nullptr);
    ASSERT_NE(hwnd, nullptr);
    test::PumpDialog(hwnd);
    EXPECT_EQ(textOf(hwnd), "Add process");
    EXPECT_EQ(textOf(GetDlgItem(hwnd, kPickerLabelId)), "&Process list(Multiple-choice):");
    HWND warning = GetDlgItem(hwnd, kPickerWarningId);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(textOf(warning),
              "Warning: Use this method will close program forcibly and will not remind you to save the changes.");
    HWND list = GetDlgItem(hwnd, kPickerListId);
    EXPECT_TRUE(GetWindowLongPtrA(list, GWL_STYLE) & LBS_EXTENDEDSEL);
    RECT listRect, warningRect;
    GetWindowRect(list, &listRect);
    GetWindowRect(warning, &warningRect);
    EXPECT_EQ(listRect.bottom - listRect.top, TwipsToPixels(3570, WindowDpi(hwnd)));
    EXPECT_GE(warningRect.top, listRect.bottom);
    EXPECT_EQ(LOWORD(SendMessageA(hwnd, DM_GETDEFID, 0, 0)), IDOK);
    EXPECT_EQ(GetDlgItem(hwnd, IDOK), test::ChildByText(hwnd, "&Add"));
    EXPECT_EQ(GetDlgItem(hwnd, IDCANCEL), test::ChildByText(hwnd, "&Close"));
    saveScreenshot(hwnd, "process-picker-close-list");

    SendMessageA(test::ChildByText(hwnd, "&Add"), BM_CLICK, 0, 0);  // nothing selected
    EXPECT_TRUE(added.empty());
    for (int i : {3, 1, 2}) SendMessageA(list, LB_SETSEL, TRUE, i);
    SendMessageA(test::ChildByText(hwnd, "&Add"), BM_CLICK, 0, 0);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], (std::vector<std::string>{"explorer.exe", "notepad.exe", "calc.exe"}));
    EXPECT_TRUE(IsWindow(hwnd));  // Add leaves the picker open

    system.processes = {{20, "vlm.exe"}};
    SendMessageA(test::ChildByText(hwnd, "&Refresh"), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    SendMessageA(test::ChildByText(hwnd, "&Close"), BM_CLICK, 0, 0);
    test::PumpDialog(nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace vlm
