// frmLock's rules: the colour cycle, the picture show, the keys that pass while locked,
// and what the lock changes on the desktop, recorded before it is changed so that unlock,
// exit and, after a crash, the next start put it back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists/item_list.h"
#include "platform/lock_desktop.h"
#include "platform/registry.h"

namespace vlm {

// The background while no picture is shown: black up through red, yellow and white, down
// through cyan and blue to black again, 255 ticks a phase, then round again.
class ColourCycle {
public:
    // One tick (TmrColor): the new background as a Windows colour 0x00BBGGRR.
    std::uint32_t Tick();

private:
    // The background is the value minus 1.
    std::int64_t value_ = 1;
    std::int64_t step_ = 1;
};

// The slide show of the checked lock pictures.
class PictureShow {
public:
    explicit PictureShow(std::vector<std::string> pictures) : pictures_(std::move(pictures)) {}
    bool empty() const { return pictures_.empty(); }
    size_t size() const { return pictures_.size(); }
    // One tick (TmrPic): the picture to show now; after the last, the first again.
    const std::string& Next();

private:
    std::vector<std::string> pictures_;
    size_t position_ = 0;
};

struct LockPictures {
    std::vector<std::string> paths;  // checked, in list order, shortcuts replaced by their targets
    unsigned intervalMs = 1000;      // (PictureInterval + 1) seconds
};
// The lock pictures as stored (or as the running advanced entry carries them).
LockPictures LoadLockPictures(ListServices& lists);

// One key event as the keyboard filter sees it.
struct LockKey {
    int virtualKey = 0;
    int scanCode = 0;
    bool injected = false;  // sent by a program (an on-screen keyboard, an input method)
    bool heldDown = false;  // the key was already down before this event
};
// Whether a key may reach the system while the screen is locked: the keys that type the
// password pass, with Shift and AltGr (the right Alt and the left Ctrl that Windows sends
// with it) and the characters an input method or on-screen keyboard sends; Ctrl and Alt
// only when they were already held before, so a combination cannot be started; everything
// else (Tab, Esc, the Windows keys, F-keys) is swallowed.
bool KeyPassesLockFilter(const LockKey& key);

// The key that types a character on the keyboard layout: its virtual key and the shift
// state it needs (as VkKeyScan gives it: 1 Shift, 2 Ctrl, 4 Alt).
struct KeyStroke {
    int virtualKey = 0;
    int shiftState = 0;
};
// The first character of password that the lock screen could not take from the keyboard
// (its key or its Ctrl or Alt combination is held back); nullopt when all can be typed.
// keyFor gives nullopt for a character without a key of its own, which an input method or
// an on-screen keyboard can still send.
std::optional<char> FirstCharacterNotTypableOnLock(std::string_view password,
                                                   const std::function<std::optional<KeyStroke>(char)>& keyFor);

// Where the lock screen goes: over every monitor (the virtual screen), its password box at
// the middle of the primary one, in the window's own coordinates.
struct LockPlacement {
    ScreenRect window;
    int boxCentreX = 0, boxCentreY = 0;
};
LockPlacement PlaceLockScreen(const ScreenRect& virtualScreen, const ScreenRect& primary);

// What the lock changes outside its own window: the Task Manager policy, the screen saver,
// the taskbars, the accessibility shortcuts. Lock records the state first (a record that is
// still there is the state from before an earlier lock and stays) and holds the lock mark;
// Unlock lets the mark go and puts everything back as it was (a policy value the user had
// is kept, a screen saver that was off stays off) and drops the record, unless another copy
// of the program still holds a lock: then the record and the locked state stay for it.
class LockDesktopState {
public:
    LockDesktopState(Registry& registry, LockDesktop& desktop) : registry_(registry), desktop_(desktop) {}

    void Lock();
    void Unlock();
    // Start-up: puts back what a lock of an earlier run left (it ended while locked); nothing
    // while another running copy holds its lock.
    void RestoreLeftovers();

private:
    struct Record {
        std::optional<std::uint32_t> disableTaskMgr;  // nullopt: there was no such value
        std::optional<bool> screenSaverActive;        // nullopt: it could not be read
        std::optional<std::uint32_t> accessibility;   // nullopt: not recorded (or unreadable)
    };
    static std::string format(const Record& record);
    static std::optional<Record> parse(const std::string& text);
    void restore(const Record& record);

    Registry& registry_;
    LockDesktop& desktop_;
};

}  // namespace vlm
