#include "core/desktop/desktop_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace vlm {
namespace {

TEST(Hotkeys, DecodesTheSevenModifierStringsAndOff) {
    struct Case {
        const char* entry;
        std::optional<Hotkey> hotkey;
    } cases[] = {
        {"000065", std::nullopt},
        {"100065", Hotkey{true, false, false, 65}},
        {"010066", Hotkey{false, true, false, 66}},
        {"001067", Hotkey{false, false, true, 67}},
        {"110123", Hotkey{true, true, false, 123}},
        {"101068", Hotkey{true, false, true, 68}},
        {"011069", Hotkey{false, true, true, 69}},
        {"111070", Hotkey{true, true, true, 70}},
        {"200065", std::nullopt},  // not a string the settings write
        {"10006", std::nullopt},
        {"100abc", std::nullopt},
        {"100000", std::nullopt},
        {"100300", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeHotkey(c.entry), c.hotkey) << c.entry;
    EXPECT_EQ(ActionForHotkey(0), HotkeyAction::ToggleMainWindow);
    EXPECT_EQ(ActionForHotkey(10), HotkeyAction::WatchCloseMonitorKeys);
    EXPECT_EQ(ActionForHotkey(3), HotkeyAction::AtOnce);
}

TEST(Hotkeys, HeldCombinationActsOnceUntilItsKeyIsUp) {
    HotkeyRepeatFilter filter;
    std::map<int, bool> down{{'D', true}, {123, true}};
    auto isDown = [&](int vk) { return down[vk]; };
    EXPECT_TRUE(filter.Press(7, 'D'));
    EXPECT_FALSE(filter.Press(7, 'D'));  // the keyboard repeats while D is held
    EXPECT_TRUE(filter.Press(10, 123));  // another combination is a press of its own
    EXPECT_TRUE(filter.Watch(isDown));
    EXPECT_FALSE(filter.Press(7, 'D'));
    down['D'] = false;
    EXPECT_TRUE(filter.Watch(isDown));  // F12 still held
    EXPECT_TRUE(filter.Press(7, 'D'));  // pressed again after the release
    down.clear();
    EXPECT_FALSE(filter.Watch(isDown));
    EXPECT_TRUE(filter.Press(10, 123));
}

TEST(Hotkeys, RefusedCombinationsAreToldOnceByName) {
    const Hotkey ctrlAltD{true, true, false, 'D'}, shiftF9{false, false, true, 120}, ctrlAlt5{true, true, false, '5'};
    EXPECT_EQ(HotkeyName(Hotkey{true, true, true, 123}), "Ctrl+Alt+Shift+F12");
    EXPECT_EQ(HotkeyName(Hotkey{false, true, false, 186}), "Alt+#186");
    HotkeyRefusals refusals;
    std::vector<std::optional<Hotkey>> refused(13);
    EXPECT_EQ(refusals.Message(refused), "");
    refused[3] = ctrlAltD;
    refused[10] = shiftF9;
    const std::string text = "These hotkeys do nothing in Velmora because another program already uses them: ";
    EXPECT_EQ(refusals.Message(refused), text + "Ctrl+Alt+D, Shift+F9");
    EXPECT_EQ(refusals.Message(refused), "");  // applied again: already told
    refused[10] = std::nullopt;                // registered this time
    refused[5] = ctrlAlt5;
    EXPECT_EQ(refusals.Message(refused), text + "Ctrl+Alt+5");
    refused[10] = shiftF9;                        // refused again after it had worked
    refused[3] = Hotkey{true, true, false, 'E'};  // entry 3 changed to another taken one
    EXPECT_EQ(refusals.Message(refused), text + "Ctrl+Alt+E, Shift+F9");
}

TEST(Tray, TipIsCutAt63Characters) {
    EXPECT_EQ(RunningTrayTip("Velmora", "Time left:D(0,0,1,5)"), "Velmora | Time left:D(0,0,1,5)");
    std::string longLine(80, 'x');
    std::string tip = RunningTrayTip("Velmora", longLine);
    EXPECT_EQ(tip.size(), 63u);
    EXPECT_EQ(tip.substr(0, 10), "Velmora | ");
    EXPECT_EQ(TrayTip(std::string(63, 'y')).size(), 63u);
    EXPECT_FALSE(AlternateTrayIcon(4));
    EXPECT_TRUE(AlternateTrayIcon(5));
    EXPECT_EQ(TrafficLightIcon(0), 101);
    EXPECT_EQ(TrafficLightIcon(5), 103);
}

TEST(Tray, TipIsCutAtACharacterBoundaryWithin63Bytes) {
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    struct Case {
        std::string text, expected;
    } cases[] = {
        {std::string(61, 'x') + e + "z", std::string(61, 'x') + e},        // ends on a whole character
        {std::string(62, 'x') + e, std::string(62, 'x')},                  // would split it: left out
        {std::string(61, 'x') + euro, std::string(61, 'x')},               // three bytes, two would fit
        {std::string(60, 'x') + euro + "z", std::string(60, 'x') + euro},  // exactly 63
        {std::string(60, 'x') + smile, std::string(60, 'x')},              // four bytes, three would fit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayTip(c.text), c.expected) << c.text.size();
        EXPECT_LE(TrayTip(c.text).size(), 63u);
    }
}

TEST(Tray, PerSecondUpdateFollowsTheSettings) {
    using I = TrayTick::Icon;
    struct Case {
        bool floating, lightMode, tray, animation;
        int second;
        TrayTick expected;
    } cases[] = {
        {true, true, true, true, 7, {102, "Velmora | Time left:x", I::Alternate}},
        {true, true, true, true, 8, {103, "Velmora | Time left:x", I::Program}},
        {true, false, true, false, 7, {std::nullopt, "Velmora | Time left:x", I::Unchanged}},
        {false, true, false, true, 7, {std::nullopt, std::nullopt, I::Unchanged}},
        {true, true, false, true, 9, {101, std::nullopt, I::Unchanged}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideTrayTick(c.floating, c.lightMode, c.tray, c.animation, c.second, "Velmora", "Time left:x"),
                  c.expected)
            << c.second;
}

TEST(Uptime, HoursMinutesSecondsWithoutLeadingZeros) {
    EXPECT_EQ(UptimeLine(0), "System has run: 0:0:0");
    EXPECT_EQ(UptimeLine((25 * 3600 + 61) * 1000u + 999), "System has run: 25:1:1");
    EXPECT_EQ(UptimeLine((26 * 3600 + 5 * 60 + 9) * 1000u), "System has run: 26:5:9");
    EXPECT_EQ(UptimeLine(0xFFFFFFFFu), "System has run: 1193:2:47");
    EXPECT_EQ(UptimeLine(0xFFFFFFFFu + 1001u), "System has run: 0:0:1");  // wrapped
}

TEST(AutoHide, TucksAwayAndComesBackAtEachEdge) {
    const int sw = 19200, sh = 15360, w = 8400, h = 5200;
    struct Case {
        const char* name;
        ScreenEdge edge;
        Rect window;
        int px, py;
        Rect expected;
    } cases[] = {
        {"top, pointer away", ScreenEdge::Top, {3000, 4500, w, h}, 100, 100, {3000, 50 - h, w, h}},
        {"top, pointer on the strip", ScreenEdge::Top, {3000, 50 - h, w, h}, 4000, 0, {3000, 0, w, h}},
        {"top, clamped left", ScreenEdge::Top, {-400, 4500, w, h}, 19000, 15000, {0, 50 - h, w, h}},
        {"top, clamped right", ScreenEdge::Top, {15000, 4500, w, h}, 100, 100, {sw - w, 50 - h, w, h}},
        {"bottom, pointer away", ScreenEdge::Bottom, {3000, 4500, w, h}, 100, 100, {3000, sh - 50, w, h}},
        {"bottom, pointer inside", ScreenEdge::Bottom, {3000, sh - 50, w, h}, 3000, sh - 10, {3000, sh - h, w, h}},
        {"left, below the screen", ScreenEdge::Left, {3000, 16000, w, h}, 100, 100, {50 - w, sh - h, w, h}},
        {"left, pointer on the edge of the strip", ScreenEdge::Left, {50 - w, 300, w, h}, 50, 300, {0, 300, w, h}},
        {"right, pointer away, above the screen", ScreenEdge::Right, {3000, -900, w, h}, 100, 9000, {sw - 50, 0, w, h}},
        {"right, pointer inside", ScreenEdge::Right, {sw - 50, 300, w, h}, sw - 10, 400, {sw - w, 300, w, h}},
        {"top, shown far right comes back", ScreenEdge::Top, {sw + 10, 0, w, h}, sw + 20, 10, {sw - w, 0, w, h}},
    };
    for (const auto& c : cases) EXPECT_EQ(AutoHidePosition(c.window, c.px, c.py, c.edge, sw, sh), c.expected) << c.name;
}

}  // namespace
}  // namespace vlm
