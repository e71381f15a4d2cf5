#include "platform/win32/win_time_socket.h"

#include <ws2tcpip.h>

#include "platform/win32/system_clock.h"

namespace vlm {

SocketStartup WinTimeSocket::Start() {
    WSADATA data{};
    SocketStartup s;
    s.result = WSAStartup(MAKEWORD(1, 1), &data);
    started_ = s.result == 0;
    if (started_) {
        s.major = LOBYTE(data.wVersion);
        s.minor = HIBYTE(data.wVersion);
        s.maxSockets = data.iMaxSockets;
    }
    return s;
}

void WinTimeSocket::Stop() {
    socket_.reset();
    if (started_) WSACleanup();
    started_ = false;
}

TimeSocket::OpenResult WinTimeSocket::Open(WindowHandle window) {
    socket_.reset(socket(AF_INET, SOCK_STREAM, 0));
    if (!socket_) return OpenResult::NoSocket;
    // The connect notification carries a refusal, the close one a server that hangs up.
    if (WSAAsyncSelect(socket_.get(), reinterpret_cast<HWND>(window), message_, FD_CONNECT | FD_READ | FD_CLOSE) != 0) {
        socket_.reset();
        return OpenResult::NoNotification;
    }
    return OpenResult::Ok;
}

std::optional<std::uint32_t> WinTimeSocket::Resolve(const std::string& server) {
    if (server.empty()) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(server.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

void WinTimeSocket::Connect(std::uint32_t address, std::uint16_t port) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    // Non-blocking: the outcome arrives as the connect notification.
    connect(socket_.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

int WinTimeSocket::Receive(std::uint8_t* buffer, int size) {
    if (!socket_) return kFailed;
    const int n = recv(socket_.get(), reinterpret_cast<char*>(buffer), size, 0);
    if (n != SOCKET_ERROR) return n;
    return WSAGetLastError() == WSAEWOULDBLOCK ? kWouldBlock : kFailed;
}

std::optional<LocalTime> WinTimeZone::ToLocal(const LocalTime& utc) {
    const SYSTEMTIME in = ToSystemTime(utc);
    SYSTEMTIME out{};
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &in, &out)) return std::nullopt;
    return FromSystemTime(out);
}

}  // namespace vlm
