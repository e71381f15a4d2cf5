// The history of what ran, was missed or failed: one line per firing (or "At once") in
// history.log beside the settings, tab-separated UTF-8. The line's format, the escaping of its
// fields, the rolling to history.1.log and reading it all back live here; the file itself is
// reached through the file store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/civil_time.h"
#include "core/scheduling/model.h"
#include "core/scheduling/scheduler.h"
#include "platform/clock.h"
#include "platform/file_store.h"

namespace vlm {

// One firing as the history keeps it. No schedule: an "At once" request.
struct HistoryRecord {
    LocalTime moment;
    std::optional<ScheduleKind> schedule;
    std::vector<KindOutcome> kinds;
    friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

// A field holds any text: a backslash, tab, carriage return or line feed is written as
// \\, \t, \r or \n, so the line stays one line of the right fields.
std::string EscapeHistoryField(std::string_view text);
// nullopt for a field no escaping produces (a lone backslash, an unknown escape).
std::optional<std::string> UnescapeHistoryField(std::string_view field);

// The record as one line, "\r\n" included.
std::string FormatHistoryLine(const HistoryRecord& record);
// The record of one line (without its line end); nullopt for a line that is not one.
std::optional<HistoryRecord> ParseHistoryLine(std::string_view line);

// A line of the file as read back: its record, or the line as it is when it is none.
struct HistoryEntry {
    std::optional<HistoryRecord> record;
    std::string raw;
};
// Every non-empty line of a file's bytes, in file order. A byte-order mark and either line
// end are accepted.
std::vector<HistoryEntry> ParseHistory(std::string_view bytes);

// The file is kept under this size: a line that would reach it goes to a fresh file after
// the old one has become history.1.log.
inline constexpr std::uint64_t kHistoryLimit = 1024 * 1024;
bool HistoryNeedsRoll(std::uint64_t fileSize, std::uint64_t lineSize);

// One row of the history window: a kind's outcome of a firing, or a line that is no record
// (shown as it is, in the detail column).
struct HistoryRow {
    std::string moment, schedule, task, outcome, detail;
    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};
// The rows of both files, newest first: the newer file's lines from its end, then the older
// file's. A detail's line breaks are shown as spaces.
std::vector<HistoryRow> HistoryRows(const std::vector<HistoryEntry>& older, const std::vector<HistoryEntry>& newer);
// The rows as text for the clipboard: one line each, columns separated by tabs.
std::string HistoryRowsText(const std::vector<HistoryRow>& rows);

// The history file beside the settings: records firings as the scheduler and the executor
// report them. Writing never stops a task and never shows a box: the first failure is shown
// at the top of the history window, and recording goes on trying.
class HistoryLog : public FiringRecorder {
public:
    // folder ends in a backslash.
    HistoryLog(FileStore& files, Clock& clock, std::string folder);

    std::string Path() const;
    std::string OlderPath() const;

    void BeginFiring(std::optional<ScheduleKind> schedule) override;
    void RecordKind(const KindOutcome& outcome) override;
    void EndFiring() override;
    void RecordMissed(ScheduleKind schedule, const LocalTime& due, const std::vector<TaskKind>& kinds) override;

    // Both files read back (a missing or unreadable one is empty).
    std::vector<HistoryRow> ReadRows();

private:
    void write(const HistoryRecord& record);

    FileStore& files_;
    Clock& clock_;
    std::string folder_;
    std::optional<HistoryRecord> open_;
    std::optional<std::string> failure_;  // why the file could not be written, the first time
};

}  // namespace vlm
