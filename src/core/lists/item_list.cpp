#include "core/lists/item_list.h"

#include <algorithm>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/lists/file_dialog.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {

constexpr int kPictureIntervalCount = 60;

// Bytes of the first character of UTF-8 text (1 for anything that is not a lead byte).
size_t firstCharLength(std::string_view s) {
    if (s.empty()) return 0;
    auto lead = static_cast<unsigned char>(s[0]);
    size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return n <= s.size() ? n : s.size();
}

size_t charCount(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Appends the item whose check character leads text; a check character that is not a digit
// 0 or 1 leaves the item unchecked and is counted.
void appendItem(ItemList& list, std::string_view checkChar, std::string text, std::string_view line,
                UnreadableLines& unreadable) {
    bool checked = false;
    if (checkChar == "1") {
        checked = true;
    } else if (checkChar != "0") {
        if (unreadable.count++ == 0) unreadable.first = std::string(line);
    }
    list.Add(std::move(text), checked);
}

// A line as a message quotes it: control characters shown as "?", at most 60 characters.
std::string quotedExcerpt(std::string_view line) {
    constexpr size_t kMaxChars = 60;
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < line.size();) {
        const size_t n = std::max<size_t>(1, firstCharLength(line.substr(i)));
        if (chars++ == kMaxChars) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(line[i]);
        out += c < 0x20 || c == 0x7F ? std::string("?") : std::string(line.substr(i, n));
        i += n;
    }
    return "\"" + out + "\"";
}

// One message for all the unreadable lines of one source.
void reportUnreadable(const std::string& source, const UnreadableLines& unreadable) {
    ReportUnreadableLines(source, unreadable, Text::ListLinesUnreadableOne, Text::ListLinesUnreadable);
}

void reportFileError(const std::string& path, const FileStatus& status) {
    if (!status) ReportError(path + ": " + status.error);
}

}  // namespace

void ReportUnreadableLines(const std::string& source, const UnreadableLines& unreadable, Text one, Text several) {
    if (unreadable.count == 0) return;
    const Text text = unreadable.count == 1 ? one : several;
    ReportError(
        FormatText(LoadText(text), {source, std::to_string(unreadable.count), quotedExcerpt(unreadable.first)}));
}

std::vector<std::string> ItemList::CheckedTexts() const {
    std::vector<std::string> texts;
    for (const auto& item : items)
        if (item.checked) texts.push_back(item.text);
    return texts;
}

std::string ListFileName(ListKind kind) {
    switch (kind) {
        case ListKind::ClosePrograms: return LoadText(Text::ListFileClosePrograms);
        case ListKind::OpenFiles: return LoadText(Text::ListFileOpenFiles);
        case ListKind::LockPictures: return LoadText(Text::ListFileLockPictures);
        case ListKind::BackgroundMusic: return LoadText(Text::ListFileBackgroundMusic);
    }
    return {};
}

bool IsEntryBound(ListKind kind) { return kind != ListKind::BackgroundMusic; }

std::string FormatListFile(const ItemList& list) {
    if (list.empty()) return "\r\n";
    std::string out;
    for (const auto& item : list.items) out += (item.checked ? "1" : "0") + Trim(item.text) + "\r\n";
    return out;
}

UnreadableLines ParseListFile(std::string_view content, ItemList& list) {
    UnreadableLines unreadable;
    // A file saved by an editor as UTF-8 may begin with a byte-order mark.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    size_t start = 0;
    while (start <= content.size()) {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = content.size();
        std::string line = Trim(content.substr(start, end - start));
        start = end + 1;
        if (charCount(line) < 3) continue;
        size_t n = firstCharLength(line);
        appendItem(list, std::string_view(line).substr(0, n), Trim(std::string_view(line).substr(n)), line, unreadable);
    }
    return unreadable;
}

std::optional<std::string> ReadTextFile(ListServices& s, const std::string& path) {
    if (!s.files.Exists(path)) return std::nullopt;
    std::string content;
    FileStatus status = s.files.Read(path, content);
    if (!status) {
        reportFileError(path, status);
        return std::nullopt;
    }
    if (!IsValidUtf8(content)) content = s.ansi.ToUtf8(content);
    return content;
}

void ReadListFile(ListServices& s, ItemList& list, const std::string& path, bool relativeToAppDir) {
    std::string full = relativeToAppDir ? s.appDir + path : path;
    if (std::optional<std::string> content = ReadTextFile(s, full))
        reportUnreadable("\"" + full + "\"", ParseListFile(*content, list));
}

SaveOutcome SaveTextFile(ListServices& s, const std::string& fileName, const std::string& content) {
    std::string full = s.appDir + fileName;
    FileAttributes noted = kAttrNormal;
    if (auto attributes = s.files.Attributes(full)) {
        noted = *attributes;
        if ((noted & kAttrReadOnly) && !s.prompter.AskYesNo(LoadText(Text::AskSaveReadOnlyList) + full))
            return SaveOutcome::Declined;
        if (noted != kAttrNormal) {
            if (FileStatus status = s.files.SetAttributes(full, kAttrNormal); !status) {
                reportFileError(full, status);
                return SaveOutcome::Failed;
            }
        }
    }
    const FileStatus written = s.files.Write(full, content);
    // The attributes go back on whether or not the write went through; only the first
    // failure is told.
    const FileStatus restored = s.files.Exists(full) ? s.files.SetAttributes(full, noted) : FileStatus::Ok();
    reportFileError(full, written ? restored : written);
    return written ? SaveOutcome::Written : SaveOutcome::Failed;
}

void SaveListFile(ListServices& s, const ItemList& list, const std::string& fileName) {
    SaveTextFile(s, fileName, FormatListFile(list));
}

void ExportList(ListServices& s, const ItemList& list, WindowHandle owner, bool resolveShortcuts) {
    if (list.empty()) {
        s.prompter.Inform(LoadText(Text::NothingToExport));
        return;
    }
    ExportTextFile(s, FormatListFile(list), owner, resolveShortcuts);
}

std::optional<std::string> ExportTextFile(ListServices& s, const std::string& content, WindowHandle owner,
                                          bool resolveShortcuts) {
    FileDialogResult chosen =
        ShowFileDialog(s.dialogs, owner, FileDialogMode::Save, LoadText(Text::AllFilesFilter), resolveShortcuts);
    if (!chosen.ok) return std::nullopt;
    const std::string& path = chosen.paths.front();
    // The save dialog has already asked before overwriting. The old file is not deleted
    // first: the write replaces it only with a complete new file, which starts with normal
    // attributes; when the write fails the old file stays as it was.
    const std::optional<FileAttributes> old = s.files.Attributes(path);
    FileStatus status = FileStatus::Ok();
    if (old && *old != kAttrNormal) status = s.files.SetAttributes(path, kAttrNormal);
    if (status) status = s.files.Write(path, content);
    if (!status && old) s.files.SetAttributes(path, *old);
    reportFileError(path, status);
    return path;
}

void ImportList(ListServices& s, ItemList& list, WindowHandle owner, bool resolveShortcuts) {
    FileDialogResult chosen =
        ShowFileDialog(s.dialogs, owner, FileDialogMode::Open, LoadText(Text::AllFilesFilter), resolveShortcuts);
    if (chosen.ok) ReadListFile(s, list, chosen.paths.front(), false);
}

void ReadPerEntryList(const std::vector<std::string>& data, ListKind kind, ItemList& list, int& PictureInterval) {
    size_t count = data.size();
    if (kind == ListKind::LockPictures) {
        PictureInterval = 0;
        if (count == 0) return;
        --count;
        auto n = ParseWholeInt(data[count]);
        if (n && *n >= 0 && *n < kPictureIntervalCount) PictureInterval = *n;
    }
    UnreadableLines unreadable;
    for (size_t i = 0; i < count; ++i) {
        const std::string& element = data[i];
        if (element.empty()) continue;
        size_t n = firstCharLength(element);
        appendItem(list, std::string_view(element).substr(0, n), element.substr(n), element, unreadable);
    }
    reportUnreadable(LoadText(Text::AdvancedTaskList), unreadable);
}

void WritePerEntryList(PerEntryState& state, ListKind kind, const ItemList& list, int PictureInterval) {
    if (list.empty()) return;
    state.PerEntryData.clear();
    for (const auto& item : list.items) state.PerEntryData.push_back((item.checked ? "1" : "0") + item.text);
    if (kind == ListKind::LockPictures) state.PerEntryData.push_back(std::to_string(PictureInterval));
    state.PerEntryDataChanged = true;
}

int ReadPictureInterval(ConfigFile& config) {
    int position = ReadInt(config, ConfigKey::LockPictureComboBox);
    return position >= 0 && position < kPictureIntervalCount ? position : 0;
}

void WritePictureInterval(ConfigFile& config, int PictureInterval) {
    WriteInt(config, ConfigKey::LockPictureComboBox, PictureInterval);
}

LoadedList LoadListForUse(ListServices& s, ListKind kind) {
    LoadedList loaded;
    if (s.perEntry.PerEntryDataActive && IsEntryBound(kind)) {
        ReadPerEntryList(s.perEntry.PerEntryData, kind, loaded.list, loaded.PictureInterval);
        return loaded;
    }
    ReadListFile(s, loaded.list, ListFileName(kind), true);
    if (kind == ListKind::LockPictures) loaded.PictureInterval = ReadPictureInterval(s.config);
    return loaded;
}

void StoreList(ListServices& s, ListKind kind, const ItemList& list, int PictureInterval) {
    if (s.perEntry.PerEntryDataActive && IsEntryBound(kind)) {
        WritePerEntryList(s.perEntry, kind, list, PictureInterval);
        return;
    }
    SaveListFile(s, list, ListFileName(kind));
    if (kind == ListKind::LockPictures) WritePictureInterval(s.config, PictureInterval);
}

std::vector<std::string> CheckedItemsForUse(ListServices& s, ListKind kind) {
    return LoadListForUse(s, kind).list.CheckedTexts();
}

std::string PointToShortcutTarget(FileHelpers& helpers, const std::string& path) {
    bool shortcut = path.size() >= 4 && path.compare(path.size() - 4, 4, ".lnk") == 0;
    return shortcut ? helpers.ShortcutTarget(path) : path;
}

}  // namespace vlm
