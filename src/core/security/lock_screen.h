// frmLock's rules: the colour cycle, the picture show, the keys that pass while locked,
// and what the lock changes on the desktop, recorded before it is changed so that unlock,
// exit and, after a crash, the next start put it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// Whether a key may reach the system while the screen is locked: the keys that type the
// password pass; Ctrl and Alt only when they were already held before (heldDown), so a
// combination cannot be started; everything else (Tab, Esc, the Windows keys, F-keys) is
// swallowed.
bool KeyPassesLockFilter(int virtualKey, bool heldDown);

// What the lock changes outside its own window: the Task Manager policy, the screen saver,
// the taskbar. Lock records the state first; Unlock puts it back as it was (a policy value
// the user had is kept, a screen saver that was off stays off) and drops the record.
class LockDesktopState {
public:
    LockDesktopState(Registry& registry, LockDesktop& desktop) : registry_(registry), desktop_(desktop) {}

    void Lock();
    void Unlock();
    // Start-up: puts back what a lock of an earlier run left (it ended while locked).
    void RestoreLeftovers();

private:
    struct Record {
        std::optional<std::uint32_t> disableTaskMgr;  // nullopt: there was no such value
        std::optional<bool> screenSaverActive;        // nullopt: it could not be read
    };
    static std::string format(const Record& record);
    static std::optional<Record> parse(const std::string& text);
    void restore(const Record& record);

    Registry& registry_;
    LockDesktop& desktop_;
};

}  // namespace vlm
