#include "ui/timesync/app_time_sync.h"

#include "core/timesync/time_servers.h"
#include "ui/timesync/time_sync_dialog.h"

namespace vlm {

AppTimeSync::AppTimeSync(ConfigFile& cfg, System& system) : cfg_(cfg), system_(system), main_(system) {
    RegisterMainTimeClient(&main_);
}

AppTimeSync::~AppTimeSync() { RegisterMainTimeClient(nullptr); }

void AppTimeSync::Synchronize(HWND window) { main_.Request(window, ConfiguredServer(cfg_), true); }

void AppTimeSync::OnSocket(WPARAM socket, LPARAM event) { main_.OnSocket(socket, event); }

void AppTimeSync::OpenWindow(HWND owner) {
    TimeSyncDialog dialog(cfg_, system_, TimeServers());
    dialog.ShowModal(owner);
}

}  // namespace vlm
