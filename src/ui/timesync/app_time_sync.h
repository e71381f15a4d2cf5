// The main window's time client, for the scheduled "Time synchronization" and "TS": it sets
// the clock from the configured server and reports nothing, whatever the outcome; and the
// time synchronization window.
#pragma once

#include "platform/config_file.h"
#include "platform/system.h"
#include "ui/common/companions.h"
#include "ui/timesync/time_client_host.h"

namespace vlm {

class AppTimeSync : public TimeSyncWindows {
public:
    AppTimeSync(ConfigFile& cfg, System& system);
    ~AppTimeSync() override;

    void Synchronize(HWND window) override;
    void OnSocket(WPARAM socket, LPARAM event) override;
    void OpenWindow(HWND owner) override;

private:
    ConfigFile& cfg_;
    System& system_;
    TimeClientHost main_;
};

}  // namespace vlm
