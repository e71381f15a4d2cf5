/*
 * Drives a real floating window through messages, menu commands and timers, with fakes for its
 * configuration, clock, file dialogs and host. A test usually fills the configuration through
 * FloatingFixture, calls open(), acts on the window and looks at its rectangle, region or pixels;
 * after Close() the saved settings can be read back from the same configuration. Sizes are stored
 * in twips, 15 to a pixel at 96 DPI, which the expected numbers assume. Several tests move the
 * system's pointer or read the screen, so they need a visible desktop and cannot share it with
 * other tests running at the same time.
 */
#include "ui/floating/floating_window.h"

#include <commctrl.h>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "support/caption_fit.h"
#include "support/dialog_script.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "ui/common/dpi.h"

namespace vlm {
namespace {

// Notes the window's requests in the order they arrive. An empty timeLeft means that no task is
// running.
struct RecordingHost : FloatingHost {
    std::vector<std::string> calls;
    std::optional<std::string> timeLeft;
    void ToggleMainWindow() override { calls.push_back("toggle"); }
    void PopupMainMenu() override { calls.push_back("menu"); }
    std::optional<std::string> RunningTimeLeft() override { return timeLeft; }
};

// The window is declared last, so it is destroyed before the fakes it was given.
struct FloatingFixture {
    MemoryConfigFile config;
    // The start is a Monday and an odd second, 9; the tip and flash tests rely on both.
    FakeClock clock{{2005, 3, 7, 14, 5, 9}};
    ScriptedFileDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<FrmSx> window;

    // Call this before open(), so that the window starts with the value.
    void set(const char* key, const std::string& value) { config.WriteConfigValue("Floating window", key, value); }
    void set(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (const auto& [key, value] : values) set(key, value);
    }
    void open() {
        window = std::make_unique<FrmSx>(config, clock, dialogs);
        window->Create(nullptr, host);
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_TRUE(window->Exists());
        test::Pump();
    }
    ~FloatingFixture() {
        // The window is empty if the test reset it. A test that called Close() itself but kept the
        // window gets a second call here, so closing twice must stay harmless.
        if (window) window->Close();
        test::Pump();
    }
    HWND hwnd() const { return window->hwnd(); }
    RECT rect() const {
        RECT r;
        GetWindowRect(hwnd(), &r);
        return r;
    }
    // Mouse messages at a client point.
    void mouse(UINT msg, WPARAM keys, int x, int y) {
        // The message goes straight to the window and the system's pointer stays where it is. Code
        // that asks for the real pointer needs SetCursorPos as well.
        SendMessageA(hwnd(), msg, keys, MAKELPARAM(x, y));
        test::Pump();
    }
};

TEST(FloatingWindow, DefaultsShowAtTheTopLeftAndSaveEveryKey) {
    FloatingFixture f;
    f.open();
    EXPECT_TRUE(IsWindowVisible(f.hwnd()));
    const RECT r = f.rect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    // 600 twips are 40 pixels at 96 DPI.
    EXPECT_EQ(r.right - r.left, TwipsToPixels(600, 96));
    EXPECT_TRUE(GetWindowLongPtrA(f.hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);  // not in the taskbar
    // WS_CAPTION contains WS_BORDER, so a zero here rules out a thin border too.
    EXPECT_EQ(GetWindowLongPtrA(f.hwnd(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    f.window->Close();
    // With the window gone, the fixture's destructor skips its own Close().
    f.window.reset();
    // The default "<missing>" tells a key that was not written from one stored with an empty
    // value.
    for (const char* key : {"Left", "Top", "Width", "Height", "Enable floating window", "Always on top", "Auto-Hide",
                            "Flash during Auto-Hide", "Position of Auto-Hide", "Hide when cursor point to",
                            "No border frame", "Frame color", "Background color", "Font color", "Mode"})
        EXPECT_NE(f.config.ReadConfigText("Floating window", key, "<missing>"), "<missing>") << key;
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Width", ""), "600");
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Enable floating window", ""), "1");
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Frame color", ""),
              std::to_string(GetSysColor(COLOR_BTNFACE)));
}

// A press on the body hands the window to the system's move loop, as a title bar would;
// the test stands in for that loop (it needs a real pointer) and moves the window itself.
LRESULT CALLBACK StandInMoveLoop(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    // The data value carries the address of the test's counter. Returning without DefSubclassProc
    // keeps the message from starting the system's modal loop, which would wait for a real button
    // release.
    if (msg == WM_NCLBUTTONDOWN && wp == HTCAPTION) {
        auto* moves = reinterpret_cast<int*>(data);
        ++*moves;
        RECT r;
        GetWindowRect(hwnd, &r);
        SetWindowPos(hwnd, nullptr, r.left + 40, r.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

TEST(FloatingWindow, DraggingTheBodyMovesItAndThePositionIsStoredInTwips) {
    FloatingFixture f;
    f.set("Left", "1500");
    f.set("Top", "1500");
    f.set("Width", "900");
    f.set("Height", "900");
    f.open();
    int moves = 0;
    SetWindowSubclass(f.hwnd(), &StandInMoveLoop, 1, reinterpret_cast<DWORD_PTR>(&moves));
    const RECT before = f.rect();
    f.mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    EXPECT_EQ(moves, 1);
    // The window is 60 pixels wide and the grip takes the last 105 twips, 7 pixels, so it begins
    // at 53 and the point 58 lies on it.
    f.mouse(WM_LBUTTONDOWN, MK_LBUTTON, 58, 58);  // the grip: no move
    f.mouse(WM_LBUTTONUP, 0, 58, 58);
    EXPECT_EQ(moves, 1);
    // The procedure and the id must match those it was set with. It has to go before the counter,
    // which lives on this test's stack.
    RemoveWindowSubclass(f.hwnd(), &StandInMoveLoop, 1);
    const RECT after = f.rect();
    EXPECT_EQ(after.left - before.left, 40);
    f.window->Close();
    // A start at 1500 twips is 100 pixels; moved by 40 it is 140, stored as 2100.
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Left", ""), std::to_string(PixelsToTwips(after.left, 96)));
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Top", ""), std::to_string(PixelsToTwips(after.top, 96)));
}

TEST(FloatingWindow, TheGripResizesButNotToTheMinimumOrBelow) {
    FloatingFixture f;
    f.set("Width", "900");
    f.set("Height", "900");
    f.open();
    const int size = TwipsToPixels(900, 96);  // 60 pixels
    const int grip = size - TwipsToPixels(105, 96);
    f.mouse(WM_LBUTTONDOWN, MK_LBUTTON, size - 2, size - 2);
    // The size follows the pointer's distance from the grip's corner at 53, not from the point
    // pressed. Moving to 83 and 68 therefore gives 90 by 75 pixels, although the press was at 58.
    f.mouse(WM_MOUSEMOVE, MK_LBUTTON, grip + 30, grip + 15);  // 30 and 15 pixels within the grip
    RECT r = f.rect();
    EXPECT_EQ(r.right - r.left, size + 30);
    EXPECT_EQ(r.bottom - r.top, size + 15);
    // Down to 40 pixels (600 twips) wide, but not to 500 twips high or below.
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int gripX = width - TwipsToPixels(105, 96), gripY = height - TwipsToPixels(105, 96);
    // The grip's corner is now at 83 and 68. Moving to 33 asks for a width of 40, which is taken;
    // moving to 26 asks for a height of 33 pixels, 495 twips, which is refused. Each direction is
    // decided on its own, so the height stays at 75 while the width shrinks.
    f.mouse(WM_MOUSEMOVE, MK_LBUTTON, gripX - (width - 40), gripY - (height - TwipsToPixels(495, 96)));
    r = f.rect();
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, height);
    f.mouse(WM_LBUTTONUP, 0, 0, 0);
    // Without the button held, moving over the grip changes nothing.
    f.mouse(WM_MOUSEMOVE, 0, 5, 5);
    EXPECT_EQ(f.rect().right - f.rect().left, 40);
}

TEST(FloatingWindow, DoubleClickTogglesTheMainWindowAndRightClickOpensItsMenu) {
    FloatingFixture f;
    f.open();
    // The double click is sent without the press that would come before it, since a press on the
    // body starts the system's move loop.
    f.mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 10, 10);
    f.mouse(WM_RBUTTONUP, 0, 10, 10);
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"toggle", "menu"}));
}

TEST(FloatingWindow, TheTipTellsTheWeekdayAndWhileATaskRunsTheTimeLeft) {
    FloatingFixture f;
    f.open();
    // Asks for the text as a tooltip control does when it is about to show. The result is copied
    // at once, because the pointer belongs to the window and its text may change with the next
    // request.
    auto tip = [&] {
        NMTTDISPINFOA info{};
        info.hdr.code = TTN_GETDISPINFOA;
        info.hdr.idFrom = 2;  // the clock's tool
        SendMessageA(f.hwnd(), WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&info));
        return std::string(info.lpszText ? info.lpszText : "");
    };
    EXPECT_EQ(tip(), "05-03-07 14:05:09 | Monday");
    f.host.timeLeft = "Time left:0:1:0";
    // One second on the fake clock; the time left is added only now that the host gives a value.
    f.clock.Advance(1000);
    EXPECT_EQ(tip(), "05-03-07 14:05:10 | Monday | Time left:0:1:0");
}

// The pointer resting on the grip or on the clock brings up that part's tip.
TEST(FloatingWindow, ThePointerRestingOnAPartShowsItsTip) {
    FloatingFixture f;
    f.open();
    HWND tip = nullptr;
    // Goes through all top-level tooltip windows, those of other programs included, and picks the
    // one owned by the floating window.
    for (HWND w = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); w && !tip;
         w = FindWindowExA(nullptr, w, TOOLTIPS_CLASSA, nullptr))
        if (GetWindow(w, GW_OWNER) == f.hwnd()) tip = w;
    ASSERT_NE(tip, nullptr);
    const RECT r = f.rect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    const struct {
        POINT at;  // client point
        UINT_PTR tool;
    } cases[] = {{{w - 2, h - 2}, 1}, {{w / 2, h / 2}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const POINT target{r.left + c.at.x, r.top + c.at.y};
        // Moves the system's pointer and sends the matching message, so that both tell the same
        // place.
        auto pointAt = [&] {
            SetCursorPos(target.x, target.y);
            f.mouse(WM_MOUSEMOVE, 0, c.at.x, c.at.y);
        };
        pointAt();
        TOOLINFOA current{};
        // The tooltip checks this size before it fills the structure.
        current.cbSize = sizeof current;
        auto shown = [&] {
            // On a busy display a late report of the pointer's former place can move it for
            // the system after it was set: it rests on the part again, as a user's would.
            POINT now{};
            if (GetCursorPos(&now) && (now.x != target.x || now.y != target.y)) pointAt();
            // Being visible is not enough: in the second case the grip's tip may still be showing,
            // so the tool's id has to match too.
            return IsWindowVisible(tip) && SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&current)) &&
                   current.uId == c.tool;
        };
        EXPECT_TRUE(test::WaitFor(shown, 5000)) << "visible " << IsWindowVisible(tip) << ", tool " << current.uId;
    }
    // Leaves no open tip and no pointer over the window for the tests that follow.
    SendMessageA(tip, TTM_POP, 0, 0);
    SetCursorPos(r.right + 50, r.bottom + 50);
}

TEST(FloatingWindow, HideWhenPointedHidesUnlessAButtonIsHeld) {
    FloatingFixture f;
    f.set("Hide when cursor point to", "1");
    f.open();
    f.mouse(WM_MOUSEMOVE, MK_LBUTTON, 10, 10);  // dragging: stays
    EXPECT_TRUE(IsWindowVisible(f.hwnd()));
    const RECT r = f.rect();
    // The system's pointer has to be there as well, because the hidden window gets no mouse
    // messages and must look for itself whether the pointer has left.
    SetCursorPos(r.left + 5, r.top + 5);
    f.mouse(WM_MOUSEMOVE, 0, 5, 5);
    EXPECT_FALSE(IsWindowVisible(f.hwnd()));
    // The watch's moment while the pointer is still over its place.
    SendMessageA(f.hwnd(), WM_TIMER, FrmSx::kTm4, 0);
    EXPECT_FALSE(IsWindowVisible(f.hwnd()));
    // The rectangle was taken before hiding. From here on the window's own timer has to notice the
    // empty place and show the window again.
    SetCursorPos(r.right + 50, r.bottom + 50);
    EXPECT_TRUE(test::WaitFor([&] { return IsWindowVisible(f.hwnd()) != FALSE; }));
}

// The window's shape in mode 2, against the same text drawn in the same font: the glyphs'
// pixels lie inside it, the gaps between them outside.
TEST(FloatingWindow, ModeTwoIsShapedLikeTheDigitsAndModeOneIsARectangleAgain) {
    FloatingFixture f;
    f.set({{"Mode", "2"}, {"Width", "2400"}, {"Height", "1500"}, {"Font color", std::to_string(RGB(255, 255, 255))}});
    f.open();
    ScopedRegion region(CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn copies into a region that must already exist, and returns ERROR for a window
    // without one.
    ASSERT_NE(GetWindowRgn(f.hwnd(), region.get()), ERROR);

    const FloatingLayout layout = LayoutFloating(2400, 1500, false);
    // A negative height asks for the height of the characters themselves; 12 points would be 16
    // pixels at 96 DPI. Without smoothing a pixel is either ink or background, so comparing with
    // pure black is enough below.
    ScopedFont font(CreateFontA(-MulDiv(layout.fontPoints, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, "Tahoma"));
    const RECT text = f.window->timeRect();
    const int w = text.right - text.left, h = text.bottom - text.top;
    // An empty rectangle would leave nothing to compare.
    ASSERT_GT(w, 20);
    HDC screen = GetDC(nullptr);
    ScopedMemoryDc dc(CreateCompatibleDC(screen));
    // Made from the screen's context: a bitmap compatible with a fresh memory context would be
    // monochrome.
    ScopedBitmap bitmap(CreateCompatibleBitmap(screen, w, h));
    ReleaseDC(nullptr, screen);
    int glyphIn = 0, glyph = 0, gapIn = 0, gap = 0;
    {
        // The selections end with this block, before the bitmap and the font are deleted; GDI does
        // not delete an object properly while it is selected.
        ScopedSelect b(dc.get(), bitmap.get());
        ScopedSelect s(dc.get(), font.get());
        RECT all{0, 0, w, h};
        FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc.get(), TRANSPARENT);
        TextOutA(dc.get(), 0, 0, "05-03-07", 8);
        // The date fills the upper half of the rectangle and the time the lower one, as in the
        // window.
        TextOutA(dc.get(), 0, h / 2, "14:05:09", 8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool ink = GetPixel(dc.get(), x, y) == RGB(0, 0, 0);
                const bool in = PtInRegion(region.get(), text.left + x, text.top + y) != FALSE;
                (ink ? glyph : gap) += 1;
                (ink ? glyphIn : gapIn) += in;
            }
    }
    ASSERT_GT(glyph, 50);
    // The limits leave room for small differences in drawing: of 300 ink pixels more than 240 must
    // lie inside the shape, of 5000 others fewer than 500.
    EXPECT_GT(glyphIn, glyph * 8 / 10) << glyphIn << " of " << glyph;
    EXPECT_LT(gapIn, gap / 10) << gapIn << " of " << gap;

    // "Time" gives the whole rectangle back.
    f.window->MenuCommand(kItemFirstMode + 1);
    test::Pump();
    EXPECT_EQ(GetWindowRgn(f.hwnd(), region.get()), ERROR);
}

TEST(FloatingWindow, MenuCommandsChangeWhatIsSaved) {
    FloatingFixture f;
    f.open();
    f.window->MenuCommand(kItemOnTop);
    EXPECT_FALSE(f.window->OnTop());
    f.window->MenuCommand(kItemFirstMode + 3);
    f.window->ChooseEdge(ScreenEdge::Right);
    // The extra NUL is added as a character, because a string literal's own terminator is not
    // copied into the std::string.
    f.dialogs.answers.push_back(std::string("C:\\pictures\\sky.bmp") + '\0');
    f.window->MenuCommand(kItemPicture);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].filters.front().patterns, "*.bmp;*.cur;*.dib;*.emf;*.gif;*.ico;*.jpg;*.wmf");
    // The scripted list holds no second answer, so this dialog ends without a choice.
    f.window->MenuCommand(kItemPicture);  // cancelled: the path stays
    f.window->Close();
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Always on top", ""), "0");
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Mode", ""), "3");
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Position of Auto-Hide", ""), "3");
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Background picture", ""), "C:\\pictures\\sky.bmp");
}

TEST(FloatingWindow, RestoreOfTheSettingsPutsTheDefaultsBackAndShowsThem) {
    FloatingFixture f;
    f.set({{"Left", "1500"},
           {"Width", "2400"},
           {"Mode", "3"},
           {"Enable floating window", "0"},
           {"Background picture", "C:\\sky.bmp"},
           {"Font color", "255"}});
    f.open();
    EXPECT_FALSE(f.window->Visible());
    // Must act on the open window at once: it was hidden by its setting and is expected to be
    // visible, in place and in mode 0 without being opened again.
    f.window->RestoreDefaults();
    EXPECT_TRUE(f.window->Visible());
    EXPECT_TRUE(f.window->ShowsTrafficLight());
    EXPECT_EQ(f.rect().left, 0);
    EXPECT_EQ(f.rect().right - f.rect().left, TwipsToPixels(600, 96));
    f.window->Close();
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Left", ""), "0");
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Mode", ""), "0");
    // The key must be there with an empty value; a picture path left over would come back at the
    // next start.
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Background picture", "<missing>"), "");
    EXPECT_EQ(f.config.ReadConfigText("Floating window", "Font color", ""), "0");
}

TEST(FloatingWindow, AutoHideTucksItAtTheTopAndBringsItBack) {
    FloatingFixture f;
    f.set({{"Auto-Hide", "1"}, {"Position of Auto-Hide", "0"}, {"Left", "3000"}, {"Top", "3000"}});
    f.open();
    // Puts the pointer well away from the window at 200, 200, so that nothing keeps it from being
    // tucked away.
    SetCursorPos(600, 600);
    EXPECT_TRUE(test::WaitFor([&] { return f.rect().top == TwipsToPixels(-550, 96); })) << f.rect().top;
    RECT r = f.rect();
    EXPECT_EQ(r.left, 200);
    SetCursorPos(r.left + 5, r.bottom - 1);  // on the strip left on the screen
    // It comes out flush with the screen's edge at 0, not at its former top of 200.
    EXPECT_TRUE(test::WaitFor([&] { return f.rect().top == 0; })) << f.rect().top;
}

TEST(FloatingWindow, WithoutAnEdgeAutoHideOnlyFlashesOnOddSeconds) {
    FloatingFixture f;
    f.set({{"Auto-Hide", "1"},
           {"Flash during Auto-Hide", "1"},
           {"Position of Auto-Hide", "4"},
           {"Left", "3000"},
           {"Top", "3000"},
           {"Mode", "1"}});
    f.open();
    SetCursorPos(600, 600);
    auto corner = [&] {
        // Repaints at once, so the pixel read next belongs to the current second.
        RedrawWindow(f.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(f.hwnd());
        const COLORREF c = GetPixel(dc, 3, 3);
        ReleaseDC(f.hwnd(), dc);
        return c;
    };
    // The fake clock stands still between calls to Advance, so a real timer firing in between
    // paints the same state again. Second 9 is odd and shows black; second 10 shows the normal
    // colour.
    SendMessageA(f.hwnd(), WM_TIMER, FrmSx::kTm2, 0);  // second 9
    EXPECT_EQ(f.rect().left, 200);
    EXPECT_EQ(corner(), RGB(0, 0, 0));
    f.clock.Advance(1000);
    SendMessageA(f.hwnd(), WM_TIMER, FrmSx::kTm2, 0);
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNFACE));
    // The left side is still at 200 after both timer calls, so the window was not tucked away.
    EXPECT_EQ(f.rect().left, 200);
}

TEST(FloatingWindow, TheColourDialogSetsTheColourAndCancelKeepsIt) {
    FloatingFixture f;
    f.open();
    {
        test::DialogScript script({[](HWND d) {
                                       SetDlgItemTextA(d, 706, "10");  // red, green, blue of the full dialog
                                       SetDlgItemTextA(d, 707, "20");
                                       SetDlgItemTextA(d, 708, "30");
                                   },
                                   [](HWND d) { PostMessageA(d, WM_COMMAND, IDOK, 0); }});
        f.window->MenuCommand(kItemFontColor);
        EXPECT_TRUE(script.finished());
    }
    // A colour is red + green * 256 + blue * 65536, here 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(f.window->settings().fontColor, static_cast<int>(RGB(10, 20, 30)));
    {
        test::DialogScript cancel({});
        f.window->MenuCommand(kItemFontColor);
    }
    EXPECT_EQ(f.window->settings().fontColor, static_cast<int>(RGB(10, 20, 30)));
}

// The five modes at 100 %, 150 % and 200 %; mode 2 over a coloured backdrop, read from the screen
// so that the cut-out shows. Each picture has the window's size at its DPI, and the five modes
// differ from each other.
TEST(FloatingWindow, ScreenshotsOfTheFiveModes) {
    const std::string folder = test::NewScratchFolder("screens");
    // A picture for modes 3 and 4: a small gradient bitmap.
    const std::string picture = folder + "picture.bmp";
    {
        HDC screen = GetDC(nullptr);
        ScopedBitmap bitmap(CreateCompatibleBitmap(screen, 64, 64));
        ScopedMemoryDc dc(CreateCompatibleDC(screen));
        ReleaseDC(nullptr, screen);
        {
            // The bitmap leaves the memory context at the end of this block, before it is written
            // to disk.
            ScopedSelect b(dc.get(), bitmap.get());
            // Red grows with x and blue with y, up to 63 * 4 = 252, so the values stay within a
            // byte.
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) SetPixel(dc.get(), x, y, RGB(x * 4, 120, y * 4));
        }
        ASSERT_TRUE(test::WriteBitmapFile(bitmap.get(), 64, 64, picture));
    }
    // A coloured desktop behind the window.
    HWND backdrop = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, 0, 0, 400, 300, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
    // The backdrop covers 400 by 300 pixels. The window measures 320 by 200 at 200 %, so it fits
    // on it at all three scales.
    const COLORREF tealColour = RGB(0, 128, 128);
    ScopedBrush teal(CreateSolidBrush(tealColour));
    std::map<UINT, std::vector<test::BitmapFile>> shots;  // per DPI, the modes in order
    // The modes are the outer loop, so each DPI's list receives them in order and its index is the
    // mode.
    for (int mode = 0; mode < kFloatingModeCount; ++mode) {
        for (UINT dpi : {96u, 144u, 192u}) {
            FloatingFixture f;
            f.set({{"Left", "300"},
                   {"Top", "300"},
                   {"Width", "2400"},
                   {"Height", "1500"},
                   {"Mode", std::to_string(mode)},
                   {"Background picture", picture}});
            if (mode == 2) f.set("Font color", std::to_string(RGB(255, 255, 255)));
            f.open();
            // The window opens at 96 DPI, so only the other two need a change.
            if (dpi != 96) test::ChangeDpi(f.hwnd(), dpi);
            test::Pump();
            const std::string name =
                folder + "floating-mode" + std::to_string(mode) + "-" + std::to_string(dpi * 100 / 96) + ".bmp";
            SCOPED_TRACE(name);
            // Reads the saved picture back and keeps it for the comparison at the end. The width
            // of 2400 twips is 160 pixels, which becomes 240 at 144 DPI and 320 at 192.
            auto check = [&] {
                const test::BitmapFile shot = test::ReadBitmapFile(name);
                EXPECT_EQ(shot.width, MulDiv(TwipsToPixels(2400, 96), static_cast<int>(dpi), 96));
                EXPECT_EQ(shot.height, MulDiv(TwipsToPixels(1500, 96), static_cast<int>(dpi), 96));
                shots[dpi].push_back(shot);
            };
            if (mode != 2) {
                EXPECT_TRUE(test::SaveWindowBitmap(f.hwnd(), name));
                check();
                continue;
            }
            // From the screen: the backdrop painted teal, the window over it.
            HDC bd = GetDC(backdrop);
            RECT back{0, 0, 400, 300};
            FillRect(bd, &back, teal.get());
            ReleaseDC(backdrop, bd);
            RedrawWindow(f.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            test::Pump();
            EXPECT_TRUE(test::SaveScreenUnder(f.hwnd(), name));
            check();
            // The backdrop shows through the cut-out, and the white digits stand on it.
            const auto& pixels = shots[dpi].back().pixels;
            EXPECT_NE(std::count(pixels.begin(), pixels.end(), tealColour), 0);
            EXPECT_NE(std::count(pixels.begin(), pixels.end(), RGB(255, 255, 255)), 0);
        }
    }
    // Done before the comparisons, since a failing ASSERT below would leave the test with the
    // backdrop still open.
    DestroyWindow(backdrop);
    for (const auto& [dpi, modes] : shots) {
        // The loops below index the list by mode, so its length has to be right first.
        ASSERT_EQ(modes.size(), static_cast<size_t>(kFloatingModeCount));
        for (int a = 0; a < kFloatingModeCount; ++a)
            for (int b = a + 1; b < kFloatingModeCount; ++b)
                EXPECT_NE(modes[a].pixels, modes[b].pixels) << "modes " << a << " and " << b << " at " << dpi;
    }
}

}  // namespace
}  // namespace vlm
