// The seams of the time client: the socket it reads a time server's answer from, and the
// system's conversion of a UTC time to local time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/civil_time.h"
#include "platform/system.h"

namespace vlm {

// What the socket layer reported when it started.
struct SocketStartup {
    int result = 0;  // 0: started
    int major = 1, minor = 1;
    int maxSockets = 1;
};

// One stream socket at a time, whose connect, read and close notifications arrive as a
// window message to the window named when it was opened.
class TimeSocket {
public:
    virtual ~TimeSocket() = default;

    virtual SocketStartup Start() = 0;
    virtual void Stop() = 0;

    enum class OpenResult { Ok, NoSocket, NoNotification };
    // A new socket (a previous one is closed first), non-blocking, tied to the window.
    virtual OpenResult Open(WindowHandle window) = 0;
    // The socket's identity as the notifications carry it; 0 when none is open.
    virtual std::uintptr_t Current() = 0;
    // A dotted IPv4 address, or else a host name looked up: the first IPv4 address.
    virtual std::optional<std::uint32_t> Resolve(const std::string& server) = 0;
    // Starts the connection; its outcome arrives as a notification.
    virtual void Connect(std::uint32_t address, std::uint16_t port) = 0;

    // The error a connect notification carries when nothing listens (WSAECONNREFUSED).
    static constexpr int kRefused = 10061;

    static constexpr int kWouldBlock = -1;  // nothing to read yet
    static constexpr int kFailed = -2;
    // Bytes read (up to size), 0 when the peer closed, or kWouldBlock / kFailed.
    virtual int Receive(std::uint8_t* buffer, int size) = 0;
    virtual void Close() = 0;
};

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // The local time of a UTC time by the system's zone rules (daylight saving included);
    // nullopt when the system cannot convert it.
    virtual std::optional<LocalTime> ToLocal(const LocalTime& utc) = 0;
};

}  // namespace vlm
