// One running copy per program file: a named file mapping that the first copy creates and in which
// it leaves its process id and, once it exists, its main window; a later start finds the
// window there and hands it a data block with WM_COPYDATA.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/scoped.h"

namespace vlm {

// The running executable's path as one spelling: full, long (no 8.3 names), upper-cased as
// the file system compares names, in UTF-8.
std::string InstanceProgramPath();
// The account the process runs as (its SID as text); empty when it cannot be read.
std::string CurrentUserSid();

class InstanceSlot {
public:
    enum class Claim {
        First,       // this process is the folder's running copy now
        HandedOver,  // the running copy took the block
        NotTaken,    // a copy runs but did not take it (no window in time, refused, unreachable)
    };

    InstanceSlot() = default;
    ~InstanceSlot();
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    // Becomes the running copy of `name`, or hands `block` (tagged `tag`) to the copy that
    // runs, waiting up to waitMs for its window to exist. The copy took it when it answers
    // `accepted`. A copy that has ended without closing its slot is replaced.
    Claim ClaimOrHandOver(const std::string& name, ULONG_PTR tag, const std::string& block, LRESULT accepted,
                          DWORD waitMs);
    // The running copy's main window exists: later starts may hand over to it.
    void Publish(HWND window);

private:
    struct Slot;
    ScopedHandle mapping_;
    Slot* slot_ = nullptr;  // the view of mapping_, writable while this copy holds it
};

}  // namespace vlm
