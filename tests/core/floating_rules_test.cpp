#include "core/floating/floating_rules.h"

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "platform/fakes/memory_config_file.h"

namespace vlm {
namespace {

TEST(FloatingLayout, FontFromTheSmallerOfWidthAndHeight) {
    struct Case {
        int width, height;
        bool noBorder;
        int points;
    } cases[] = {
        {600, 600, false, 6},     // 540 / 84 = 6.4; 540 / 42 = 12.9
        {600, 600, true, 7},      // 600 / 84 = 7.1
        {2000, 600, false, 13},   // 540 / 42 = 12.9: the height decides
        {1320, 2000, false, 15},  // 1260 / 84 = 15.0
        {1326, 2000, false, 15},  // 1266 / 84 = 15.07
        {1362, 2000, false, 16},  // 1302 / 84 = 15.5 rounds up
        {501, 501, false, 5},     // the smallest the grip allows
        {40, 40, false, 1},       // never below one point
    };
    for (const auto& c : cases) {
        const FloatingLayout l = LayoutFloating(c.width, c.height, c.noBorder);
        EXPECT_EQ(l.fontPoints, c.points) << c.width << "x" << c.height << " " << c.noBorder;
    }
    const FloatingLayout framed = LayoutFloating(600, 900, false);
    EXPECT_EQ(framed.inner, (Rect{30, 30, 540, 840}));
    EXPECT_EQ(framed.grip, (Rect{495, 795, 105, 105}));
    EXPECT_EQ(LayoutFloating(600, 900, true).inner, (Rect{0, 0, 600, 900}));
}

TEST(FloatingClock, TextAndTipAcrossMidnightAndTheYear) {
    struct Case {
        LocalTime t;
        const char* date;
        const char* time;
        const char* weekday;
    } cases[] = {
        {{2005, 12, 31, 23, 59, 59}, "05-12-31", "23:59:59", "Saturday"},
        {{2006, 1, 1, 0, 0, 0}, "06-01-01", "00:00:00", "Sunday"},
        {{2005, 3, 7, 14, 5, 9}, "05-03-07", "14:05:09", "Monday"},
        {{2000, 2, 29, 9, 0, 0}, "00-02-29", "09:00:00", "Tuesday"},
        {{2026, 12, 16, 12, 0, 1}, "26-12-16", "12:00:01", "Wednesday"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClockTextAt(c.t), (ClockText{c.date, c.time}));
        EXPECT_EQ(ClockTip(c.t, std::nullopt), std::string(c.date) + " " + c.time + " | " + c.weekday);
    }
    EXPECT_EQ(ClockTip({2005, 12, 31, 23, 59, 59}, std::string("Time left:0:0:1")),
              "05-12-31 23:59:59 | Saturday | Time left:0:0:1");
}

TEST(FloatingDisplay, WhatEachModeShows) {
    using I = FloatingDisplay::Image;
    EXPECT_EQ(DisplayFor(FloatingMode::TrafficLight), (FloatingDisplay{I::TrafficLight, false, false, false}));
    EXPECT_EQ(DisplayFor(FloatingMode::Time), (FloatingDisplay{I::None, true, false, false}));
    EXPECT_EQ(DisplayFor(FloatingMode::TimeTransparent), (FloatingDisplay{I::Unchanged, true, true, true}));
    EXPECT_EQ(DisplayFor(FloatingMode::Picture), (FloatingDisplay{I::Picture, false, false, false}));
    EXPECT_EQ(DisplayFor(FloatingMode::TimeAndPicture), (FloatingDisplay{I::Picture, true, false, false}));
    EXPECT_EQ(DisplayFor(std::nullopt), FloatingDisplay{});
}

TEST(FloatingSettingsStore, DefaultsAndRoundTrip) {
    MemoryConfigFile config;
    FloatingSettings s = LoadFloatingSettings(config, 0xC0C0C0);
    FloatingSettings expected;
    expected.frameColor = expected.backColor = 0xC0C0C0;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(DefaultFloatingSettings(0xC0C0C0), expected);

    s.window = {-550, 120, 900, 700};
    s.enabled = s.onTop = false;
    s.autoHide = s.flash = s.hideWhenPointed = s.noBorder = true;
    s.edge = std::nullopt;
    s.fontColor = 0xFFFFFF;
    s.picture = "C:\\p.bmp";
    s.mode = std::nullopt;
    SaveFloatingSettings(config, s);
    EXPECT_EQ(config.ReadConfigText("Floating window", "Position of Auto-Hide", ""), "4");
    EXPECT_EQ(config.ReadConfigText("Floating window", "Mode", ""), "5");
    EXPECT_EQ(config.ReadConfigText("Floating window", "Frame color", ""), std::to_string(0xC0C0C0));
    EXPECT_EQ(config.ReadConfigText("Floating window", "Left", ""), "-550");
    EXPECT_EQ(LoadFloatingSettings(config, 0), s);
}

TEST(FloatingMenu, StateTable) {
    FloatingSettings s;
    s.autoHide = true;
    s.edge = ScreenEdge::Left;
    s.mode = FloatingMode::Picture;
    for (bool running : {false, true}) {
        const FloatingMenuState m = FloatingMenuFor(s, !running);
        int modesChecked = 0;
        for (int i = 0; i < kFloatingModeCount; ++i)
            modesChecked += m.items[static_cast<size_t>(kItemFirstMode + i)].checked;
        EXPECT_EQ(modesChecked, 1);
        EXPECT_TRUE(m.items[kItemFirstMode + 3].checked);
        EXPECT_TRUE(m.items[kItemOnTop].checked);
        EXPECT_TRUE(m.items[kItemAutoHide].checked);
        EXPECT_FALSE(m.items[kItemFlash].checked);
        EXPECT_EQ(m.edges, (std::array<bool, 4>{false, false, true, false}));
        for (int item = 0; item < kFloatingMenuItemCount; ++item) {
            const bool colourEntry =
                item == kItemFrameColor || item == kItemBackColor || item == kItemFontColor || item == kItemPicture;
            EXPECT_EQ(m.items[static_cast<size_t>(item)].enabled, !(running && colourEntry)) << item;
        }
    }
}

TEST(FloatingMenu, CommandsToggleChooseAndAskForDialogs) {
    FloatingSettings s;
    EXPECT_EQ(ApplyFloatingCommand(s, kItemOnTop), (FloatingCommandResult{FloatingDialog::None, true}));
    EXPECT_FALSE(s.onTop);
    ApplyFloatingCommand(s, kItemNoBorder);
    EXPECT_TRUE(s.noBorder);
    for (int mode = 0; mode < kFloatingModeCount; ++mode) {
        ApplyFloatingCommand(s, kItemFirstMode + mode);
        const FloatingMenuState m = FloatingMenuFor(s, true);
        for (int other = 0; other < kFloatingModeCount; ++other)
            EXPECT_EQ(m.items[static_cast<size_t>(kItemFirstMode + other)].checked, other == mode);
    }
    EXPECT_EQ(ApplyFloatingCommand(s, kItemFontColor).dialog, FloatingDialog::FontColor);
    EXPECT_EQ(ApplyFloatingCommand(s, kItemPicture), (FloatingCommandResult{FloatingDialog::Picture, true}));
    const FloatingSettings before = s;
    EXPECT_EQ(ApplyFloatingCommand(s, kItemEdgeMenu), FloatingCommandResult{});
    EXPECT_EQ(ApplyFloatingCommand(s, 13), FloatingCommandResult{});  // a separator
    EXPECT_EQ(s, before);
    ChooseFloatingEdge(s, ScreenEdge::Right);
    EXPECT_EQ(FloatingMenuFor(s, true).edges, (std::array<bool, 4>{false, false, false, true}));
}

// The main window's geometry at the four edges, on a 19200 x 14400 twip screen.
TEST(FloatingAutoHide, FourEdgesNoEdgeAndFlash) {
    const int sw = 19200, sh = 14400;
    const Rect w{3000, 2000, 600, 600};
    struct Case {
        ScreenEdge edge;
        Rect tucked, shown;
    } cases[] = {
        {ScreenEdge::Top, {3000, -550, 600, 600}, {3000, 0, 600, 600}},
        {ScreenEdge::Bottom, {3000, sh - 50, 600, 600}, {3000, sh - 600, 600, 600}},
        {ScreenEdge::Left, {-550, 2000, 600, 600}, {0, 2000, 600, 600}},
        {ScreenEdge::Right, {sw - 50, 2000, 600, 600}, {sw - 600, 2000, 600, 600}},
    };
    for (const auto& c : cases) {
        FloatingSettings s;
        s.autoHide = true;
        s.edge = c.edge;
        const FloatingAutoHideStep away = FloatingAutoHideTick(s, w, 10000, 10000, false, 1, sw, sh);
        EXPECT_EQ(away.window, c.tucked) << static_cast<int>(c.edge);
        EXPECT_FALSE(away.flash);
        EXPECT_EQ(away.window, AutoHidePosition(w, 10000, 10000, c.edge, sw, sh));
        // The pointer on the visible strip (its edge row included) brings it back.
        const Rect t = away.window;
        const int px = std::max(0, t.left) + 10, py = std::max(0, t.top) + 10;
        EXPECT_EQ(FloatingAutoHideTick(s, t, px, py, false, 1, sw, sh).window, c.shown) << static_cast<int>(c.edge);
        // Hidden while pointed at: auto-hide leaves it where it is.
        EXPECT_EQ(FloatingAutoHideTick(s, t, px, py, true, 1, sw, sh).window, t);
    }
    FloatingSettings none;
    none.autoHide = none.flash = true;
    none.edge = std::nullopt;
    EXPECT_EQ(FloatingAutoHideTick(none, w, 0, 0, false, 1, sw, sh), (FloatingAutoHideStep{w, true}));
    EXPECT_EQ(FloatingAutoHideTick(none, w, 0, 0, false, 2, sw, sh), (FloatingAutoHideStep{w, false}));
    EXPECT_EQ(FloatingAutoHideTick(none, w, 3000, 2600, false, 1, sw, sh), (FloatingAutoHideStep{w, false}));
}

TEST(FloatingBehaviour, GripPlacementAndHideWhenPointed) {
    EXPECT_EQ(GripResize(600, 45), 645);
    EXPECT_EQ(GripResize(600, -99), 501);
    EXPECT_EQ(GripResize(600, -100), 600);  // 500 is not more than the minimum
    EXPECT_EQ(GripResize(520, -300), 520);

    FloatingSettings s;
    s.autoHide = false;
    EXPECT_EQ(PlaceOnApply(s, {-550, 100, 600, 600}, 19200, 14400), (Rect{0, 100, 600, 600}));
    EXPECT_EQ(PlaceOnApply(s, {19000, 14000, 600, 600}, 19200, 14400), (Rect{18600, 13800, 600, 600}));
    s.autoHide = true;
    EXPECT_EQ(PlaceOnApply(s, {-550, 100, 600, 600}, 19200, 14400), (Rect{-550, 100, 600, 600}));

    EXPECT_TRUE(HideWhenPointed(true, false, false));
    EXPECT_FALSE(HideWhenPointed(false, false, false));
    EXPECT_FALSE(HideWhenPointed(true, true, false));
    EXPECT_FALSE(HideWhenPointed(true, false, true));
    EXPECT_FALSE(PointerOutside({0, 0, 600, 600}, 600, 600));
    EXPECT_TRUE(PointerOutside({0, 0, 600, 600}, 601, 300));
    EXPECT_TRUE(PointerOutside({0, 0, 600, 600}, 300, -1));

    FloatingSettings pointed;
    pointed.hideWhenPointed = true;
    const Rect place{1000, 1000, 600, 600};
    EXPECT_EQ(WatchPointer(pointed, false, place, 1300, 1600), PointedWatch::Wait);  // on its bottom edge
    EXPECT_EQ(WatchPointer(pointed, false, place, 1300, 1601), PointedWatch::Show);
    EXPECT_EQ(WatchPointer(pointed, true, place, 1300, 1601), PointedWatch::Stop);
    pointed.enabled = false;
    EXPECT_EQ(WatchPointer(pointed, false, place, 0, 0), PointedWatch::Stop);
    pointed.enabled = true;
    pointed.hideWhenPointed = false;
    EXPECT_EQ(WatchPointer(pointed, false, place, 0, 0), PointedWatch::Stop);
}

}  // namespace
}  // namespace vlm
