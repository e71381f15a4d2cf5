#include <gtest/gtest.h>

#include <functional>

#include "core/config/config_store.h"
#include "core/timesync/time_client.h"
#include "core/timesync/time_servers.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/scripted_time_socket.h"

namespace vlm {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr WindowHandle kWindow = 42;

TEST(SecondsToUtcTime, CoversTheWholeUnsignedRange) {
    struct Case {
        std::uint32_t n;
        LocalTime utc;
    };
    const Case cases[] = {
        {0, {1900, 1, 1, 0, 0, 0}},
        {2208988800u, {1970, 1, 1, 0, 0, 0}},
        {3313526400u, {2005, 1, 1, 0, 0, 0}},
        {0x7FFFFFFFu, {1968, 1, 20, 3, 14, 7}},
        {0x80000000u, {1968, 1, 20, 3, 14, 8}},
        {0xFFFFFFFFu, {2036, 2, 7, 6, 28, 15}},
    };
    for (const auto& c : cases) EXPECT_EQ(SecondsToUtcTime(c.n), c.utc) << c.n;
}

TEST(ServerSecondsToUtc, ACountBeforeTheBuildYearBelongsToTheNextEra) {
    struct Case {
        std::uint32_t n;
        LocalTime utc;
    };
    // Pivot 2026: 1900-01-01 plus n, or plus n + 2^32 when that falls before 2026.
    const Case cases[] = {
        {3976214400u, {2026, 1, 1, 0, 0, 0}},
        {3976214399u, {2162, 2, 7, 6, 28, 15}},  // 2025-12-31 23:59:59 in the
                                                 // first era
        {0xFFFFFFFFu, {2036, 2, 7, 6, 28, 15}},
        {0, {2036, 2, 7, 6, 28, 16}},
        {1, {2036, 2, 7, 6, 28, 17}},
        {2208988800u, {2106, 2, 7, 6, 28, 16}},  // 1970 in the first era
    };
    for (const auto& c : cases) EXPECT_EQ(ServerSecondsToUtc(c.n, 2026), c.utc) << c.n;
    EXPECT_GE(BuildYear(), 2026);
}

struct Outcome {
    int reads = 0, errors = 0;
    LocalTime dateTime;
    bool setToLocalTime = false;
};

class TimeClientTest : public ::testing::Test {
public:
    TimeClientTest() {
        zone.offsetMinutes = 330;  // India: half an hour off any whole-hour zone
    }
    ClassDuiShi& client() {
        if (!client_) {
            client_ = std::make_unique<ClassDuiShi>(socket, zone, clock, system, 2000);
            client_->SocketRead = [this](const LocalTime& t, bool set) {
                ++outcome.reads;
                outcome.dateTime = t;
                outcome.setToLocalTime = set;
            };
            client_->SocketError = [this] { ++outcome.errors; };
        }
        return *client_;
    }
    void notify(SocketEvent event, int error = 0) { client().SocketMsg(socket.current, event, error); }
    int opens() const { return static_cast<int>(std::count(socket.calls.begin(), socket.calls.end(), "open")); }

    ScriptedTimeSocket socket;
    FakeTimeZone zone;
    FakeClock clock;
    FakeSystem system;
    Outcome outcome;
    std::unique_ptr<ClassDuiShi> client_;
};

TEST_F(TimeClientTest, AReplyInPiecesSetsTheClockToItsLocalTimeByTheSystemZone) {
    clock.Set({2005, 1, 1, 19, 0, 0});  // 13.5 hours ahead
    client().GetLocalDateTime(kWindow, "127.0.0.1", true);
    EXPECT_EQ(socket.port, 37);
    EXPECT_EQ(socket.connectedTo, 0x0100007fu);
    notify(SocketEvent::Connect);
    socket.chunks = {Bytes{0xC5, 0x80}};
    notify(SocketEvent::Read);
    EXPECT_EQ(outcome.reads + outcome.errors, 0) << "two of four bytes";
    socket.chunks = {Bytes{0x66, 0x80}};
    notify(SocketEvent::Read);
    ASSERT_EQ(outcome.reads, 1);
    EXPECT_EQ(outcome.errors, 0);
    // 2005-01-01 00:00:00 UTC is 05:30 in a zone of UTC+5:30.
    EXPECT_EQ(outcome.dateTime, (LocalTime{2005, 1, 1, 5, 30, 0}));
    EXPECT_TRUE(outcome.setToLocalTime);
    EXPECT_EQ(system.actions, std::vector<std::string>{"set-time \"2005-01-01 05:30:00\""});
    EXPECT_FALSE(client().Waiting());
    EXPECT_EQ(socket.current, 0u) << "socket closed";
    // A close notification still queued for the finished request changes nothing.
    client().SocketMsg(100, SocketEvent::Close, 0);
    EXPECT_EQ(outcome.reads + outcome.errors, 1);
}

TEST_F(TimeClientTest, AClosedSocketsLateCloseIsNotTakenForTheNextRequestOnTheSameHandle) {
    client().GetLocalDateTime(kWindow, "127.0.0.1", false);
    notify(SocketEvent::Connect);
    socket.chunks = {Bytes{0xEC, 0xE1, 0x3A, 0x30}};
    notify(SocketEvent::Read);
    ASSERT_EQ(outcome.reads, 1);
    // The next socket gets the same handle while the first one's close is still queued.
    socket.nextId = 100;
    client().GetLocalDateTime(kWindow, "127.0.0.1", false);
    ASSERT_EQ(socket.current, 100u);
    notify(SocketEvent::Close);
    EXPECT_TRUE(client().Waiting());
    EXPECT_EQ(outcome.errors, 0);
    notify(SocketEvent::Connect);
    socket.chunks = {Bytes{0xEC, 0xE1, 0x3A, 0x30}};
    notify(SocketEvent::Read);
    EXPECT_EQ(outcome.reads, 2);
}

// C5 80 66 80 is 2005-01-01 00:00:00 UTC, or 2141 for a program built in 2026: either is
// far from a clock of 2026, and the unattended task does not set it; the window asks.
TEST_F(TimeClientTest, ATimeMoreThanFifteenHoursAwayIsSetOnlyWhenConfirmed) {
    struct Case {
        const char* name;
        LocalTime local;
        std::optional<bool> confirm;  // none: nobody to ask
        std::vector<std::string> actions;
        int reads, errors, asked;
    } cases[] = {
        {"14:59 h behind, unattended", {2004, 12, 31, 14, 31, 0}, std::nullopt,
         {"set-time \"2005-01-01 05:30:00\""}, 1, 0, 0},
        {"15:01 h behind, unattended", {2004, 12, 31, 14, 29, 0}, std::nullopt, {}, 0, 1, 0},
        {"two decades ahead, unattended", {2026, 12, 15, 10, 0, 0}, std::nullopt, {}, 0, 1, 0},
        {"two decades ahead, confirmed", {2026, 12, 15, 10, 0, 0}, true, {"set-time \"2005-01-01 05:30:00\""}, 1, 0, 1},
        {"two decades ahead, declined", {2026, 12, 15, 10, 0, 0}, false, {}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        client_.reset();
        outcome = {};
        system.actions.clear();
        clock.Set(c.local);
        int asked = 0;
        if (c.confirm)
            client().ConfirmFarOff = [&](const LocalTime& server, const LocalTime& local) {
                ++asked;
                EXPECT_EQ(server, (LocalTime{2005, 1, 1, 5, 30, 0}));
                EXPECT_EQ(local, c.local);
                return *c.confirm;
            };
        client().GetLocalDateTime(kWindow, "127.0.0.1", true);
        notify(SocketEvent::Connect);
        socket.chunks = {Bytes{0xC5, 0x80, 0x66, 0x80}};
        notify(SocketEvent::Read);
        EXPECT_EQ(system.actions, c.actions) << c.name;
        EXPECT_EQ(outcome.reads, c.reads) << c.name;
        EXPECT_EQ(outcome.errors, c.errors) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        if (c.errors) {
            EXPECT_EQ(client().Error(), "The server's time 2005-01-01 05:30:00 is more than 15 hours away from this "
                                        "computer's time " + DateTimeText(c.local) + ": the clock was not set.")
                << c.name;
        }
        EXPECT_FALSE(client().Waiting()) << c.name;
    }
}

TEST_F(TimeClientTest, GettingTheTimeAloneLeavesTheClock) {
    client().GetLocalDateTime(kWindow, "127.0.0.1", false);
    notify(SocketEvent::Connect);
    socket.chunks = {Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Bytes{}};
    notify(SocketEvent::Read);
    ASSERT_EQ(outcome.reads, 1);
    EXPECT_EQ(outcome.dateTime, (LocalTime{2036, 2, 7, 11, 58, 15}));
    EXPECT_FALSE(outcome.setToLocalTime);
    EXPECT_TRUE(system.actions.empty());
}

// Every way a request can go wrong ends it with one error of its own and never sets the
// clock.
TEST_F(TimeClientTest, EveryFailureEndsTheRequestWithItsOwnErrorAndNoClockChange) {
    struct Case {
        const char* name;
        std::function<void(TimeClientTest&)> arrange;  // before the request
        std::function<void(TimeClientTest&)> act;      // after it
        std::string error;
    };
    const Case cases[] = {
        {"refused",
         {},
         [](auto& t) { t.notify(SocketEvent::Connect, TimeSocket::kRefused); },
         "The time server refused the connection."},
        {"unreachable",
         {},
         [](auto& t) { t.notify(SocketEvent::Connect, 10065); },
         "Cannot reach the time server (error 10065)."},
        {"closed at once",
         {},
         [](auto& t) {
             t.notify(SocketEvent::Connect);
             t.socket.chunks = {Bytes{}};
             t.notify(SocketEvent::Close);
         },
         "The server closed without sending the time."},
        {"three bytes, then closed",
         {},
         [](auto& t) {
             t.notify(SocketEvent::Connect);
             t.socket.chunks = {Bytes{0xEC, 0xE1, 0x3A}, Bytes{}};
             t.notify(SocketEvent::Read);
         },
         "Short reply: 3 of the 4 bytes."},
        {"one byte, close notified",
         {},
         [](auto& t) {
             t.notify(SocketEvent::Connect);
             t.socket.chunks = {Bytes{0xEC}};
             t.notify(SocketEvent::Read);
             t.notify(SocketEvent::Close);
         },
         "Short reply: 1 of the 4 bytes."},
        {"four zero bytes",
         {},
         [](auto& t) {
             t.notify(SocketEvent::Connect);
             t.socket.chunks = {Bytes{0, 0, 0, 0}};
             t.notify(SocketEvent::Read);
         },
         "cannot get server's time."},
        {"read failed",
         {},
         [](auto& t) {
             t.notify(SocketEvent::Connect);
             t.socket.results = {TimeSocket::kFailed};
             t.notify(SocketEvent::Read);
         },
         "cannot get server's time."},
        {"no answer",
         {},
         [](auto& t) {
             t.clock.Advance(kAnswerBoundMs - 1);
             t.client().AnswerBoundPassed();
             EXPECT_TRUE(t.client().Waiting()) << "not before the bound";
             t.clock.Advance(1);
             t.client().AnswerBoundPassed();
         },
         "No answer within 10 seconds."},
        {"name that does not resolve", {}, {}, "IP error."},
        {"no socket",
         [](auto& t) { t.socket.openResult = TimeSocket::OpenResult::NoSocket; },
         {},
         "establish socket error."},
        {"no notifications",
         [](auto& t) { t.socket.openResult = TimeSocket::OpenResult::NoNotification; },
         {},
         "asynchronous error."},
        {"clock refused",
         [](auto& t) {
             t.system.setTimeResult = false;
             t.clock.Set({2025, 12, 8, 12, 0, 0});  // the server's time is 5 h 21 min ahead
         },
         [](auto& t) {
             t.notify(SocketEvent::Connect);
             t.socket.chunks = {Bytes{0xEC, 0xE1, 0x3A, 0x30}};
             t.notify(SocketEvent::Read);
         },
         "set system time error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeClientTest& t = *this;
        socket = ScriptedTimeSocket();
        system = FakeSystem();
        outcome = {};
        client_.reset();
        if (c.arrange) c.arrange(t);
        client().GetLocalDateTime(kWindow, c.error == "IP error." ? "nowhere.invalid" : "127.0.0.1", true);
        if (c.act) c.act(t);
        EXPECT_EQ(outcome.errors, 1);
        EXPECT_EQ(outcome.reads, 0);
        EXPECT_EQ(client().Error(), c.error);
        EXPECT_FALSE(client().Waiting());
        EXPECT_EQ(socket.current, 0u) << "socket closed";
        // Only the request whose clock change was refused asked for one.
        EXPECT_EQ(system.actions.size(), c.error == "set system time error." ? 1u : 0u);
    }
}

TEST_F(TimeClientTest, ARequestWhileOneWaitsIsIgnoredForThirtySecondsAcrossTheTickWrap) {
    clock.SetTick(0xFFFFF000u);
    client().GetLocalDateTime(kWindow, "127.0.0.1", true);
    clock.Advance(kRetryGuardMs - 1);  // the tick count wraps meanwhile
    client().GetLocalDateTime(kWindow, "127.0.0.1", true);
    EXPECT_EQ(opens(), 1);
    EXPECT_EQ(outcome.reads + outcome.errors, 0);
    clock.Advance(1);
    client().GetLocalDateTime(kWindow, "127.0.0.1", true);
    EXPECT_EQ(opens(), 2) << "the old request abandoned";
    // The abandoned socket's notifications no longer count.
    socket.chunks = {Bytes{0, 0, 0, 0}};
    client().SocketMsg(100, SocketEvent::Read, 0);
    EXPECT_EQ(outcome.reads + outcome.errors, 0);
    EXPECT_TRUE(client().Waiting());
}

TEST_F(TimeClientTest, ASocketLayerThatDidNotStartFailsEveryRequestWithItsMessage) {
    struct Case {
        SocketStartup startup;
        std::string error;  // empty: ready
    };
    const Case cases[] = {
        {{10091, 0, 0, 0}, "wsock32.dll is not responding."},
        {{0, 1, 0, 100}, "' Windows Sockets version 1.0 is not supported by wsock32.dll"},
        {{0, 1, 1, 0}, "This application requires a minimum of 1 supported sockets."},
        {{0, 2, 2, 0}, ""},  // version 2 leaves the socket count 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        socket = ScriptedTimeSocket();
        socket.startup = c.startup;
        outcome = {};
        client_.reset();
        for (int i = 0; i < 2; ++i) {
            client().GetLocalDateTime(kWindow, "127.0.0.1", true);
            EXPECT_EQ(client().Error(), c.error);
        }
        EXPECT_EQ(outcome.errors, c.error.empty() ? 0 : 2);
        EXPECT_EQ(opens(), c.error.empty() ? 1 : 0);
        client_.reset();
        EXPECT_EQ(socket.calls.back(), "stop");
    }
}

TEST(TimeServers, TheWindowOpensOnTheStoredServerAndStoresTheChosenOne) {
    MemoryConfigFile cfg;
    const int count = static_cast<int>(TimeServers().size());
    EXPECT_EQ(count, 8);
    EXPECT_EQ(TimeServers().front(), ConfiguredServer(cfg)) << "the default server heads the list";
    EXPECT_EQ(LoadServerIndex(cfg, count), 0);
    StoreServer(cfg, 3, TimeServers()[3]);
    EXPECT_EQ(LoadServerIndex(cfg, count), 3);
    EXPECT_EQ(ConfiguredServer(cfg), TimeServers()[3]);
    EXPECT_EQ(cfg.ReadConfigText("Time synchronization", "Server index", ""), "3");
    WriteInt(cfg, ConfigKey::TimeServerIndex, 8);
    EXPECT_EQ(LoadServerIndex(cfg, count), 0) << "a position outside the list";
}

}  // namespace
}  // namespace vlm
