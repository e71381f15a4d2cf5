#include "ui/timesync/time_client_host.h"


namespace vlm {

namespace {
TimeClientHost* mainClient = nullptr;
TimeClientHost* windowClient = nullptr;

SocketEvent eventOf(LPARAM lp) {
    switch (WSAGETSELECTEVENT(lp)) {
        case FD_CONNECT: return SocketEvent::Connect;
        case FD_READ: return SocketEvent::Read;
        case FD_CLOSE: return SocketEvent::Close;
        default: return SocketEvent::Other;
    }
}
}  // namespace

void RegisterMainTimeClient(TimeClientHost* client) { mainClient = client; }
void RegisterWindowTimeClient(TimeClientHost* client) { windowClient = client; }

TimeClientHost::TimeClientHost(System& system) : socket_(kSocketMessage), client_(socket_, zone_, clock_, system) {}

TimeClientHost::~TimeClientHost() {
    if (timer_) KillTimer(nullptr, timer_);
    if (mainClient == this) mainClient = nullptr;
    if (windowClient == this) windowClient = nullptr;
}

void TimeClientHost::Request(HWND window, const std::string& server, bool setToLocalTime) {
    client_.GetLocalDateTime(reinterpret_cast<WindowHandle>(window), server, setToLocalTime);
    syncTimer();
}

void TimeClientHost::OnSocket(WPARAM wp, LPARAM lp) {
    client_.SocketMsg(static_cast<std::uintptr_t>(wp), eventOf(lp), WSAGETSELECTERROR(lp));
    syncTimer();
}

void CALLBACK TimeClientHost::BoundProc(HWND, UINT, UINT_PTR id, DWORD) {
    for (TimeClientHost* host : {mainClient, windowClient})
        if (host && host->timer_ == id) {
            host->client_.AnswerBoundPassed();
            host->syncTimer();
        }
}

void TimeClientHost::syncTimer() {
    if (client_.Waiting() && !timer_) {
        timer_ = SetTimer(nullptr, 0, kAnswerBoundMs, &BoundProc);
    } else if (!client_.Waiting() && timer_) {
        KillTimer(nullptr, timer_);
        timer_ = 0;
    }
}

}  // namespace vlm
