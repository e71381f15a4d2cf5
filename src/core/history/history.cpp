#include "core/history/history.h"

#include <array>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {

// The words of the file: never translated, so that a file stays readable whatever the texts.
constexpr std::array<const char*, kScheduleKindCount> kScheduleWords = {
    "countdown", "idle", "once", "weekdays", "advanced", "memory", "cpu", "network", "program"};
constexpr const char* kAtOnceWord = "at-once";
constexpr std::array<const char*, kFiringOutcomeCount> kOutcomeWords = {
    "performed", "dry-run", "refused", "failed", "cancelled", "postponed", "missed"};

std::string moment(const LocalTime& t) {
    return PadNumber(t.year, 4) + "-" + PadNumber(t.month, 2) + "-" + PadNumber(t.day, 2) + " " + PadNumber(t.hour, 2) +
           ":" + PadNumber(t.minute, 2) + ":" + PadNumber(t.second, 2);
}

// "YYYY-MM-DD hh:mm:ss", a real moment.
std::optional<LocalTime> parseMoment(std::string_view s) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    auto number = [&](size_t at, size_t n) -> std::optional<int> {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    const auto y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2), mi = number(14, 2),
               se = number(17, 2);
    if (!y || !mo || !d || !h || !mi || !se) return std::nullopt;
    if (*mo < 1 || *mo > 12 || *d < 1 || *d > DaysInMonth(*y, *mo) || *h > 23 || *mi > 59 || *se > 59)
        return std::nullopt;
    LocalTime t = FromLinearSeconds(LinearSeconds(*y, *mo, *d, *h, *mi, *se));
    return t;
}

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// A detail as one row shows it: its line breaks as spaces.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return text;
}

}  // namespace

std::string EscapeHistoryField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> UnescapeHistoryField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

std::string FormatHistoryLine(const HistoryRecord& record) {
    std::string line = moment(record.moment);
    line += '\t';
    line += record.schedule ? kScheduleWords[static_cast<int>(*record.schedule)] : kAtOnceWord;
    for (const KindOutcome& k : record.kinds) {
        line += '\t' + TaskCode(k.kind) + '\t' + kOutcomeWords[static_cast<int>(k.outcome)] + '\t' +
                EscapeHistoryField(k.detail);
    }
    return line + "\r\n";
}

std::optional<HistoryRecord> ParseHistoryLine(std::string_view line) {
    if (!IsValidUtf8(line)) return std::nullopt;
    const std::vector<std::string_view> f = splitTabs(line);
    if (f.size() < 5 || (f.size() - 2) % 3 != 0) return std::nullopt;
    HistoryRecord r;
    const auto when = parseMoment(f[0]);
    if (!when) return std::nullopt;
    r.moment = *when;
    if (f[1] != kAtOnceWord) {
        int s = 0;
        while (s < kScheduleKindCount && f[1] != kScheduleWords[s]) ++s;
        if (s == kScheduleKindCount) return std::nullopt;
        r.schedule = static_cast<ScheduleKind>(s);
    }
    for (size_t i = 2; i < f.size(); i += 3) {
        const auto kind = TaskKindFromCode(std::string(f[i]));
        int o = 0;
        while (o < kFiringOutcomeCount && f[i + 1] != kOutcomeWords[o]) ++o;
        auto detail = UnescapeHistoryField(f[i + 2]);
        if (!kind || o == kFiringOutcomeCount || !detail) return std::nullopt;
        r.kinds.push_back({*kind, static_cast<FiringOutcome>(o), std::move(*detail)});
    }
    return r;
}

std::vector<HistoryEntry> ParseHistory(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<HistoryEntry> entries;
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        entries.push_back({ParseHistoryLine(line), std::string(line)});
    }
    return entries;
}

bool HistoryNeedsRoll(std::uint64_t fileSize, std::uint64_t lineSize) {
    // An empty file takes any line, however long: rolling would only leave another empty one.
    return fileSize > 0 && fileSize + lineSize >= kHistoryLimit;
}

std::vector<HistoryRow> HistoryRows(const std::vector<HistoryEntry>& older, const std::vector<HistoryEntry>& newer) {
    std::vector<HistoryRow> rows;
    auto add = [&](const std::vector<HistoryEntry>& entries) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!it->record) {
                // Shown as it is; a line that is no UTF-8 is still one row.
                rows.push_back({"", "", "", LoadText(Text::HistoryUnreadable), oneLine(it->raw)});
                continue;
            }
            const HistoryRecord& r = *it->record;
            const std::string when = moment(r.moment);
            const std::string schedule = r.schedule ? ScheduleName(*r.schedule) : LoadText(Text::HistoryAtOnce);
            for (const KindOutcome& k : r.kinds)
                rows.push_back({when, schedule, TaskName(k.kind),
                                LoadText(Text::OutcomePerformed + static_cast<int>(k.outcome)), oneLine(k.detail)});
        }
    };
    add(newer);
    add(older);
    return rows;
}

std::string HistoryRowsText(const std::vector<HistoryRow>& rows) {
    std::string text;
    for (const HistoryRow& r : rows)
        text += r.moment + '\t' + r.schedule + '\t' + r.task + '\t' + r.outcome + '\t' + r.detail + "\r\n";
    return text;
}

// --- The file -------------------------------------------------------------------------------

HistoryLog::HistoryLog(FileStore& files, Clock& clock, std::string folder)
    : files_(files), clock_(clock), folder_(std::move(folder)) {}

std::string HistoryLog::Path() const { return folder_ + LoadText(Text::HistoryFile); }
std::string HistoryLog::OlderPath() const { return folder_ + LoadText(Text::HistoryOlderFile); }

void HistoryLog::BeginFiring(std::optional<ScheduleKind> schedule) {
    if (open_) EndFiring();
    open_ = HistoryRecord{clock_.Local(), schedule, {}};
}

void HistoryLog::RecordKind(const KindOutcome& outcome) {
    if (!open_) return;
    open_->kinds.push_back(outcome);
}

void HistoryLog::EndFiring() {
    std::optional<HistoryRecord> record = std::exchange(open_, std::nullopt);
    // A firing that reached no kind (a Cancel pressed meanwhile) has nothing to record.
    if (record && !record->kinds.empty()) write(*record);
}

void HistoryLog::RecordMissed(ScheduleKind schedule, const LocalTime& due, const std::vector<TaskKind>& kinds) {
    HistoryRecord record{due, schedule, {}};
    for (TaskKind k : kinds) record.kinds.push_back({k, FiringOutcome::Missed, {}});
    if (!record.kinds.empty()) write(record);
}

void HistoryLog::write(const HistoryRecord& record) {
    const std::string line = FormatHistoryLine(record);
    const std::string path = Path();
    if (HistoryNeedsRoll(files_.Size(path).value_or(0), line.size())) {
        // When the rename fails (another program holds the file), the line goes to the old
        // file all the same: a record is worth more than the limit.
        files_.Rename(path, OlderPath());
    }
    const FileStatus status = files_.Append(path, line);
    if (status || failure_) return;
    // A read-only folder fails every firing, and a box would hold back an unattended run: the
    // first failure is kept quietly and shown at the top of the history window.
    failure_ = FormatText(LoadText(Text::HistoryWriteFailed), {path, status.error});
}

std::vector<HistoryRow> HistoryLog::ReadRows() {
    auto read = [&](const std::string& path) {
        std::string bytes;
        if (!files_.Exists(path) || !files_.Read(path, bytes)) return std::vector<HistoryEntry>{};
        return ParseHistory(bytes);
    };
    std::vector<HistoryRow> rows = HistoryRows(read(OlderPath()), read(Path()));
    if (failure_) rows.insert(rows.begin(), HistoryRow{"", "", "", LoadText(Text::OutcomeFailed), *failure_});
    return rows;
}

}  // namespace vlm
