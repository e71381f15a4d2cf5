#include "core/timesync/time_client.h"

#include <cstdio>
#include <utility>

#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {
constexpr std::int64_t kEra = std::int64_t{1} << 32;
const std::int64_t k1900 = LinearSeconds(1900, 1, 1, 0, 0, 0);
}  // namespace

LocalTime SecondsToUtcTime(std::uint32_t n) { return FromLinearSeconds(k1900 + static_cast<std::int64_t>(n)); }

LocalTime ServerSecondsToUtc(std::uint32_t n, int pivotYear) {
    LocalTime t = SecondsToUtcTime(n);
    if (t.year < pivotYear) t = FromLinearSeconds(k1900 + kEra + static_cast<std::int64_t>(n));
    return t;
}

int BuildYear() {
    // "Mmm dd yyyy"
    static constexpr char date[] = __DATE__;
    return (date[7] - '0') * 1000 + (date[8] - '0') * 100 + (date[9] - '0') * 10 + (date[10] - '0');
}

bool FarOffCorrection(const LocalTime& server, const LocalTime& local) {
    const std::int64_t d = LinearSeconds(server) - LinearSeconds(local);
    return d > kMaxCorrectionHours * 3600 || d < -kMaxCorrectionHours * 3600;
}

std::string DateTimeText(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

ClassDuiShi::ClassDuiShi(TimeSocket& socket, TimeZone& zone, Clock& clock, System& system, int pivotYear)
    : socket_(socket), zone_(zone), clock_(clock), system_(system), pivotYear_(pivotYear) {
    const SocketStartup s = socket_.Start();
    if (s.result != 0) {
        error_ = LoadText(Text::WinsockNotResponding);
    } else if (s.major < 1 || (s.major == 1 && s.minor < 1)) {
        error_ =
            FormatText(LoadText(Text::WinsockVersionUnsupported), {std::to_string(s.major), std::to_string(s.minor)});
    } else if (s.major == 1 && s.maxSockets < 1) {
        // Only version 1 reports a socket count; later versions leave it 0.
        error_ = FormatText(LoadText(Text::WinsockTooFewSockets), {"1"});
    } else {
        ready_ = true;
    }
}

ClassDuiShi::~ClassDuiShi() {
    socket_.Close();
    socket_.Stop();
}

void ClassDuiShi::GetLocalDateTime(WindowHandle window, const std::string& server, bool setToLocalTime) {
    const std::uint32_t now = clock_.TickCount();
    if (started_ && now - *started_ < kRetryGuardMs) return;
    started_ = now;
    if (!ready_) {
        started_.reset();
        if (SocketError) SocketError();
        return;
    }
    error_.clear();
    setClock_ = setToLocalTime;
    reply_ = {};
    received_ = 0;
    peerClosed_ = false;
    connected_ = false;
    switch (socket_.Open(window)) {
        case TimeSocket::OpenResult::NoSocket: return fail(LoadText(Text::SocketCreateFailed));
        case TimeSocket::OpenResult::NoNotification: return fail(LoadText(Text::SocketAsyncFailed));
        case TimeSocket::OpenResult::Ok: break;
    }
    const auto address = socket_.Resolve(server);
    if (!address) return fail(LoadText(Text::TimeServerAddressError));
    socket_.Connect(*address, kTimeProtocolPort);
}

void ClassDuiShi::fail(std::string message) {
    socket_.Close();
    error_ = std::move(message);
    started_.reset();
    if (SocketError) SocketError();
}

void ClassDuiShi::SocketMsg(std::uintptr_t socket, SocketEvent event, int error) {
    // Notifications of an abandoned request's socket may still be queued.
    if (!started_ || socket == 0 || socket != socket_.Current()) return;
    if (event == SocketEvent::Connect) {
        if (error == TimeSocket::kRefused) return fail(LoadText(Text::TimeServerRefused));
        if (error != 0) return fail(FormatText(LoadText(Text::TimeServerConnectFailed), {std::to_string(error)}));
        connected_ = true;
        return;
    }
    // A new socket may reuse a closed one's handle: what arrives before its connection was
    // made is the old socket's.
    if (!connected_) return;
    if (event == SocketEvent::Read) {
        if (readAvailable() && (received_ == 4 || peerClosed_)) finishReply();
    } else if (event == SocketEvent::Close) {
        // Whatever arrived before the close can still be read.
        peerClosed_ = true;
        if (readAvailable()) finishReply();
    }
}

bool ClassDuiShi::readAvailable() {
    while (received_ < 4) {
        const int n = socket_.Receive(reply_.data() + received_, 4 - received_);
        if (n > 0) {
            received_ += n;
        } else if (n == 0) {
            peerClosed_ = true;
            break;
        } else if (n == TimeSocket::kWouldBlock) {
            break;
        } else {
            fail(LoadText(Text::TimeServerNoTime));
            return false;
        }
    }
    return true;
}

void ClassDuiShi::finishReply() {
    if (received_ == 0) return fail(LoadText(Text::TimeServerClosedEarly));
    if (received_ < 4) return fail(FormatText(LoadText(Text::TimeServerShortReply), {std::to_string(received_)}));
    const std::uint32_t value = (std::uint32_t{reply_[0]} << 24) | (std::uint32_t{reply_[1]} << 16) |
                                (std::uint32_t{reply_[2]} << 8) | std::uint32_t{reply_[3]};
    if (value == 0) return fail(LoadText(Text::TimeServerNoTime));
    const auto local = zone_.ToLocal(ServerSecondsToUtc(value, pivotYear_));
    if (!local) return fail(LoadText(Text::TimeServerNoTime));
    socket_.Close();
    if (const LocalTime now = clock_.Local(); setClock_ && FarOffCorrection(*local, now)) {
        if (!ConfirmFarOff) {
            setClock_ = false;
            return fail(FormatText(LoadText(Text::TimeServerFarOff),
                                   {DateTimeText(*local), std::to_string(kMaxCorrectionHours), DateTimeText(now)}));
        }
        setClock_ = ConfirmFarOff(*local, now);
    }
    if (setClock_ && !system_.SetLocalTime(*local)) {
        setClock_ = false;
        return fail(LoadText(Text::SetSystemTimeFailed));
    }
    started_.reset();
    if (SocketRead) SocketRead(*local, setClock_);
}

void ClassDuiShi::AnswerBoundPassed() {
    if (!started_ || clock_.TickCount() - *started_ < kAnswerBoundMs) return;
    fail(FormatText(LoadText(Text::TimeServerNoAnswer), {std::to_string(kAnswerBoundMs / 1000)}));
}

}  // namespace vlm
