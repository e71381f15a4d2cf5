// The lock screen's keyboard filter: a low-level keyboard hook that lets only the keys that
// type a password reach the system (KeyPassesLockFilter). It lives on a thread of its own
// whose message loop waits for nothing else, so that Windows never finds it slow and drops
// it, however long the lock screen's own thread is busy; and since Windows may still remove
// a hook without a word, it is put in place anew every second (the new one first).
#pragma once

#include <windows.h>

#include <optional>
#include <thread>

#include "core/security/lock_screen.h"

namespace vlm {

class KeyboardFilter {
public:
    KeyboardFilter() = default;
    ~KeyboardFilter() { Stop(); }
    KeyboardFilter(const KeyboardFilter&) = delete;
    KeyboardFilter& operator=(const KeyboardFilter&) = delete;

    // True once the hook is in place.
    bool Start();
    void Stop();

private:
    std::thread thread_;
    DWORD threadId_ = 0;
};

// The key that types c on the keyboard layout of this thread; nullopt when it has none.
std::optional<KeyStroke> KeyOnLayout(char c);

}  // namespace vlm
