#include "core/editors/advanced_list.h"

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {

constexpr int kFirstListedYear = 2000, kLastListedYear = 2100;
// Blanks before and after the task's name in an entry's text.
constexpr char kNameGap[] = "     ";
// The check digit and the five-digit settings number before an entry's text.
constexpr size_t kLinePrefix = 6;
constexpr size_t kShortestLine = 8;

// Bytes of the first n characters of UTF-8 text (all of it when it is shorter).
size_t bytesOfChars(std::string_view s, size_t n) {
    size_t i = 0;
    for (; i < s.size() && n > 0; --n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

size_t charCount(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The lines of a file: CR LF, CR or LF each end one; a last line without an end counts.
std::vector<std::string> splitLines(std::string_view content) {
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = content.size();
        lines.emplace_back(content.substr(start, end - start));
        start = end;
        if (start < content.size() && content[start] == '\r') ++start;
        if (start < content.size() && content[start] == '\n') ++start;
    }
    return lines;
}

std::string numberWord(int value, Text word) { return std::to_string(value) + LoadText(word); }

void reportStatus(const std::string& path, const FileStatus& status) {
    if (!status) ReportError(path + ": " + status.error);
}

}  // namespace

std::string CodeOfText(std::string_view text) {
    return std::string(text.size() > kTaskCodeLength ? text.substr(text.size() - kTaskCodeLength) : text);
}

std::string BuildTaskCode(const EntryBoxes& boxes) {
    std::string code;
    if (boxes.year == LoadText(Text::Yearly))
        code = std::string(kEveryYear);
    else
        code = PadNumber(ParseWholeInt(boxes.year).value_or(0), 4);
    for (int p : boxes.positions) code += PadNumber(p, 2);
    return code;
}

EntryBoxes BoxesFromCode(std::string_view code) {
    EntryBoxes boxes;
    const std::string year(code.substr(0, 4));
    boxes.year = year == kEveryYear ? LoadText(Text::Yearly) : year;
    for (size_t i = 0; i < boxes.positions.size(); ++i) {
        const size_t pos = 4 + 2 * i;
        std::string_view field = pos + 2 <= code.size() ? code.substr(pos, 2) : std::string_view();
        const bool digits = field.size() == 2 && field.find_first_not_of("0123456789") == std::string_view::npos;
        const int value = digits ? (field[0] - '0') * 10 + (field[1] - '0') : 0;
        boxes.positions[i] = value < kBoxEntryCounts[i] ? value : 0;
    }
    return boxes;
}

std::vector<std::string> YearEntries() {
    std::vector<std::string> entries{LoadText(Text::Yearly)};
    for (int y = kFirstListedYear; y <= kLastListedYear; ++y) entries.push_back(std::to_string(y));
    return entries;
}

std::vector<std::string> BoxEntries(int box) {
    std::vector<std::string> entries;
    switch (box) {
        case 0:
            entries.push_back(LoadText(Text::Monthly));
            for (int m = 1; m <= 12; ++m) entries.push_back(std::to_string(m));
            break;
        case 1:
            entries.push_back(LoadText(Text::Daily));
            for (int d = 1; d <= 31; ++d) entries.push_back(std::to_string(d));
            for (int w = 0; w < 7; ++w) entries.push_back(LoadText(Text::Monday + w));
            break;
        case 2:
        case 3:
        case 4: {
            const Text every[] = {Text::Hourly, Text::Minutely, Text::PerSecond};
            entries.push_back(LoadText(every[box - 2]));
            for (int v = 0; v < kBoxEntryCounts[static_cast<size_t>(box)] - 1; ++v)
                entries.push_back(std::to_string(v));
            break;
        }
        case 5:
            for (int k = 0; k < kTaskKindCount; ++k) entries.push_back(TaskName(static_cast<TaskKind>(k)));
            break;
    }
    return entries;
}

std::string EntryText(const EntryBoxes& b) {
    const auto& p = b.positions;
    const bool everyYear = b.year == LoadText(Text::Yearly);
    std::string text = everyYear ? b.year : b.year + LoadText(Text::WordYear);
    text += " " + (p[0] == 0 ? LoadText(Text::Monthly) : numberWord(p[0], Text::WordMonth));
    text += " ";
    if (p[1] == 0)
        text += LoadText(Text::Daily);
    else if (p[1] < kFirstWeekdayCode)
        text += numberWord(p[1], Text::WordDate);
    else
        text += LoadText(Text::Monday + (p[1] - kFirstWeekdayCode));
    text += " " + (p[2] == 0 ? LoadText(Text::Hourly) : numberWord(p[2] - 1, Text::WordHour));
    text += " " + (p[3] == 0 ? LoadText(Text::Minutely) : numberWord(p[3] - 1, Text::WordMinute));
    text += " " + (p[4] == 0 ? LoadText(Text::PerSecond) : numberWord(p[4] - 1, Text::WordSecond));
    text += kNameGap + TaskName(static_cast<TaskKind>(p[5])) + kNameGap;
    return text + LoadText(Text::TaskCodeLabel) + BuildTaskCode(b);
}

std::string FormatAdvancedList(const std::vector<AdvancedEntry>& entries) {
    if (entries.empty()) return "\r\n";
    std::string out;
    for (const AdvancedEntry& e : entries)
        out += (e.checked ? "1" : "0") + PadNumber(e.SettingsNumber, 5) + Trim(e.text) + "\r\n";
    return out;
}

UnreadableLines ParseAdvancedList(std::string_view content, std::vector<AdvancedEntry>& entries) {
    UnreadableLines unreadable;
    for (const std::string& raw : splitLines(content)) {
        const std::string line = Trim(raw);
        if (charCount(line) < kShortestLine) continue;
        const size_t prefix = bytesOfChars(line, kLinePrefix);
        const std::string_view check = std::string_view(line).substr(0, bytesOfChars(line, 1));
        const std::string_view number = std::string_view(line).substr(check.size(), prefix - check.size());
        AdvancedEntry e;
        e.text = Trim(std::string_view(line).substr(prefix));
        e.checked = check == "1";
        const bool numberRead = number.size() == 5 && number.find_first_not_of("0123456789") == std::string_view::npos;
        if (numberRead) e.SettingsNumber = ParseWholeInt(number).value_or(0);
        if ((check != "0" && check != "1") || !numberRead) {
            if (unreadable.count++ == 0) unreadable.first = line;
        }
        entries.push_back(std::move(e));
    }
    return unreadable;
}

bool IsTaskCode(std::string_view code) {
    auto digits = [](std::string_view part) { return part.find_first_not_of("0123456789") == std::string_view::npos; };
    return code.size() == static_cast<size_t>(kTaskCodeLength) &&
           (code.substr(0, 4) == kEveryYear || digits(code.substr(0, 4))) && digits(code.substr(4));
}

std::string AdvancedListPath(const std::string& appDir) { return appDir + LoadText(Text::ListFileAdvanced); }
std::string EntryFolder(const std::string& appDir) { return appDir + LoadText(Text::ScheduleAdvanced); }
std::string WorkFolder(const std::string& appDir) {
    return EntryFolder(appDir) + "\\" + LoadText(Text::WorkFolderName);
}

std::string SettingsFileName(std::string_view code, int settingsNumber) {
    return std::string(code) + "-" + PadNumber(settingsNumber, 5) + LoadText(Text::SettingsFileExtension);
}

std::string PendingFileName(std::string_view code) { return std::string(code) + LoadText(Text::SettingsFileExtension); }

void ReadAdvancedList(ListServices& s, const std::string& path, std::vector<AdvancedEntry>& entries) {
    if (std::optional<std::string> content = ReadTextFile(s, path))
        ReportUnreadableLines("\"" + path + "\"", ParseAdvancedList(*content, entries),
                              Text::AdvancedLinesUnreadableOne, Text::AdvancedLinesUnreadable);
}

SaveOutcome WriteAdvancedList(ListServices& s, const std::vector<AdvancedEntry>& entries) {
    return SaveTextFile(s, LoadText(Text::ListFileAdvanced), FormatAdvancedList(entries));
}

std::vector<AdvancedRunEntry> CheckedRunEntries(const std::vector<AdvancedEntry>& entries) {
    std::vector<AdvancedRunEntry> run;
    for (const AdvancedEntry& e : entries)
        if (e.checked) run.push_back({CodeOfText(e.text), e.SettingsNumber});
    return run;
}

void LoadPerEntryData(ListServices& s, const std::string& name) {
    using T = TaskKind;
    // The task number stands at the same place in both forms of the name.
    const int task = DecodeTaskCode(name.substr(0, kTaskCodeLength)).task;
    std::vector<std::string>& data = s.perEntry.PerEntryData;
    if (task == static_cast<int>(T::Reminder))
        data = {"", "0", "1", "0", "0", ""};  // no text, no auto-close, on top, no sound
    else if (task == static_cast<int>(T::Lock))
        data = {"0"};  // no pictures, a change every second
    else
        data = {""};
    if (!IsTaskCode(std::string_view(name).substr(0, kTaskCodeLength))) return;  // names no file
    const std::string file = name + LoadText(Text::SettingsFileExtension);
    std::string path = WorkFolder(s.appDir) + "\\" + file;
    if (!s.perEntry.workingCopiesOpen || !s.files.Exists(path)) path = EntryFolder(s.appDir) + "\\" + file;
    std::optional<std::string> content = ReadTextFile(s, path);
    if (!content) return;
    std::vector<std::string> lines = splitLines(*content);
    if (!lines.empty()) data = std::move(lines);
}

void SavePendingFile(ListServices& s, std::string_view code) {
    const std::string folder = WorkFolder(s.appDir);
    if (!s.files.Exists(folder)) s.helpers.MakeFolderPath(folder);
    const std::string path = folder + "\\" + PendingFileName(code);
    std::string content;
    for (const std::string& line : s.perEntry.PerEntryData) content += line + "\r\n";
    if (auto attributes = s.files.Attributes(path); attributes && (*attributes & kAttrReadOnly))
        reportStatus(path, s.files.SetAttributes(path, kAttrNormal));
    reportStatus(path, s.files.Write(path, content));
}

void StoredEntrySettings::Begin(const std::string& name) {
    LoadPerEntryData(lists_, name);
    lists_.perEntry.PerEntryDataActive = true;
}

}  // namespace vlm
