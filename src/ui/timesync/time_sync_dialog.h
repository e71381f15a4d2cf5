// frmDs, "Time synchronization": the server list, the computer's time, the server's time or
// the error of the last request, "Get time from server" and "Synchronize with time server",
// and Ok / Cancel / Apply storing the chosen server. It owns its own time client.
#pragma once

#include <string>
#include <vector>

#include "platform/config_file.h"
#include "ui/common/dialog.h"
#include "ui/common/tool_tip.h"
#include "ui/timesync/time_client_host.h"

namespace vlm {

// Control ids, for the window and the tests that drive it.
inline constexpr int kTsServerListId = 1500;   // co
inline constexpr int kTsLocalTimeId = 1501;    // te(0)
inline constexpr int kTsServerTimeId = 1502;   // te(1)
inline constexpr int kTsGetTimeId = 1503;      // cb(3)
inline constexpr int kTsSynchronizeId = 1504;  // cb(4)
inline constexpr int kTsApplyId = 1505;        // cb(1); cb(0) is IDOK, cb(2) IDCANCEL
inline constexpr int kTsFrameId = 1510;        // + n: fr(n)

class TimeSyncDialog : public Dialog {
public:
    TimeSyncDialog(ConfigFile& cfg, System& system, std::vector<std::string> servers);
    ~TimeSyncDialog() override;

private:
    std::string Caption() const override;
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    void showLocalTime();
    void request(bool setClock);
    void store();

    ConfigFile& cfg_;
    std::vector<std::string> servers_;
    TimeClientHost host_;
    ToolTip tips_;
    std::string localShown_;
};

// The general date-and-time text of the user's locale.
std::string GeneralDateTimeText(const LocalTime& t);

}  // namespace vlm
