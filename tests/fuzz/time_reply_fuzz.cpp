// The time client against any server: the seconds-to-date conversion over the whole count,
// and a request driven by any sequence of notifications and reply bytes ends in at most one
// outcome, a valid date.
#include <memory>

#include "core/timesync/time_client.h"
#include "fuzz_support.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/scripted_time_socket.h"

namespace vlm {
namespace {

bool Valid(const LocalTime& t) {
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 &&
           t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

void CheckConversion(std::uint32_t n, int pivotYear) {
    const std::int64_t epoch = LinearSeconds(LocalTime{1900, 1, 1, 0, 0, 0});
    const LocalTime utc = SecondsToUtcTime(n);
    FUZZ_CHECK(Valid(utc));
    FUZZ_CHECK(LinearSeconds(utc) - epoch == static_cast<std::int64_t>(n));
    const LocalTime server = ServerSecondsToUtc(n, pivotYear);
    FUZZ_CHECK(Valid(server));
    const std::int64_t offset = LinearSeconds(server) - epoch - static_cast<std::int64_t>(n);
    FUZZ_CHECK(offset == 0 || offset == (std::int64_t{1} << 32));
    // The later era only for a count that falls before the pivot year.
    FUZZ_CHECK((offset != 0) == (utc.year < pivotYear));
}

}  // namespace
}  // namespace vlm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    FuzzInput in(data, size);
    const int pivotYear = 1900 + in.Byte() % 137;  // 1900-2036: every year the count can name
    CheckConversion(in.Word(), pivotYear);

    ScriptedTimeSocket socket;
    FakeTimeZone zone;
    zone.offsetMinutes = static_cast<int>(in.Byte() % 121) * 15 - 900;  // -15:00 ... +15:00
    FakeClock clock;
    FakeSystem system;
    ClassDuiShi client(socket, zone, clock, system, pivotYear);
    int requests = 0, outcomes = 0;
    client.SocketRead = [&](const LocalTime& t, bool) {
        ++outcomes;
        FUZZ_CHECK(Valid(t));
    };
    client.SocketError = [&] {
        ++outcomes;
        FUZZ_CHECK(!client.Error().empty());
    };
    while (!in.empty()) {
        const std::uint8_t op = in.Byte();
        switch (op % 8) {
            case 0: {
                client.GetLocalDateTime(42, (op & 0x80) ? "127.0.0.1" : "nowhere", op & 0x40);
                ++requests;
                break;
            }
            case 1:
                client.SocketMsg(socket.current, SocketEvent::Connect, (op & 0x80) ? TimeSocket::kRefused : 0);
                break;
            case 2: {
                std::string bytes = in.Take(in.Byte() % 8);
                socket.chunks.push_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
                client.SocketMsg(socket.current, SocketEvent::Read, 0);
                break;
            }
            case 3: client.SocketMsg(socket.current, SocketEvent::Close, (op & 0x80) ? 10053 : 0); break;
            case 4: socket.results.push_back((op & 0x80) ? TimeSocket::kFailed : TimeSocket::kWouldBlock); break;
            case 5:
                clock.Advance(static_cast<std::int64_t>(in.Byte()) * 100);
                client.AnswerBoundPassed();
                break;
            case 6: client.SocketMsg(in.Byte(), static_cast<SocketEvent>(in.Byte() % 4), 0); break;
            case 7: socket.chunks.push_back({}); break;
        }
        FUZZ_CHECK(outcomes <= requests);
    }
    return 0;
}
