// The lock screen's keyboard filter: a low-level keyboard hook that lets only the keys that
// type a password reach the system (KeyPassesLockFilter).
#pragma once

namespace vlm {

// on: installs the filter (again, when it is in place already) and returns whether it was
// installed; off: removes it and returns false.
bool SetKeyboardFilter(bool on);

}  // namespace vlm
