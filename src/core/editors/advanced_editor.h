// FrmDsdc2's logic: the seven boxes that compose one calendar pattern and task kind, the
// entry list, and the settings files that follow the entries.
//
// The committed settings files live in EntryFolder; while the editor is open, settings that
// are chosen, added, replaced or imported go to WorkFolder only, and a file there wins over
// the committed one of the same name. Ok and Apply commit: mta.txt is written first, then
// each entry's file is copied from WorkFolder where it has a working copy, and committed
// files that no entry names any more are deleted (not when the list stayed as it was). Cancel removes WorkFolder and leaves EntryFolder as it was. Only the files
// that change are copied, so opening the editor costs nothing per settings file, and no
// wildcard operation of the shell (which would reach into WorkFolder, a folder inside
// EntryFolder) is needed.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/config/app_settings.h"
#include "core/editors/advanced_list.h"
#include "platform/clock.h"

namespace vlm {

class AdvancedEditorModel {
public:
    // openSettings opens the settings window of a settings-bearing task kind modally: the
    // lock-picture, close-program or open-file editor, or the reminder setup.
    AdvancedEditorModel(ListServices& lists, Clock& clock, const AppSettings& settings,
                        std::function<void(TaskKind)> openSettings);

    // Loading: the combination stored in [Multi-Running(advanced)] ComboBox (else every year,
    // every month, today's day, the current time, Shutdown), the list from mta.txt, and
    // WorkFolder made afresh (what an editor that never closed left there is discarded).
    void Load();
    // Closing, any way: WorkFolder removed with its content.
    void Unload();

    const EntryBoxes& Boxes() const { return boxes_; }
    const std::string& Code() const { return code_; }
    bool SettingsEnabled() const { return settingsEnabled_; }
    const std::vector<AdvancedEntry>& Entries() const { return entries_; }
    void SetChecked(size_t index, bool checked);

    // The year box's text changed: blanks removed; empty selects "Yearly"; more than four
    // characters, and each character that is not a digit, show text 141 once each and
    // select "Yearly". Then the code is computed again.
    void YearTextChanged(const std::string& text);
    // A click on box 0-5 (month, day, hour, minute, second, task) at that position.
    void ChooseBox(int box, int position);

    void Add();
    // focused: the list's focused item, if any.
    void Replace(std::optional<size_t> focused);
    void DeleteUnchecked();
    void DeleteChecked();
    void Clear() { entries_.clear(); }
    void SelectAll() { setAll(true); }
    void UnselectAll() { setAll(false); }
    void Export(WindowHandle owner);
    void Import(WindowHandle owner);
    void CurrentDateTime();
    // "Se&ttings...": the current combination's settings in PerEntryData, the kind's
    // window in entry-settings mode, and what it stored kept as the pending file.
    void Settings();
    // A double click on an entry: its code into the boxes.
    void UseEntry(size_t index);
    // Ok and Apply: the combination, mta.txt and the settings files. Files of removed
    // entries go only once the list is on disk; when it could not be written nothing else
    // changes and the result is false (Ok then keeps the window and its work open).
    bool Store();

    // The settings numbers Add draws (whole numbers 0-65535); by default a generator seeded
    // from the clock.
    void SetRandom(std::function<double()> random) { random_ = std::move(random); }

private:
    // Box by box, each with its click handling; the task box only when withTask is set.
    void setBoxes(const EntryBoxes& boxes, bool withTask);
    void recompute(bool taskClicked);
    void setAll(bool checked);
    void discardWorkFolder();
    int drawSettingsNumber();
    bool numberTaken(int number) const;
    // The file of that name as the editor sees it: the working copy, else the committed one.
    std::optional<std::string> effectiveFile(const std::string& name) const;
    bool copyFile(const std::string& from, const std::string& to);
    std::string workPath(const std::string& name) const;
    std::string entryPath(const std::string& name) const;
    TaskKind task() const { return static_cast<TaskKind>(boxes_.positions[5]); }

    ListServices& lists_;
    Clock& clock_;
    const AppSettings& settings_;
    std::function<void(TaskKind)> openSettings_;
    std::function<double()> random_;
    std::string workFolder_, entryFolder_;

    EntryBoxes boxes_;
    std::string code_;
    // The code last computed while each task kind was chosen: it names that kind's pending
    // file, which follows the combination while the date and time boxes change.
    std::array<std::string, kTaskKindCount> codeByTask_;
    bool settingsEnabled_ = false;
    std::vector<AdvancedEntry> entries_;
};

}  // namespace vlm
