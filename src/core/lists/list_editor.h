// The four list editors, FrmGbcx (programs to close), FrmDkwj (files to open), FrmSdtp
// (lock pictures) and FrmBjyy (background music), apart from their controls: what each
// shows, which dropped files it takes, and what its buttons do to the list. The window
// shows the model's list and turns its messages into these calls.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/config/app_settings.h"
#include "core/config/text_table.h"
#include "core/lists/item_list.h"
#include "platform/system.h"

namespace vlm {

// Btn(0)-Btn(11): the same roles in every editor.
enum class ListButton {
    Ok = 0,
    Apply,
    Cancel,
    Add,
    Replace,
    DeleteUnchecked,
    DeleteChecked,
    Clear,
    Export,
    Import,
    SelectAll,
    UnselectAll
};
inline constexpr int kListButtonCount = 12;

struct ListEditorForm {
    std::string name;     // FrmGbcx, FrmDkwj, FrmSdtp, FrmBjyy
    std::string caption;  // the window's title
    std::string label;    // La(0), above the list
    std::array<std::string, kListButtonCount> buttons;
    std::array<std::string, kListButtonCount> tips;
    std::string filter;            // Add and Replace's open dialog; FrmGbcx takes names from Te
    bool acceptsDrops = false;     // files dropped on the list
    bool pictureInterval = false;  // FrmSdtp's interval box
    bool programTools = false;     // FrmGbcx's Te, capture, Help and Add process
};
ListEditorForm ListEditorFormFor(ListKind kind);

// FrmSdtp's interval box: "1" to "60" seconds at positions 0 to 59.
inline constexpr int kPictureIntervalEntries = 60;
// FrmGbcx's capture timer ti.
inline constexpr unsigned kListCaptureIntervalMs = 100;

// The refusal of a dropped file by the editor's acceptance test (text 148 for a picture the
// lock screen cannot show, text 120 for an audio file the music cannot play), or nothing
// when the editor takes it.
std::optional<Text> DropRefusal(ListKind kind, const std::string& path);

class ListEditorModel {
public:
    ListEditorModel(ListServices& lists, const AppSettings& settings, System& system, ListKind kind);

    ListKind Kind() const { return kind_; }
    const ListEditorForm& Form() const { return form_; }
    // The list as shown: the window fills its list box from it after every command.
    const ItemList& List() const { return list_; }
    int PictureInterval() const { return pictureInterval_; }
    void SetPictureInterval(int position);
    void SetChecked(size_t index, bool checked);

    // Loading: the stored list (from PerEntryData in entry-settings mode). The capture timer
    // is off.
    void Load();
    // Ok and Apply; Cancel stores nothing.
    void Store();

    // Add (open dialog, several files) and Replace (one file, the focused item; nothing
    // without one); FrmGbcx takes the trimmed name instead, and empties Te when it takes it.
    // Each returns whether the list changed.
    bool Add(WindowHandle owner);
    bool Replace(WindowHandle owner, std::optional<size_t> focused);
    bool AddName(std::string& name);
    bool ReplaceName(std::string& name, std::optional<size_t> focused);
    void DeleteUnchecked();
    void DeleteChecked();
    void Clear() { list_.items.clear(); }
    void SetAllChecked(bool checked);
    void Export(WindowHandle owner);
    void Import(WindowHandle owner);

    // Files dropped on the list, in their order: each taken checked until the first that the
    // editor refuses, which ends the drop with its message. A shortcut is taken as its
    // target when shortcuts are resolved. Returns whether the list changed.
    bool Drop(const std::vector<std::string>& paths);

    // FrmGbcx: the capture button toggles the timer ti; its caption follows.
    void ToggleCapture() { capturing_ = !capturing_; }
    bool Capturing() const { return capturing_; }
    std::string CaptureCaption() const;
    // One tick of ti: the title of the focus window, unless it is `own` or a window of the
    // editor's own is open over it, goes into name. Returns whether name changed.
    bool CaptureTick(WindowHandle own, bool ownWindowOpen, std::string& name);
    // Help: text 101 in an information box.
    void Help();
    // The process picker's Add: every picked name, checked.
    void ProcessesPicked(const std::vector<std::string>& names);

private:
    ListServices& lists_;
    const AppSettings& settings_;
    System& system_;
    ListKind kind_;
    ListEditorForm form_;
    ItemList list_;
    int pictureInterval_ = 0;
    bool capturing_ = false;
};

}  // namespace vlm
