// The floating window's rules, free of the platform: its stored settings, what each display
// mode shows, the layout and font size, the clock text and tip, the menu's states and
// commands, and where auto-hide, the resize grip and hide-when-pointed put the window.
// Geometry is in twips throughout.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/civil_time.h"
#include "core/desktop/desktop_rules.h"
#include "core/desktop/window_geometry.h"
#include "platform/config_file.h"

namespace vlm {

enum class FloatingMode { TrafficLight = 0, Time, TimeTransparent, Picture, TimeAndPicture };
inline constexpr int kFloatingModeCount = 5;

struct FloatingSettings {
    Rect window{0, 0, 600, 600};
    bool enabled = true, onTop = true, autoHide = false, flash = false, hideWhenPointed = false, noBorder = false;
    std::optional<ScreenEdge> edge = ScreenEdge::Top;  // none checked: no edge
    int frameColor = 0, backColor = 0, fontColor = 0;  // Windows colours (0x00bbggrr)
    std::string picture;
    std::optional<FloatingMode> mode = FloatingMode::TrafficLight;  // none checked: nothing shown
    friend bool operator==(const FloatingSettings&, const FloatingSettings&) = default;
};

// The settings of a new installation, and what the settings' Restore puts back: the frame
// and background colours the main window's, the font black, no picture, the traffic light.
FloatingSettings DefaultFloatingSettings(int mainBackColor);
// [Floating window]; missing keys as DefaultFloatingSettings.
FloatingSettings LoadFloatingSettings(ConfigFile& config, int mainBackColor);
// Every key: the edge as 4 and the mode as 5 when none is chosen.
void SaveFloatingSettings(ConfigFile& config, const FloatingSettings& s);

// --- Display ---------------------------------------------------------------------------------

// What a display mode shows: the picture of `im`, whether the clock text shows and is
// opaque (its background the font colour), and whether the window takes the clock text's
// outline as its shape.
struct FloatingDisplay {
    enum class Image { None, TrafficLight, Picture, Unchanged } image = Image::None;
    bool time = false, timeOpaque = false, shaped = false;
    friend bool operator==(const FloatingDisplay&, const FloatingDisplay&) = default;
};
FloatingDisplay DisplayFor(std::optional<FloatingMode> mode);

inline constexpr int kFloatingFrame = 30;     // the frame colour's margin
inline constexpr int kFloatingGrip = 105;     // the resize grip in the bottom-right corner
inline constexpr int kFloatingMinimum = 500;  // a side only changes to more than this
// The picture and background area inside the frame, the grip, and the clock's font size
// in points: the smaller of the area's width / 84 and height / 42, each rounded.
struct FloatingLayout {
    Rect inner, grip;
    int fontPoints = 1;
    friend bool operator==(const FloatingLayout&, const FloatingLayout&) = default;
};
FloatingLayout LayoutFloating(int width, int height, bool noBorder);

// "yy-mm-dd" over "hh:mm:ss".
struct ClockText {
    std::string date, time;
    friend bool operator==(const ClockText&, const ClockText&) = default;
};
ClockText ClockTextAt(const LocalTime& t);
// Both lines joined by a blank, " | " and the weekday; while a task runs, " | " and the
// time-left line too.
std::string ClockTip(const LocalTime& t, const std::optional<std::string>& timeLeftLine);

// --- Menu --------------------------------------------------------------------------------------

// Positions in the "Floating window" submenu; the separators count too.
inline constexpr int kItemOnTop = 0;
inline constexpr int kItemAutoHide = 2;
inline constexpr int kItemFlash = 3;
inline constexpr int kItemEdgeMenu = 4;
inline constexpr int kItemHideWhenPointed = 6;
inline constexpr int kItemNoBorder = 8;
inline constexpr int kItemFrameColor = 10;
inline constexpr int kItemBackColor = 11;
inline constexpr int kItemFontColor = 12;
inline constexpr int kItemFirstMode = 14;
inline constexpr int kItemPicture = 20;
inline constexpr int kFloatingMenuItemCount = 21;
bool IsFloatingSeparator(int item);

struct MenuEntryState {
    bool checked = false, enabled = true;
    friend bool operator==(const MenuEntryState&, const MenuEntryState&) = default;
};
struct FloatingMenuState {
    std::array<MenuEntryState, kFloatingMenuItemCount> items{};
    std::array<bool, 4> edges{};  // checked
    friend bool operator==(const FloatingMenuState&, const FloatingMenuState&) = default;
};
// The colour and picture entries are disabled while a task runs.
FloatingMenuState FloatingMenuFor(const FloatingSettings& s, bool coloursEnabled);

// What a menu entry asks of the window beyond the settings it changed.
enum class FloatingDialog { None, FrameColor, BackColor, FontColor, Picture };
struct FloatingCommandResult {
    FloatingDialog dialog = FloatingDialog::None;
    bool apply = false;  // frmSxShengXiao afterwards (after the dialog, chosen or cancelled)
    friend bool operator==(const FloatingCommandResult&, const FloatingCommandResult&) = default;
};
FloatingCommandResult ApplyFloatingCommand(FloatingSettings& s, int item);
void ChooseFloatingEdge(FloatingSettings& s, ScreenEdge edge);

// --- Behaviour ---------------------------------------------------------------------------------

// A pointer on the rectangle's own edge counts as inside.
bool PointerOutside(const Rect& window, int x, int y);

// Applying the settings: with auto-hide the window stays where it is (it may be tucked
// away); without, it comes wholly onto the screen.
Rect PlaceOnApply(const FloatingSettings& s, Rect window, int screenWidth, int screenHeight);

// One auto-hide tick: where the window goes and whether the black flash covers it.
struct FloatingAutoHideStep {
    Rect window;
    bool flash = false;
    friend bool operator==(const FloatingAutoHideStep&, const FloatingAutoHideStep&) = default;
};
FloatingAutoHideStep FloatingAutoHideTick(const FloatingSettings& s, Rect window, int pointerX, int pointerY,
                                          bool hiddenWhilePointed, int second, int screenWidth, int screenHeight);

// The grip: a side grows or shrinks by the pointer's offset within the grip, and only to
// more than the minimum.
int GripResize(int size, int offset);

// A pointer move over the window with "Hide when cursor point to": hide it and watch for
// the pointer leaving, unless a button (dragging) or Shift, Ctrl or Alt is held.
bool HideWhenPointed(bool option, bool buttonHeld, bool modifierHeld);
// Each tick while hidden that way: stop watching when the window is no longer wanted, the
// option is off or the window shows again; show it once the pointer has left its place.
enum class PointedWatch { Stop, Wait, Show };
PointedWatch WatchPointer(const FloatingSettings& s, bool visible, const Rect& window, int pointerX, int pointerY);

}  // namespace vlm
