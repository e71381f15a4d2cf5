// Rules of the desktop integration, free of the platform: hotkey entries, the tray tip and
// icon while a task runs, the uptime line, and the main window's auto-hide geometry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/desktop/window_geometry.h"

namespace vlm {

// --- Hotkeys -------------------------------------------------------------------------------

struct Hotkey {
    bool ctrl = false, alt = false, shift = false;
    int virtualKey = 0;
    friend bool operator==(const Hotkey&, const Hotkey&) = default;
};
// The combination of an entry (three modifier digits and a three-digit key code); nullopt
// when the entry is off: modifiers "000", or anything that is not one of the seven
// modifier strings followed by a key code of 1-254.
std::optional<Hotkey> DecodeHotkey(const std::string& entry);

// What a hotkey id does.
enum class HotkeyAction { ToggleMainWindow, WatchCloseMonitorKeys, AtOnce };
HotkeyAction ActionForHotkey(int id);  // AtOnce performs task kind id - 1

// The combination as the user reads it, "Ctrl+Alt+F12": keys named as the settings dialog
// shows them (letters, digits, F1-F24), any other key by its code.
std::string HotkeyName(const Hotkey& key);

// Holding a combination must act once. Windows sends no repeats for a hotkey registered
// with MOD_NOREPEAT, but not every system honours the flag, so a press of an id counts
// only once until its main key has been seen up.
class HotkeyRepeatFilter {
public:
    // A hotkey message of id for the main key virtualKey: true for a fresh press, false for
    // a repeat of a press still held.
    bool Press(int id, int virtualKey);
    // Forgets the presses whose main key is up now; true while any is still held (the
    // caller keeps watching the keys until then).
    bool Watch(const std::function<bool(int virtualKey)>& isKeyDown);

private:
    std::map<int, int> held_;  // id -> main key
};

// Combinations that could not be registered are told to the user once: one message naming
// every combination newly refused; one already told stays quiet until it has been
// registered again (or changed).
class HotkeyRefusals {
public:
    // refused[id]: the combination of entry id that the system refused, nullopt for an entry
    // that was registered or is off. Returns the message for the user, empty when there is
    // nothing new to tell.
    std::string Message(const std::vector<std::optional<Hotkey>>& refused);

private:
    std::map<int, Hotkey> told_;
};

// --- Tray ------------------------------------------------------------------------------------

// The tip field of the classic record holds 63 bytes and the terminating NUL; a longer
// text is cut at the last whole UTF-8 character within them.
inline constexpr size_t kTrayTipLength = 63;
std::string TrayTip(const std::string& text);
// While a task runs: the title, " | " and the time-left status line.
std::string RunningTrayTip(const std::string& title, const std::string& timeLeftLine);
// Odd seconds show the alternate picture.
inline bool AlternateTrayIcon(int second) { return second % 2 != 0; }
// The floating window's traffic light: icon 101, 102 or 103.
inline int TrafficLightIcon(int second) { return 101 + second % 3; }

// What the per-second update while a task runs sends to the floating window and the tray.
struct TrayTick {
    std::optional<int> trafficLight;  // icon 101-103 for the floating window
    std::optional<std::string> tip;
    enum class Icon { Unchanged, Program, Alternate } icon = Icon::Unchanged;
    friend bool operator==(const TrayTick&, const TrayTick&) = default;
};
TrayTick DecideTrayTick(bool floatingEnabled, bool trafficLightMode, bool trayIcon, bool trayAnimation, int second,
                        const std::string& title, const std::string& timeLeftLine);

// --- Uptime line -----------------------------------------------------------------------------

// "System has run: " and hours:minutes:seconds since the system started, from the 32-bit
// millisecond tick count (which starts again from 0 after about 49.7 days).
std::string UptimeLine(std::uint32_t tickCount);

// --- Auto-hide of the main window ------------------------------------------------------------

enum class ScreenEdge { Top = 0, Bottom, Left, Right };
inline constexpr int kAutoHideStrip = 50;  // twips left visible while tucked away

// What the settings' auto-hide switch does to the main window: on, its timer runs and the
// window stays on top; off while it ran, the timer stops, the window is no longer on top,
// the floating window (which lost its place on top) gets it back when it wants it, and the
// window comes wholly back onto the screen.
struct AutoHideChange {
    bool startTimer = false, stopTimer = false;
    std::optional<bool> topmost;
    bool floatingTopmostAgain = false;
    bool pullOntoScreen = false;
    friend bool operator==(const AutoHideChange&, const AutoHideChange&) = default;
};
AutoHideChange DecideAutoHide(bool wanted, bool running, bool floatingOnTop);

// Where the window goes on one auto-hide tick, all in twips: tucked against the edge when
// the pointer is outside it, fully shown at the edge when it is inside.
Rect AutoHidePosition(Rect window, int pointerX, int pointerY, ScreenEdge edge, int screenWidth, int screenHeight);

}  // namespace vlm
