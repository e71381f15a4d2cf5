// The time client's socket on Windows Sockets, notifications by WSAAsyncSelect, and the
// zone conversion by SystemTimeToTzSpecificLocalTime.
#pragma once

#include "platform/time_protocol.h"
#include "platform/win32/scoped.h"

namespace vlm {

class WinTimeSocket : public TimeSocket {
public:
    // message: the window message the notifications arrive as.
    explicit WinTimeSocket(unsigned message) : message_(message) {}

    SocketStartup Start() override;
    void Stop() override;
    OpenResult Open(WindowHandle window) override;
    std::uintptr_t Current() override { return socket_ ? static_cast<std::uintptr_t>(socket_.get()) : 0; }
    std::optional<std::uint32_t> Resolve(const std::string& server) override;
    void Connect(std::uint32_t address, std::uint16_t port) override;
    int Receive(std::uint8_t* buffer, int size) override;
    void Close() override { socket_.reset(); }

private:
    unsigned message_;
    bool started_ = false;
    ScopedSocket socket_;
};

class WinTimeZone : public TimeZone {
public:
    std::optional<LocalTime> ToLocal(const LocalTime& utc) override;
};

}  // namespace vlm
