#include "core/editors/advanced_editor.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <stdexcept>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"
#include "core/lists/file_dialog.h"

namespace vlm {

namespace {

constexpr int kMaxSettingsNumber = 65535;
// Random draws before the free numbers are searched one by one.
constexpr int kMaxDraws = 1000;
constexpr int kTaskBox = 5;

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The folder of a path (everything before its last backslash).
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void reportStatus(const std::string& path, const FileStatus& status) {
    if (!status) ReportError(path + ": " + status.error);
}

}  // namespace

AdvancedEditorModel::AdvancedEditorModel(ListServices& lists, Clock& clock, const AppSettings& settings,
                                         std::function<void(TaskKind)> openSettings)
    : lists_(lists),
      clock_(clock),
      settings_(settings),
      openSettings_(std::move(openSettings)),
      workFolder_(WorkFolder(lists.appDir)),
      entryFolder_(EntryFolder(lists.appDir)) {}

std::string AdvancedEditorModel::workPath(const std::string& name) const { return workFolder_ + "\\" + name; }
std::string AdvancedEditorModel::entryPath(const std::string& name) const { return entryFolder_ + "\\" + name; }

void AdvancedEditorModel::Load() {
    codeByTask_.fill(std::string());
    const LocalTime now = clock_.Local();
    // Every year, every month, today's day, the current time, Shutdown.
    const std::string fallback = std::string(kEveryYear) + "00" + PadNumber(now.day, 2) + PadNumber(now.hour + 1, 2) +
                                 PadNumber(now.minute + 1, 2) + PadNumber(now.second + 1, 2) + "00";
    std::string stored;
    RunStep([&] {
        for (const std::string& field : ReadPackedFields(lists_.config, ConfigKey::AdvancedComboBox, fallback))
            stored += field;
    });
    if (stored.size() != kTaskCodeLength) stored = fallback;
    setBoxes(BoxesFromCode(stored), true);
    RunStep([&] { ReadAdvancedList(lists_, AdvancedListPath(lists_.appDir), entries_); });
    // A WorkFolder that exists now was left by an editor that never closed (the program was
    // killed): its copies were never confirmed, so they go before this editor starts its own.
    discardWorkFolder();
    RunStep([&] { lists_.helpers.MakeFolderPath(workFolder_); });
    lists_.perEntry.workingCopiesOpen = true;
}

void AdvancedEditorModel::Unload() {
    lists_.perEntry.workingCopiesOpen = false;
    discardWorkFolder();
}

void AdvancedEditorModel::discardWorkFolder() {
    // A missing folder makes the operation do nothing.
    RunStep([&] { lists_.helpers.RunFileOperation(0, FileOperation::Delete, workFolder_, std::string()); });
}

void AdvancedEditorModel::setBoxes(const EntryBoxes& boxes, bool withTask) {
    // Box by box, each with its click handling, as a user would set them.
    YearTextChanged(boxes.year);
    for (int box = 0; box < kTaskBox + (withTask ? 1 : 0); ++box) ChooseBox(box, boxes.positions[box]);
}

void AdvancedEditorModel::SetChecked(size_t index, bool checked) {
    if (index < entries_.size()) entries_[index].checked = checked;
}

void AdvancedEditorModel::YearTextChanged(const std::string& text) {
    const std::string yearly = LoadText(Text::Yearly);
    std::string year = Trim(text);
    if (year.empty()) {
        year = yearly;
    } else if (year != yearly) {
        bool refused = false;
        auto refuse = [&] {
            lists_.prompter.Inform(LoadText(Text::EnterIntegerUpTo9999));
            refused = true;
        };
        size_t chars = 0;
        for (char c : year)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
        if (chars > 4) refuse();
        for (size_t i = 0; i < year.size(); ++i) {
            if ((static_cast<unsigned char>(year[i]) & 0xC0) == 0x80) continue;  // one box per character
            if (year[i] < '0' || year[i] > '9') refuse();
        }
        if (refused) year = yearly;
    }
    boxes_.year = year;
    recompute(false);
}

void AdvancedEditorModel::ChooseBox(int box, int position) {
    if (box < 0 || box > kTaskBox || position < 0 || position >= kBoxEntryCounts[static_cast<size_t>(box)]) return;
    boxes_.positions[static_cast<size_t>(box)] = position;
    recompute(box == kTaskBox);
}

void AdvancedEditorModel::recompute(bool taskClicked) {
    code_ = BuildTaskCode(boxes_);
    std::string& last = codeByTask_[static_cast<size_t>(boxes_.positions[kTaskBox])];
    if (last != code_) {
        // The settings chosen for the pending combination follow it.
        const std::string from = workPath(PendingFileName(last));
        if (!last.empty() && lists_.files.Exists(from) && copyFile(from, workPath(PendingFileName(code_))))
            reportStatus(from, lists_.files.Delete(from));
        last = code_;
    }
    if (taskClicked) settingsEnabled_ = IsSettingsBearing(boxes_.positions[kTaskBox]);
}

std::optional<std::string> AdvancedEditorModel::effectiveFile(const std::string& name) const {
    if (lists_.perEntry.workingCopiesOpen && lists_.files.Exists(workPath(name))) return workPath(name);
    if (lists_.files.Exists(entryPath(name))) return entryPath(name);
    return std::nullopt;
}

bool AdvancedEditorModel::copyFile(const std::string& from, const std::string& to) {
    std::string bytes;
    FileStatus status = lists_.files.Read(from, bytes);
    if (!status) {
        reportStatus(from, status);
        return false;
    }
    if (auto attributes = lists_.files.Attributes(to); attributes && (*attributes & kAttrReadOnly))
        lists_.files.SetAttributes(to, kAttrNormal);
    status = lists_.files.Write(to, bytes);
    reportStatus(to, status);
    return static_cast<bool>(status);
}

bool AdvancedEditorModel::numberTaken(int number) const {
    const std::string name = SettingsFileName(code_, number);
    if (effectiveFile(name)) return true;
    return std::any_of(entries_.begin(), entries_.end(), [&](const AdvancedEntry& e) {
        return e.SettingsNumber == number && CodeOfText(e.text) == code_;
    });
}

int AdvancedEditorModel::drawSettingsNumber() {
    std::function<double()> random = random_;
    std::mt19937 generator;
    if (!random) {
        generator.seed(static_cast<unsigned>(clock_.TickCount64() ^
                                             static_cast<std::uint64_t>(LinearMilliseconds(clock_.Local()))));
        random = [&] { return std::uniform_real_distribution<double>(0.0, 1.0)(generator); };
    }
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const auto n = static_cast<int>(std::lround(random() * kMaxSettingsNumber));
        if (n >= 0 && n <= kMaxSettingsNumber && !numberTaken(n)) return n;
    }
    for (int n = 0; n <= kMaxSettingsNumber; ++n)
        if (!numberTaken(n)) return n;
    throw std::runtime_error(FormatText(LoadText(Text::SettingsNumbersExhausted), {code_}));
}

void AdvancedEditorModel::Add() {
    AdvancedEntry entry{true, 0, EntryText(boxes_)};
    const std::string pending = workPath(PendingFileName(code_));
    if (IsSettingsBearing(boxes_.positions[kTaskBox]) && lists_.files.Exists(pending)) {
        RunStep([&] {
            const int number = drawSettingsNumber();
            // The pending file stays: a further Add of the same combination gets its own copy.
            if (copyFile(pending, workPath(SettingsFileName(code_, number)))) entry.SettingsNumber = number;
        });
    }
    entries_.push_back(std::move(entry));
}

void AdvancedEditorModel::Replace(std::optional<size_t> focused) {
    const std::string text = EntryText(boxes_);
    if (!focused || *focused >= entries_.size()) return;
    AdvancedEntry& entry = entries_[*focused];
    const std::string pending = workPath(PendingFileName(code_));
    if (IsSettingsBearing(boxes_.positions[kTaskBox]) && lists_.files.Exists(pending))
        copyFile(pending, workPath(SettingsFileName(code_, entry.SettingsNumber)));
    entry.text = text;
}

void AdvancedEditorModel::DeleteUnchecked() {
    std::erase_if(entries_, [](const AdvancedEntry& e) { return !e.checked; });
}

void AdvancedEditorModel::DeleteChecked() {
    std::erase_if(entries_, [](const AdvancedEntry& e) { return e.checked; });
}

void AdvancedEditorModel::setAll(bool checked) {
    for (AdvancedEntry& e : entries_) e.checked = checked;
}

void AdvancedEditorModel::Export(WindowHandle owner) {
    if (entries_.empty()) {
        lists_.prompter.Inform(LoadText(Text::NothingToExport));
        return;
    }
    const std::optional<std::string> path =
        ExportTextFile(lists_, FormatAdvancedList(entries_), owner, settings_.Flag(SettingsFlag::ResolveShortcuts));
    if (!path) return;
    // The settings files travel beside the exported list.
    const std::string beside = folderOf(*path) + "\\" + LoadText(Text::ScheduleAdvanced);
    bool folderMade = false;
    for (const AdvancedEntry& e : entries_) {
        if (!IsTaskCode(CodeOfText(e.text))) continue;
        const std::string name = SettingsFileName(CodeOfText(e.text), e.SettingsNumber);
        const std::optional<std::string> from = effectiveFile(name);
        if (!from) continue;
        if (!folderMade) lists_.helpers.MakeFolderPath(beside);
        folderMade = true;
        copyFile(*from, beside + "\\" + name);
    }
}

void AdvancedEditorModel::Import(WindowHandle owner) {
    const FileDialogResult chosen =
        ShowFileDialog(lists_.dialogs, owner, FileDialogMode::Open, LoadText(Text::AllFilesFilter),
                       settings_.Flag(SettingsFlag::ResolveShortcuts));
    if (!chosen.ok || !lists_.files.Exists(chosen.paths.front())) return;
    const std::string& path = chosen.paths.front();
    const size_t first = entries_.size();
    ReadAdvancedList(lists_, path, entries_);
    // The settings file's name comes from the line's code: a line whose code is not one
    // (a "..\" in it would name a file outside the folders) is not taken.
    UnreadableLines refused;
    for (size_t i = first; i < entries_.size();) {
        if (IsTaskCode(CodeOfText(entries_[i].text))) {
            ++i;
            continue;
        }
        if (refused.count++ == 0) refused.first = entries_[i].text;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ReportUnreadableLines("\"" + path + "\"", refused, Text::ImportLinesWithoutCodeOne, Text::ImportLinesWithoutCode);
    const std::string beside = folderOf(path) + "\\" + LoadText(Text::ScheduleAdvanced);
    bool folderMade = false;
    for (size_t i = first; i < entries_.size(); ++i) {
        const std::string name = SettingsFileName(CodeOfText(entries_[i].text), entries_[i].SettingsNumber);
        if (!lists_.files.Exists(beside + "\\" + name)) continue;
        if (!folderMade) lists_.helpers.MakeFolderPath(workFolder_);
        folderMade = true;
        copyFile(beside + "\\" + name, workPath(name));
    }
}

void AdvancedEditorModel::CurrentDateTime() {
    const LocalTime now = clock_.Local();
    EntryBoxes boxes = boxes_;
    boxes.year = std::to_string(now.year);
    boxes.positions = {now.month, now.day, now.hour + 1, now.minute + 1, now.second + 1, boxes_.positions[kTaskBox]};
    setBoxes(boxes, false);
}

void AdvancedEditorModel::UseEntry(size_t index) {
    if (index < entries_.size()) setBoxes(BoxesFromCode(CodeOfText(entries_[index].text)), true);
}

void AdvancedEditorModel::Settings() {
    if (!IsSettingsBearing(boxes_.positions[kTaskBox])) return;
    const std::string code = code_;
    PerEntryState& state = lists_.perEntry;
    LoadPerEntryData(lists_, code);
    {
        // The kind's window works on PerEntryData exactly while it is open.
        struct Active {
            PerEntryState& state;
            ~Active() { state.PerEntryDataActive = false; }
        } active{state};
        state.PerEntryDataActive = true;
        openSettings_(task());
    }
    if (!state.PerEntryDataChanged) return;
    state.PerEntryDataChanged = false;
    SavePendingFile(lists_, code);
}

bool AdvancedEditorModel::Store() {
    RunStep([&] { WriteText(lists_.config, ConfigKey::AdvancedComboBox, code_); });
    SaveOutcome listSaved = SaveOutcome::Failed;
    RunStep([&] { listSaved = WriteAdvancedList(lists_, entries_); });
    // A list that did not reach the disk still names the entries of the last commit, with
    // their settings as they were: nothing is committed (the failure has been told).
    if (listSaved == SaveOutcome::Failed) return false;
    std::set<std::string> named;
    bool folderMade = false;
    for (const AdvancedEntry& e : entries_) {
        if (!IsTaskCode(CodeOfText(e.text))) continue;
        const std::string name = SettingsFileName(CodeOfText(e.text), e.SettingsNumber);
        named.insert(lower(name));
        if (!lists_.files.Exists(workPath(name))) continue;
        if (!folderMade) lists_.helpers.MakeFolderPath(entryFolder_);
        folderMade = true;
        copyFile(workPath(name), entryPath(name));
    }
    // The user kept a read-only list as it was: its entries keep their files.
    if (listSaved != SaveOutcome::Written) return true;
    for (const std::string& name : lists_.files.FileNames(entryFolder_, LoadText(Text::SettingsFileExtension))) {
        if (named.count(lower(name))) continue;
        const std::string path = entryPath(name);
        if (auto attributes = lists_.files.Attributes(path); attributes && (*attributes & kAttrReadOnly))
            lists_.files.SetAttributes(path, kAttrNormal);
        reportStatus(path, lists_.files.Delete(path));
    }
    return true;
}

}  // namespace vlm
