// The history of firings: its lines, their escaping, rolling, reading a damaged file, and
// what the scheduler and the executor record.
#include "core/history/history.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/config/text_table.h"
#include "core/execution/executor.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/memory_file_store.h"
#include "platform/fakes/scripted_prompter.h"
#include "schedule_harness.h"
#include "support/quiet_executor_host.h"

namespace vlm {
namespace {

using T = TaskKind;
using O = FiringOutcome;
const std::string kLog = "C:\\Velmora\\history.log";
const std::string kOlder = "C:\\Velmora\\history.1.log";

TEST(HistoryLine, FieldsKeepEveryTextOnOneLine) {
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"", ""},
        {"plain words", "plain words"},
        {"a\tb", "a\\tb"},
        {"The device is not ready.\r\nTry again.", "The device is not ready.\\r\\nTry again."},
        {"C:\\Tools\\", "C:\\\\Tools\\\\"},
        {"\\n is not a line break", "\\\\n is not a line break"},
        {"Grüße, 日本", "Grüße, 日本"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeHistoryField(c.text), c.escaped);
        EXPECT_EQ(UnescapeHistoryField(c.escaped), c.text);
    }
    for (const char* bad : {"ends in \\", "\\x41"}) EXPECT_FALSE(UnescapeHistoryField(bad)) << bad;
}

TEST(HistoryLine, ARecordAsALineAndBack) {
    const HistoryRecord r{{2026, 12, 18, 23, 5, 9},
                          ScheduleKind::MultiRunningGeneral,
                          {{T::CloseMonitor, O::Failed, "Access is denied.\r\n\tline two"},
                           {T::Shutdown, O::DryRun, ""}}};
    const std::string line = FormatHistoryLine(r);
    EXPECT_EQ(line, "2026-12-18 23:05:09\tweekdays\tCM\tfailed\tAccess is denied.\\r\\n\\tline two\tSD\tdry-run\t\r\n");
    EXPECT_EQ(ParseHistoryLine(line.substr(0, line.size() - 2)), r);
    const HistoryRecord atOnce{{2026, 1, 2, 3, 4, 5}, std::nullopt, {{T::OpenFile, O::Refused, "No file."}}};
    const std::string l2 = FormatHistoryLine(atOnce);
    EXPECT_EQ(l2.substr(0, 28), "2026-01-02 03:04:05\tat-once\t");
    EXPECT_EQ(ParseHistoryLine(l2.substr(0, l2.size() - 2)), atOnce);
}

// A file edited by hand, cut by a full disk or written by another program: every line that
// is no record is shown as it is, between the records, newest first.
TEST(HistoryFile, ADamagedFileShowsItsBadLinesAsTheyAre) {
    const std::string fixture =
        "\xEF\xBB\xBF"
        "2026-12-17 22:00:00\tcountdown\tCM\tperformed\t\r\n"
        "garbage without tabs\n"
        "2026-02-30 10:00:00\tcountdown\tCM\tperformed\t\r\n"         // no such day
        "2026-12-17 22:10:00\tcountdown\tCM\tperformed\r\n"           // a field short
        "2026-12-17 22:20:00\tcountdown\tCM\texploded\t\r\n"          // unknown outcome
        "2026-12-17 22:30:00\tweekly\tCM\tperformed\t\r\n"            // unknown schedule
        "2026-12-17 22:40:00\tcountdown\tXX\tperformed\t\r\n"         // unknown kind
        "2026-12-17 22:50:00\tcountdown\tCM\tfailed\tbad \\q escape\r\n"
        "2026-12-17 23:00:00\tcountdown\tCM\tfailed\tnot UTF-8 \xFF\r\n"
        "\r\n"
        "2026-12-17 23:30:00\tat-once\tL\tcancelled\t\n"
        "2026-12-17 23:40:00\tadvanced\tSD";  // cut off
    const std::vector<HistoryEntry> entries = ParseHistory(fixture);
    ASSERT_EQ(entries.size(), 11u);
    int good = 0;
    for (const HistoryEntry& e : entries) good += e.record ? 1 : 0;
    EXPECT_EQ(good, 2);

    const std::vector<HistoryRow> rows = HistoryRows({}, entries);
    ASSERT_EQ(rows.size(), 11u);
    const std::string bad = LoadText(Text::HistoryUnreadable);
    EXPECT_EQ(rows[0], (HistoryRow{"", "", "", bad, "2026-12-17 23:40:00 advanced SD"}));
    EXPECT_EQ(rows[1], (HistoryRow{"2026-12-17 23:30:00", LoadText(Text::HistoryAtOnce), TaskName(T::Lock),
                                   LoadText(Text::OutcomeCancelled), ""}));
    EXPECT_EQ(rows[2].detail, "2026-12-17 23:00:00 countdown CM failed not UTF-8 \xFF");
    EXPECT_EQ(rows[9], (HistoryRow{"", "", "", bad, "garbage without tabs"}));
    EXPECT_EQ(rows[10], (HistoryRow{"2026-12-17 22:00:00", ScheduleName(ScheduleKind::Countdown),
                                    TaskName(T::CloseMonitor), LoadText(Text::OutcomePerformed), ""}));
}

struct LogFixture {
    MemoryFileStore files;
    FakeClock clock{{2026, 12, 18, 4, 0, 0}};
    HistoryLog log{files, clock, "C:\\Velmora\\"};
    std::vector<std::string> errors;
    ErrorHandler previous = SetErrorHandler([this](const std::string& e) { errors.push_back(e); });
    ~LogFixture() { SetErrorHandler(previous); }

    void firing(T kind, O outcome, const std::string& detail = {}) {
        log.BeginFiring(ScheduleKind::Countdown);
        log.RecordKind({kind, outcome, detail});
        log.EndFiring();
    }
};

TEST(HistoryFile, ADamagedFileGoesOnBeingAppended) {
    LogFixture f;
    f.files.Put(kLog, "\x01\x02 not a history\n");
    f.firing(T::CloseMonitor, O::Performed);
    EXPECT_EQ(f.files.Content(kLog), "\x01\x02 not a history\n2026-12-18 04:00:00\tcountdown\tCM\tperformed\t\r\n");
    const std::vector<HistoryRow> rows = f.log.ReadRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].task, TaskName(T::CloseMonitor));
    EXPECT_EQ(rows[1].detail, "\x01\x02 not a history");
    EXPECT_TRUE(f.errors.empty());
}

TEST(HistoryFile, RollsToTheOlderFileBeforeReachingTheLimit) {
    const struct {
        std::uint64_t size, line;
        bool rolls;
    } cases[] = {
        {0, 10, false},
        {0, kHistoryLimit + 5, false},  // an empty file takes any line
        {kHistoryLimit - 11, 10, false},
        {kHistoryLimit - 10, 10, true},
        {kHistoryLimit + 100, 1, true},  // grown past the limit while the rename failed
    };
    for (const auto& c : cases) EXPECT_EQ(HistoryNeedsRoll(c.size, c.line), c.rolls) << c.size << "+" << c.line;

    LogFixture f;
    const std::string old(kHistoryLimit - 20, 'x');
    f.files.Put(kLog, old);
    f.files.Put(kOlder, "the oldest, replaced\n");
    f.firing(T::Reminder, O::Performed);
    EXPECT_EQ(f.files.Content(kOlder), old);
    EXPECT_EQ(f.files.Content(kLog), "2026-12-18 04:00:00\tcountdown\tRD\tperformed\t\r\n");
    // Both files are read: the newer file's records come first.
    f.files.Put(kOlder, "2026-12-17 04:00:00\tidle\tCM\tperformed\t\r\n");
    const std::vector<HistoryRow> rows = f.log.ReadRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].moment, "2026-12-18 04:00:00");
    EXPECT_EQ(rows[1].moment, "2026-12-17 04:00:00");
}

TEST(HistoryFile, AFolderThatCannotBeWrittenShowsNoBoxAndIsToldInTheWindow) {
    LogFixture f;
    f.files.failingPaths.insert(kLog);
    f.firing(T::CloseMonitor, O::Performed);
    f.firing(T::CloseMonitor, O::Performed);
    f.firing(T::Lock, O::Performed);
    EXPECT_TRUE(f.errors.empty());
    const std::vector<HistoryRow> rows = f.log.ReadRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].outcome, LoadText(Text::OutcomeFailed));
    EXPECT_NE(rows[0].detail.find(kLog), std::string::npos) << rows[0].detail;
    // Once the folder can be written again, recording goes on.
    f.files.failingPaths.clear();
    f.firing(T::Lock, O::Performed);
    EXPECT_EQ(f.log.ReadRows().size(), 2u);
}

TEST(HistoryFile, AFiringThatReachedNoKindIsNotRecordedAndMissedMomentsKeepTheirMoment) {
    LogFixture f;
    f.log.BeginFiring(ScheduleKind::Idle);
    f.log.EndFiring();
    EXPECT_FALSE(f.files.Content(kLog));
    f.log.RecordMissed(ScheduleKind::RunningOnce, {2026, 12, 18, 2, 30, 0}, {T::Shutdown, T::CloseMonitor});
    EXPECT_EQ(f.files.Content(kLog), "2026-12-18 02:30:00\tonce\tSD\tmissed\t\tCM\tmissed\t\r\n");
}

// --- What the scheduler records ---------------------------------------------------------

std::vector<std::string> lines(MemoryFileStore& files) {
    std::vector<std::string> out;
    for (const HistoryEntry& e : ParseHistory(files.Content(kLog).value_or(""))) out.push_back(e.raw);
    return out;
}

TEST(HistoryOfFirings, TheReminderAnswersArePostponedAndCancelled) {
    Harness h;
    h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
    h.s.SetPostponeMinuteSeconds(1);
    h.answers = {kReminderPostpone + 5, kReminderCancel};
    h.start(ScheduleKind::Countdown, {T::CloseMonitor, T::Reminder}, {0, 0, 2});
    h.run(12);
    EXPECT_EQ(lines(h.files), L({"2026-12-15 10:00:03\tcountdown\tCM\tpostponed\t\tRD\tpostponed\t",
                                 "2026-12-15 10:00:08\tcountdown\tCM\tcancelled\t\tRD\tcancelled\t"}));
}

TEST(HistoryOfFirings, AMomentMissedWhileAsleepIsRecordedAtItsMoment) {
    Harness h({2026, 12, 15, 9, 59, 57, 400});
    std::vector<std::string> boxes;
    ErrorHandler previous = SetErrorHandler([&](const std::string& e) { boxes.push_back(e); });
    h.s.kind = ScheduleKind::RunningOnce;
    h.s.selection.Tick(T::CloseMonitor);
    h.s.fields.Set(ScheduleField::OnceDay, 14);
    h.s.fields.Set(ScheduleField::OnceHour, 10);
    h.PressStart();
    h.run(1);
    h.s.PowerSuspend();
    h.clock.Advance(3600 * 1000);
    h.s.PowerResume();
    SetErrorHandler(previous);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(lines(h.files), L({"2026-12-15 10:00:00\tonce\tCM\tmissed\t"}));
}

// --- What the executor records ----------------------------------------------------------

struct FailingMonitor : FakeSystem {
    void MonitorOff(WindowHandle) override { throw std::runtime_error("The device is not ready.\r\nTry again."); }
};

struct Host : test::QuietExecutorHost {
    Host() {
        handle = 1;
        reminderText = "Go";
    }
};

TEST(HistoryOfFirings, AtOnceRecordsEachOutcomeOfTheExecutor) {
    FailingMonitor system;
    Host host;
    ScriptedPrompter prompter;
    ProgramFlags flags;
    AppSettings settings = AppSettings::Defaults();
    MemoryFileStore files;
    FakeClock clock{{2026, 12, 18, 4, 0, 0}};
    HistoryLog history{files, clock, "C:\\Velmora\\"};
    Executor executor{system, host, host, prompter, flags, settings, &history};
    std::vector<std::string> boxes;
    ErrorHandler previous = SetErrorHandler([&](const std::string& e) { boxes.push_back(e); });

    executor.AtOnce(T::CloseMonitor);  // fails with the system's words
    system.dryRun = true;
    executor.AtOnce(T::Disconnect);  // a dry run
    executor.AtOnce(T::Lock);        // shown in a dry run too: performed
    host.lockPassword = false;
    executor.AtOnce(T::Lock);  // refused by its check
    settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
    host.reminderAnswer = kReminderCancel;
    executor.AtOnce(T::Disconnect);  // cancelled at the warning
    SetErrorHandler(previous);

    EXPECT_EQ(lines(files), std::vector<std::string>({"2026-12-18 04:00:00\tat-once\tCM\tfailed\tThe device is not ready.\\r\\nTry again.",
                               "2026-12-18 04:00:00\tat-once\tD\tdry-run\t",
                               "2026-12-18 04:00:00\tat-once\tL\tperformed\t",
                               "2026-12-18 04:00:00\tat-once\tL\trefused\t" + LoadText(Text::RefusedNoLockPassword),
                               "2026-12-18 04:00:00\tat-once\tD\tcancelled\t"}));
    ASSERT_EQ(boxes.size(), 1u);  // the failure, told as before
}

}  // namespace
}  // namespace vlm
