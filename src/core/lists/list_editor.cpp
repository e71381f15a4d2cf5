#include "core/lists/list_editor.h"

#include <algorithm>
#include <cctype>

#include "base/text_util.h"
#include "core/lists/file_dialog.h"
#include "core/probes/system_readings.h"
#include "core/scheduling/model.h"

namespace vlm {

namespace {

std::string lowerAscii(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Captions of Btn(0)-Btn(11) in FrmDkwj; the other editors differ in a few access keys.
constexpr std::array<Text, kListButtonCount> kButtons = {
    Text::ButtonOk,        Text::ButtonApply,         Text::ButtonCancelDialog, Text::ListAddFiles,
    Text::ListReplaceFile, Text::ListDeleteUnchecked, Text::ListDeleteChecked,  Text::ListClear,
    Text::ListExport,      Text::ListImport,          Text::ListSelectAll,      Text::ListUnselectAll};

}  // namespace

ListEditorForm ListEditorFormFor(ListKind kind) {
    ListEditorForm f;
    std::array<Text, kListButtonCount> buttons = kButtons;
    for (int i = 0; i < kListButtonCount; ++i) f.tips[static_cast<size_t>(i)] = LoadText(Text::TipOk + i);
    switch (kind) {
        case ListKind::OpenFiles:
            f.name = "FrmDkwj";
            f.caption = TaskName(TaskKind::OpenFile);
            f.label = LoadText(Text::LabelFilesToOpen);
            f.filter = LoadText(Text::AllFilesFilter);
            f.acceptsDrops = true;
            break;
        case ListKind::LockPictures:
            f.name = "FrmSdtp";
            f.caption = LoadText(Text::LockPictureSection);
            f.label = LoadText(Text::LabelPictures);
            f.filter = LoadText(Text::ImageFileFilter);
            f.acceptsDrops = true;
            f.pictureInterval = true;
            buttons[static_cast<size_t>(ListButton::DeleteUnchecked)] = Text::ListDeleteUncheckedU;
            buttons[static_cast<size_t>(ListButton::SelectAll)] = Text::ListSelectAllE;
            break;
        case ListKind::BackgroundMusic:
            f.name = "FrmBjyy";
            f.caption = LoadText(Text::CaptionBackgroundMusic);
            f.label = LoadText(Text::LabelAudioFiles);
            f.filter = LoadText(Text::AudioFileFilter);
            f.acceptsDrops = true;
            break;
        case ListKind::ClosePrograms:
            f.name = "FrmGbcx";
            f.caption = TaskName(TaskKind::CloseProgram);
            f.label = LoadText(Text::LabelProgramsToClose);
            f.programTools = true;
            buttons[static_cast<size_t>(ListButton::Add)] = Text::ListAddName;
            buttons[static_cast<size_t>(ListButton::Replace)] = Text::ListReplaceName;
            buttons[static_cast<size_t>(ListButton::DeleteChecked)] = Text::ListDeleteCheckedK;
            f.tips[static_cast<size_t>(ListButton::Add)] = LoadText(Text::TipAddProgramName);
            break;
    }
    for (int i = 0; i < kListButtonCount; ++i)
        f.buttons[static_cast<size_t>(i)] = LoadText(buttons[static_cast<size_t>(i)]);
    return f;
}

std::optional<Text> DropRefusal(ListKind kind, const std::string& path) {
    const std::string name = lowerAscii(path);
    auto endsWithAny = [&](std::initializer_list<const char*> ends) {
        return std::any_of(ends.begin(), ends.end(), [&](const char* e) { return endsWith(name, e); });
    };
    switch (kind) {
        case ListKind::LockPictures:
            if (endsWithAny({".bmp", ".cur", ".dib", ".emf", ".gif", ".jpg", ".ico", ".wmf"})) return std::nullopt;
            return Text::ImageTypeUnsupported;
        case ListKind::BackgroundMusic:
            if (endsWithAny({".midi", ".mid", ".mp3", ".wav"})) return std::nullopt;
            return Text::AudioTypeUnsupported;
        case ListKind::OpenFiles:
        case ListKind::ClosePrograms: return std::nullopt;
    }
    return std::nullopt;
}

ListEditorModel::ListEditorModel(ListServices& lists, const AppSettings& settings, System& system, ListKind kind)
    : lists_(lists), settings_(settings), system_(system), kind_(kind), form_(ListEditorFormFor(kind)) {}

void ListEditorModel::SetPictureInterval(int position) {
    if (position >= 0 && position < kPictureIntervalEntries) pictureInterval_ = position;
}

void ListEditorModel::SetChecked(size_t index, bool checked) {
    if (index < list_.size()) list_.items[index].checked = checked;
}

void ListEditorModel::Load() {
    capturing_ = false;
    LoadedList loaded = LoadListForUse(lists_, kind_);
    list_ = std::move(loaded.list);
    pictureInterval_ = loaded.PictureInterval;
}

void ListEditorModel::Store() { StoreList(lists_, kind_, list_, pictureInterval_); }

bool ListEditorModel::Add(WindowHandle owner) {
    const FileDialogResult chosen = ShowFileDialog(lists_.dialogs, owner, FileDialogMode::OpenMultiple, form_.filter,
                                                   settings_.Flag(SettingsFlag::ResolveShortcuts));
    for (const auto& path : chosen.paths) list_.Add(path, true);
    return chosen.ok;
}

bool ListEditorModel::Replace(WindowHandle owner, std::optional<size_t> focused) {
    if (!focused || *focused >= list_.size()) return false;
    const FileDialogResult chosen = ShowFileDialog(lists_.dialogs, owner, FileDialogMode::Open, form_.filter,
                                                   settings_.Flag(SettingsFlag::ResolveShortcuts));
    if (!chosen.ok) return false;
    // The item keeps its check mark.
    list_.items[*focused].text = chosen.paths.front();
    return true;
}

bool ListEditorModel::AddName(std::string& name) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty()) return false;
    name.clear();
    list_.Add(trimmed, true);
    return true;
}

bool ListEditorModel::ReplaceName(std::string& name, std::optional<size_t> focused) {
    const std::string trimmed = Trim(name);
    if (trimmed.empty()) return false;
    name.clear();
    if (!focused || *focused >= list_.size()) return false;  // the name is dropped
    list_.items[*focused].text = trimmed;
    return true;
}

void ListEditorModel::DeleteUnchecked() {
    std::erase_if(list_.items, [](const ListItem& item) { return !item.checked; });
}

void ListEditorModel::DeleteChecked() {
    std::erase_if(list_.items, [](const ListItem& item) { return item.checked; });
}

void ListEditorModel::SetAllChecked(bool checked) {
    for (auto& item : list_.items) item.checked = checked;
}

void ListEditorModel::Export(WindowHandle owner) {
    ExportList(lists_, list_, owner, settings_.Flag(SettingsFlag::ResolveShortcuts));
}

void ListEditorModel::Import(WindowHandle owner) {
    ImportList(lists_, list_, owner, settings_.Flag(SettingsFlag::ResolveShortcuts));
}

bool ListEditorModel::Drop(const std::vector<std::string>& paths) {
    if (!form_.acceptsDrops) return false;
    bool changed = false;
    for (std::string path : paths) {
        if (settings_.Flag(SettingsFlag::ResolveShortcuts) && lowerAscii(path).ends_with(".lnk")) {
            path = lists_.helpers.ShortcutTarget(path);
            if (path.empty()) continue;  // unreadable: reported by the helper
        }
        if (const auto refusal = DropRefusal(kind_, path)) {
            lists_.prompter.Inform(LoadText(*refusal));
            break;
        }
        list_.Add(path, true);
        changed = true;
    }
    return changed;
}

std::string ListEditorModel::CaptureCaption() const {
    return LoadText(capturing_ ? Text::StopCaptureCaption : Text::StartCaptureCaption);
}

bool ListEditorModel::CaptureTick(WindowHandle own, bool ownWindowOpen, std::string& name) {
    if (ownWindowOpen) return false;
    std::string title;
    if (CaptureForegroundTitle(system_, own, title) <= 0 || title == name) return false;
    name = title;
    return true;
}

void ListEditorModel::Help() { lists_.prompter.Inform(LoadText(Text::ProgramCaptureHelp)); }

void ListEditorModel::ProcessesPicked(const std::vector<std::string>& names) {
    for (const auto& name : names) list_.Add(name, true);
}

}  // namespace vlm
