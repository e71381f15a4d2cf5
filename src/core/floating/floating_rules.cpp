#include "core/floating/floating_rules.h"

#include <algorithm>

#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {

std::string two(int value) { return PadNumber(value % 100, 2); }

// Nearest whole number of a / b for a >= 0, b > 0; halves go up.
int roundedQuotient(int a, int b) { return (2 * a + b) / (2 * b); }

}  // namespace

FloatingSettings DefaultFloatingSettings(int mainBackColor) {
    FloatingSettings s;
    s.frameColor = s.backColor = mainBackColor;
    return s;
}

FloatingSettings LoadFloatingSettings(ConfigFile& config, int mainBackColor) {
    using K = ConfigKey;
    FloatingSettings s;
    s.window = {ReadInt(config, K::FloatLeft), ReadInt(config, K::FloatTop), ReadInt(config, K::FloatWidth),
                ReadInt(config, K::FloatHeight)};
    auto flag = [&](ConfigKey key) { return ReadInt(config, key) != 0; };
    s.enabled = flag(K::FloatEnabled);
    s.onTop = flag(K::FloatOnTop);
    s.autoHide = flag(K::FloatAutoHide);
    s.flash = flag(K::FloatFlash);
    s.hideWhenPointed = flag(K::FloatHideWhenPointed);
    s.noBorder = flag(K::FloatNoBorder);
    const int edge = ReadInt(config, K::FloatHidePosition);
    s.edge = edge >= 0 && edge < 4 ? std::optional(static_cast<ScreenEdge>(edge)) : std::nullopt;
    s.frameColor = ReadInt(config, K::FloatFrameColor, mainBackColor);
    s.backColor = ReadInt(config, K::FloatBackColor, mainBackColor);
    s.fontColor = ReadInt(config, K::FloatFontColor);
    s.picture = ReadText(config, K::FloatPicture);
    const int mode = ReadInt(config, K::FloatMode);
    s.mode = mode >= 0 && mode < kFloatingModeCount ? std::optional(static_cast<FloatingMode>(mode)) : std::nullopt;
    return s;
}

void SaveFloatingSettings(ConfigFile& config, const FloatingSettings& s) {
    using K = ConfigKey;
    WriteInt(config, K::FloatLeft, s.window.left);
    WriteInt(config, K::FloatTop, s.window.top);
    WriteInt(config, K::FloatWidth, s.window.width);
    WriteInt(config, K::FloatHeight, s.window.height);
    WriteInt(config, K::FloatEnabled, s.enabled);
    WriteInt(config, K::FloatOnTop, s.onTop);
    WriteInt(config, K::FloatAutoHide, s.autoHide);
    WriteInt(config, K::FloatFlash, s.flash);
    WriteInt(config, K::FloatHidePosition, s.edge ? static_cast<int>(*s.edge) : 4);
    WriteInt(config, K::FloatHideWhenPointed, s.hideWhenPointed);
    WriteInt(config, K::FloatNoBorder, s.noBorder);
    WriteInt(config, K::FloatFrameColor, s.frameColor);
    WriteInt(config, K::FloatBackColor, s.backColor);
    WriteInt(config, K::FloatFontColor, s.fontColor);
    WriteText(config, K::FloatPicture, s.picture);
    WriteInt(config, K::FloatMode, s.mode ? static_cast<int>(*s.mode) : kFloatingModeCount);
}

FloatingDisplay DisplayFor(std::optional<FloatingMode> mode) {
    using I = FloatingDisplay::Image;
    if (!mode) return {};
    switch (*mode) {
        case FloatingMode::TrafficLight: return {I::TrafficLight, false, false, false};
        case FloatingMode::Time: return {I::None, true, false, false};
        case FloatingMode::TimeTransparent: return {I::Unchanged, true, true, true};
        case FloatingMode::Picture: return {I::Picture, false, false, false};
        case FloatingMode::TimeAndPicture: return {I::Picture, true, false, false};
    }
    return {};
}

FloatingLayout LayoutFloating(int width, int height, bool noBorder) {
    FloatingLayout l;
    const int margin = noBorder ? 0 : kFloatingFrame;
    l.inner = {margin, margin, std::max(0, width - 2 * margin), std::max(0, height - 2 * margin)};
    l.grip = {width - kFloatingGrip, height - kFloatingGrip, kFloatingGrip, kFloatingGrip};
    l.fontPoints = std::max(1, std::min(roundedQuotient(l.inner.width, 84), roundedQuotient(l.inner.height, 42)));
    return l;
}

ClockText ClockTextAt(const LocalTime& t) {
    return {two(t.year) + "-" + two(t.month) + "-" + two(t.day),
            two(t.hour) + ":" + two(t.minute) + ":" + two(t.second)};
}

std::string ClockTip(const LocalTime& t, const std::optional<std::string>& timeLeftLine) {
    const ClockText text = ClockTextAt(t);
    // Monday first, as the texts are numbered; DayOfWeek counts from Sunday.
    const std::string weekday = LoadText(Text::WeekdayMonday + (t.DayOfWeek() + 6) % 7);
    const std::string separator = LoadText(Text::ListSeparator);
    std::string tip = text.date + " " + text.time + separator + weekday;
    if (timeLeftLine) tip += separator + *timeLeftLine;
    return tip;
}

bool IsFloatingSeparator(int item) {
    return item == 1 || item == 5 || item == 7 || item == 9 || item == 13 || item == 19;
}

FloatingMenuState FloatingMenuFor(const FloatingSettings& s, bool coloursEnabled) {
    FloatingMenuState m;
    m.items[kItemOnTop].checked = s.onTop;
    m.items[kItemAutoHide].checked = s.autoHide;
    m.items[kItemFlash].checked = s.flash;
    m.items[kItemHideWhenPointed].checked = s.hideWhenPointed;
    m.items[kItemNoBorder].checked = s.noBorder;
    if (s.mode) m.items[kItemFirstMode + static_cast<int>(*s.mode)].checked = true;
    for (int item : {kItemFrameColor, kItemBackColor, kItemFontColor, kItemPicture})
        m.items[static_cast<size_t>(item)].enabled = coloursEnabled;
    if (s.edge) m.edges[static_cast<size_t>(*s.edge)] = true;
    return m;
}

FloatingCommandResult ApplyFloatingCommand(FloatingSettings& s, int item) {
    FloatingCommandResult r;
    if (item < 0 || item >= kFloatingMenuItemCount || IsFloatingSeparator(item) || item == kItemEdgeMenu) return r;
    r.apply = true;
    switch (item) {
        case kItemOnTop: s.onTop = !s.onTop; break;
        case kItemAutoHide: s.autoHide = !s.autoHide; break;
        case kItemFlash: s.flash = !s.flash; break;
        case kItemHideWhenPointed: s.hideWhenPointed = !s.hideWhenPointed; break;
        case kItemNoBorder: s.noBorder = !s.noBorder; break;
        case kItemFrameColor: r.dialog = FloatingDialog::FrameColor; break;
        case kItemBackColor: r.dialog = FloatingDialog::BackColor; break;
        case kItemFontColor: r.dialog = FloatingDialog::FontColor; break;
        case kItemPicture: r.dialog = FloatingDialog::Picture; break;
        default: s.mode = static_cast<FloatingMode>(item - kItemFirstMode); break;
    }
    return r;
}

void ChooseFloatingEdge(FloatingSettings& s, ScreenEdge edge) { s.edge = edge; }

bool PointerOutside(const Rect& w, int x, int y) {
    return x < w.left || x > w.left + w.width || y < w.top || y > w.top + w.height;
}

Rect PlaceOnApply(const FloatingSettings& s, Rect window, int screenWidth, int screenHeight) {
    return s.autoHide ? window : PullOntoScreen(window, screenWidth, screenHeight);
}

FloatingAutoHideStep FloatingAutoHideTick(const FloatingSettings& s, Rect window, int px, int py,
                                          bool hiddenWhilePointed, int second, int sw, int sh) {
    FloatingAutoHideStep step{window, false};
    if (PointerOutside(window, px, py)) {
        if (s.edge) step.window = AutoHidePosition(window, px, py, *s.edge, sw, sh);
        step.flash = s.flash && second % 2 != 0;
        return step;
    }
    // Hidden while pointed at: that option brings it back, not auto-hide.
    if (!hiddenWhilePointed && s.edge) step.window = AutoHidePosition(window, px, py, *s.edge, sw, sh);
    return step;
}

int GripResize(int size, int offset) { return size + offset > kFloatingMinimum ? size + offset : size; }

bool HideWhenPointed(bool option, bool buttonHeld, bool modifierHeld) { return option && !buttonHeld && !modifierHeld; }

PointedWatch WatchPointer(const FloatingSettings& s, bool visible, const Rect& window, int x, int y) {
    if (!s.enabled || !s.hideWhenPointed || visible) return PointedWatch::Stop;
    return PointerOutside(window, x, y) ? PointedWatch::Show : PointedWatch::Wait;
}

}  // namespace vlm
