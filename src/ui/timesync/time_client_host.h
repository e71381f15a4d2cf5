// A time client bound to the windows of this thread: its Windows socket and zone, the
// socket notifications handed over by the owning window, and the bound on the answer kept
// by a thread timer (so that the owning window needs no timer of its own).
#pragma once

#include <windows.h>

#include <string>

#include "core/timesync/time_client.h"
#include "platform/win32/system_clock.h"
#include "platform/win32/win_time_socket.h"

namespace vlm {

// The message that brings the socket's notifications to the window that asked (1026).
inline constexpr UINT kSocketMessage = WM_USER + 2;

class TimeClientHost {
public:
    explicit TimeClientHost(System& system);
    ~TimeClientHost();
    TimeClientHost(const TimeClientHost&) = delete;
    TimeClientHost& operator=(const TimeClientHost&) = delete;

    ClassDuiShi& client() { return client_; }
    // GetLocalDateTime for `window`, whose procedure hands the socket message to OnSocket.
    void Request(HWND window, const std::string& server, bool setToLocalTime);
    // The socket message: wParam the socket, lParam the event and its error.
    void OnSocket(WPARAM wp, LPARAM lp);

private:
    static void CALLBACK BoundProc(HWND, UINT, UINT_PTR id, DWORD);
    // The timer runs while a request waits.
    void syncTimer();

    SystemClock clock_;
    WinTimeSocket socket_;
    WinTimeZone zone_;
    ClassDuiShi client_;
    UINT_PTR timer_ = 0;
};

// The two clients that receive socket notifications: the main window's, kept for the whole
// run, and the time synchronization window's while it is open (nullptr: none).
void RegisterMainTimeClient(TimeClientHost* client);
void RegisterWindowTimeClient(TimeClientHost* client);

}  // namespace vlm
