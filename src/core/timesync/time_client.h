// ClassDuiShi, the time client: asks a Time Protocol server (RFC 868, TCP port 37) for its
// 32-bit count of seconds since 1900, turns it into local time, optionally sets the clock,
// and tells its owner the outcome through one of two events. Its network work runs on the
// thread of the window named with each request: the socket's notifications arrive as that
// window's socket message and the window hands them on to SocketMsg.
//
// Every request ends with exactly one event: the time, or an error naming what happened
// (refused, closed early, a short reply, no answer within kAnswerBoundMs, ...). A request
// made while another is still waiting (for less than kRetryGuardMs) is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/civil_time.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "platform/time_protocol.h"

namespace vlm {

inline constexpr std::uint16_t kTimeProtocolPort = 37;
inline constexpr std::uint32_t kRetryGuardMs = 30000;
inline constexpr std::uint32_t kAnswerBoundMs = 10000;

// 1900-01-01 00:00:00 plus n seconds (n unsigned: up to 2036-02-07 06:28:15).
LocalTime SecondsToUtcTime(std::uint32_t n);
// The server's count in the era that fits: the count wraps on 2036-02-07, so a count that
// falls before pivotYear (the program cannot run before it was built) belongs to the next
// era, 2^32 seconds later.
LocalTime ServerSecondsToUtc(std::uint32_t n, int pivotYear);
// The year this program was built.
int BuildYear();

// A server's time further than this from the local clock is not set without asking: a
// reply of the wrong era or a broken server would set the clock years off, and Windows' own
// time service refuses such corrections too.
inline constexpr int kMaxCorrectionHours = 15;
bool FarOffCorrection(const LocalTime& server, const LocalTime& local);
// "yyyy-mm-dd hh:mm:ss"
std::string DateTimeText(const LocalTime& t);

// What a socket notification reports.
enum class SocketEvent { Connect, Read, Close, Other };

class ClassDuiShi {
public:
    ClassDuiShi(TimeSocket& socket, TimeZone& zone, Clock& clock, System& system, int pivotYear = BuildYear());
    ~ClassDuiShi();
    ClassDuiShi(const ClassDuiShi&) = delete;
    ClassDuiShi& operator=(const ClassDuiShi&) = delete;

    // Event SocketRead(DateTime, SetToLocalTime) and event SocketError (read Error()).
    std::function<void(const LocalTime& dateTime, bool setToLocalTime)> SocketRead;
    std::function<void()> SocketError;
    // Asked before a time further than kMaxCorrectionHours from the local clock is set
    // (the window's user may want it); without it such a time is refused with an error.
    // No: the time is only shown, as if it had not been asked to be set.
    std::function<bool(const LocalTime& server, const LocalTime& local)> ConfirmFarOff;

    void GetLocalDateTime(WindowHandle window, const std::string& server, bool setToLocalTime);
    // A notification of socket `socket` with the error code it carries (0: none).
    void SocketMsg(std::uintptr_t socket, SocketEvent event, int error);
    // Called once the answer's bound may have passed (the owner's timer): ends a request
    // that has waited kAnswerBoundMs or longer.
    void AnswerBoundPassed();

    const std::string& Error() const { return error_; }
    bool Waiting() const { return started_.has_value(); }

private:
    void fail(std::string message);
    // Reads what has arrived; true when the request is still open afterwards.
    bool readAvailable();
    void finishReply();

    TimeSocket& socket_;
    TimeZone& zone_;
    Clock& clock_;
    System& system_;
    const int pivotYear_;
    bool ready_ = false;
    std::optional<std::uint32_t> started_;  // request start; nothing while idle
    bool setClock_ = false;
    std::string error_;
    std::array<std::uint8_t, 4> reply_{};
    int received_ = 0;
    bool peerClosed_ = false;
    bool connected_ = false;
};

}  // namespace vlm
